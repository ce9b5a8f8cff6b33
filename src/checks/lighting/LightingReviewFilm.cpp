/*
 * Plays a film by computing each frame's settings from its index alone and applying them to the
 * running world. For each index the loop sets the lighting, view and camera, advances the
 * animation clocks, draws, adds the caption and writes the pixels to the stream. That order
 * matters, because the caption must lie over the finished frame and the write reads back what has
 * been drawn.
 */
#include "checks/lighting/LightingReviewFilm.h"

#include "checks/lighting/LightingVideo.h"
#include "foundation/Extras.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace LightingReview {

Frame frame(int index, bool overview) {
    const double t = index / 24.0;
    Frame f;
    if (!overview) {
        f.caption = "Full day and night cycle - normal visual speed (12 minutes)";
        // Thirty seconds of film make one hour, starting at noon: frame 8640 is t = 360, 12 + 12 =
        // 24, which wraps to 0, midnight. The 720 seconds cover 24 hours.
        f.hour = std::fmod(t / 30.0 + 12.0, 24.0);
        f.sway = static_cast<float>(2.0 * std::sin(t * 0.025));
        return f;
    }
    // Segments start at 0, 4, 8, 104, 136 and 144 seconds. Fields a segment doesn't set keep their
    // defaults, so segments 0, 3 and 4 show hour 0.
    f.segment = t < 4 ? 0 : t < 8 ? 1 : t < 104 ? 2 : t < 136 ? 3 : t < 144 ? 4 : 5;
    f.daynight = f.segment != 1;
    switch (f.segment) {
    case 0:
        f.caption = "Graphics option: Day and night lighting";
        break;
    case 1:
        f.caption = "Lighting off: original daylight";
        break;
    case 2:
        f.caption = "Full day and night cycle - 7.5x preview speed";
        // The segment's 96 seconds at four seconds an hour make exactly one day, noon to noon;
        // midnight falls at t = 56.
        f.hour = std::fmod((t - 8.0) * 7.5 / 30.0 + 12.0, 24.0);
        f.sway = static_cast<float>(2.0 * std::sin(t * 0.025));
        break;
    case 3:
        // Eight seconds a view: t = 104 gives 0, 112 gives 1, 128 gives 3.
        f.turns = std::min(static_cast<int>((t - 104.0) * 0.125), 3);
        f.caption = "Night lighting - camera rotation " + std::to_string(f.turns + 1) + " of 4";
        break;
    case 4:
        f.zoom = t < 140 ? 0.5f : 2.0f;
        f.caption = f.zoom < 1 ? "Night lighting - zoomed out" : "Night lighting - zoomed in";
        break;
    default:
        f.caption = "Paused zoo: time of day stops with the game";
        f.hour = -1;
        f.pause = true;
        break;
    }
    return f;
}

} // namespace LightingReview

int runLightingReview(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::function<void()>& drawFrame, const std::function<void(bool)>& showOptions,
                      std::FILE* out) {
    const auto options = [&](bool open) {
        if (showOptions)
            showOptions(open);
    };
    const char* value = std::getenv("KX_LIGHTING_VIDEO");
    const std::string word = value ? value : "";
    if (word == "catalogue") {
        options(false);
        return runLightingCatalogueVideo(world, resources, renderer, drawFrame, out);
    }
    const bool overview = word == "overview";
    const int frames = overview ? LightingReview::kOverviewFrames : LightingReview::kFullCycleFrames;

    LightingVideoVariant variant;
    variant.refuseOddSize = true;
    LightingVideoStream stream(renderer, resources, variant, out);
    if (!stream.startVideoStream(frames))
        return 1;
    // No segment is -1, so the first frame always opens or closes the options.
    int previous = -1, turnsMade = 0;
    world.paused = false;
    constexpr float kStep = 1.0f / 24.0f;
    for (int i = 0; i < frames; ++i) {
        SDL_PumpEvents();
        const LightingReview::Frame f = LightingReview::frame(i, overview);
        ExtraFlags::daynight = f.daynight;
        if (f.segment != previous) {
            options(f.segment == 0);
            previous = f.segment;
        }
        world.lightingHour() = f.hour;
        if (f.turns != turnsMade) {
            // Turns by the difference from the view already reached. When the zoom segment follows
            // the fourth view, f.turns falls from 3 to 0 and this turns back by 3.
            world.rotateView(f.turns - turnsMade);
            turnsMade = f.turns;
        }
        world.renderer.zoom = f.zoom;
        if (f.pause)
            world.paused = true;
        // The height comes from the fixed centre tile, not the swayed position, so the camera
        // doesn't bob over uneven ground. A missing tile counts as height 0.
        const WorldMap::Tile* centre = world.map.tile(39, 39);
        world.renderer.centerOn(39.0f + f.sway, 39.0f, centre ? static_cast<float>(centre->height) : 0.0f);
        // Animation clocks move by film time while the zoo runs; the simulation itself stands still.
        if (!world.paused) {
            world.objects.tick(kStep);
            for (Animals::Member& m : world.animals.members)
                m.animElapsed += kStep;
        }
        if (drawFrame)
            drawFrame();
        stream.drawReviewCaption(f.caption);
        if (!stream.writeVideoFrame(i)) {
            stream.finish();
            return 1;
        }
    }
    stream.finish();
    world.lightingHour() = -1;
    ExtraFlags::daynight = false;
    options(false);
    return 0;
}

} // namespace kx1
