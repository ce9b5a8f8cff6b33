// The beacon review film: the aircraft of the beacon scene flies a 20-second cycle (parked, startup, climb,
// flight, firing, return, descent, shutdown) once from each of the four view rotations, captioned.

#include "checks/lighting/BeaconChecks.h"
#include "checks/lighting/LightingVideo.h"
#include "ui/FontManager.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

namespace BeaconChecks {

namespace {

// The film is 4 views of 20 seconds at 24 frames a second: 4 * 20 * 24 = 1920. placeForFilm and
// streamBeaconVideo repeat the 24 and the 20 as literals, so the three must change together.
constexpr int kFrames = 1920;

const FlightRow kScript[] = {
    {0, "idle", "Parked - aircraft power off", 0},
    {1, "warmup", "Startup - powered markers and beacon", 2},
    {2, "fly", "Climb - markers follow aircraft height", 5},
    {3, "fly", "Flight - moving airframe lights", 7},
    {4, "fire", "Tranquillizer firing pose", 11},
    {5, "level", "Return - steady position markers", 12.5f},
    {6, "level", "Descent - lights stay attached", 14},
    {7, "warmup", "Shutdown - reversed rotor sequence", 16},
    {0, "idle", "Parked - aircraft power off", 19},
};
// Entry i is the exclusive end of kScript[i], so both arrays need the same length and each bound
// equals the start of the following row.
const float kBounds[] = {2, 5, 7, 11, 12.5f, 14, 16, 19, 20};

} // namespace

const FlightRow& flightRow(float p) {
    // A phase exactly on a bound belongs to the next row: p = 2 fails 2 < 2 and gives the startup
    // row. From 20 upwards the last row answers.
    for (size_t i = 0; i < std::size(kBounds); ++i)
        if (p < kBounds[i])
            return kScript[i];
    return kScript[std::size(kScript) - 1];
}

std::string placeForFilm(Staff::Member& m, const Staff::Type& type, int index) {
    const float t = float(index) / 24.0f;
    const float p = std::fmod(t, 20.0f);
    const int v = int(t / 20.0f);
    float offset[2];
    Staff::facingOffset(offset, m.facing, type.slotX, type.slotY);
    const float homeX = m.x + offset[0], homeY = m.y + offset[1];
    m.flightX = homeX;
    m.flightY = homeY;
    m.flightZ = type.slotZ;
    const float facing = float(type.baseFacing) * 0.7853982f;
    m.dirX = std::sin(facing);
    m.dirY = -std::cos(facing);
    const FlightRow& row = flightRow(p);
    m.heliPhase = row.state;
    m.anim = row.animation;
    // The height changes by 1.5 a second, so the climb from p = 5 to 7 gains 3 over the slot
    // height, and the descent from 14 to 16 loses the same 3.
    if (row.state == 2)
        m.flightZ = type.slotZ + (p - 5) * 3 * 0.5f;
    else if (row.state == 3) {
        // At 1.57 radians a second the four seconds make about one full turn of an ellipse around
        // the home point. At p = 7 the aircraft is at homeY + 1.5, heading along +x.
        const float a = (p - 7) * 1.57f;
        m.flightZ = 8;
        m.flightX = homeX + 2 * std::sin(a);
        m.flightY = homeY + 1.5f * std::cos(a);
        m.dirX = std::cos(a);
        m.dirY = -std::sin(a);
    } else if (row.state == 4 || row.state == 5)
        m.flightZ = 8;
    else if (row.state == 6)
        m.flightZ = type.slotZ + (16 - p) * 3 * 0.5f;
    // Here the state's own clock is the animation time and the member's age the pad and beacon clock.
    m.animTime = p - row.start;
    // Unlike animTime, the age runs on across rows and views, up to just under 80 seconds.
    m.age = t;
    return "Native lighting review - view " + std::to_string(v + 1) + " of 4 - " + row.caption;
}

bool streamBeaconVideo(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                       const std::function<void()>& drawFrame, Staff::Member& member, const Staff::Type& type,
                       std::FILE* out) {
    LightingVideoVariant variant;
    variant.refuseOddSize = false;
    variant.flushEvery24 = true;
    variant.captionScaleOne = true;
    LightingVideoStream stream(renderer, resources, variant, out);
    if (!stream.startVideoStream(kFrames))
        return false;
    int view = 0;
    bool ok = true;
    for (int i = 0; i < kFrames && ok; ++i) {
        const int v = int(float(i) / 24.0f / 20.0f);
        if (v != view) {
            // rotateView takes a relative turn, hence the difference from the view shown so far.
            world.rotateView(v - view);
            view = v;
        }
        // The aircraft is placed before the tick and the drawing, and the caption goes over the
        // finished picture before it is written.
        const std::string caption = placeForFilm(member, type, i);
        world.objects.tick(1.0f / 24.0f);
        drawFrame();
        stream.drawReviewCaption(caption);
        ok = stream.writeVideoFrame(i);
    }
    // A failed write ends the loop early, yet the stream is still finished before false is
    // returned.
    stream.finish();
    return ok;
}

} // namespace BeaconChecks

} // namespace kx1
