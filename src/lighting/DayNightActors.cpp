// The lighting's animated units: animals, piles, flyers, staff with the helicopter and guests become actor
// instances with models of their current frames, built in the background and kept in a small cache; their
// glows and fluorescence requests are recorded on the way.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "lighting/DayNightLighting.h"
#include "lighting/SunDepth.h"
#include "objects/Fences.h"
#include "render/GraphicsQuality.h"
#include "staff/Staff.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"
#include "zoo/Ambient.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>

namespace kx1 {

namespace {

// Owner ids carry their kind of unit in one high bit: 53 for piles, 54 for animals, staff and
// guests, 55 for flyers. The low part stays below bit 36, so the ranges can't meet and addActor
// can recognise a pile by testing its bit alone. Placed objects use their bare index.
constexpr uint64_t kUnitIds = uint64_t{1} << 54;
constexpr uint64_t kFlyerIds = uint64_t{1} << 55;
constexpr uint64_t kPileIds = uint64_t{1} << 53;
// Candidates reach addActor sorted by distance from the middle of the view, so this cap drops the
// farthest ones.
constexpr size_t kMaxActors = 160;
// The cache is trimmed to this size at the end of collectActors. Models used in the current frame
// are spared, so it may stay larger for a while.
constexpr size_t kMaxActorModels = 256;
// Pi / 4 is 45 degrees, the step between two neighbouring compass directions.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4;

// The environment is read once, at the first call. Having one of the four variables set is enough,
// even to an empty value. Models are then built on the calling thread and can be used in the frame
// that asks for them.
bool synchronousActorBuilds() {
    static const bool on = std::getenv("KX_LIGHTING_CHECKS") || std::getenv("KX_SHADOW_CHECKS") ||
                           std::getenv("KX_LIGHTING_BENCH") || std::getenv("KX_LIGHTING_GALLERY");
    return on;
}

// One shared definition for every actor model, default apart from its name. It is built at the
// first call and handed out by reference; the background task takes its own copy.
const LightingAssets::Definition& animatedBody() {
    static const LightingAssets::Definition body = [] {
        LightingAssets::Definition d;
        d.objectName = "animated body";
        return d;
    }();
    return body;
}

// A non-negative remainder.
int64_t wrap(int64_t value, int64_t count) {
    // The remainder in C++ takes the sign of the dividend, so -1 % 8 is -1 and becomes 7 here. The
    // count must be above zero.
    const int64_t r = value % count;
    return r < 0 ? r + count : r;
}

// A 64-bit frame as the int an instance keeps: itself when it fits, else its remainder by the frame count,
// which wraps to the same image.
int keptFrame(int64_t frame, int frames) {
    // A frame that fits is kept as it is, even if negative or past the last frame; wrapActorFrame
    // brings it into range where an image is needed.
    if (frame >= std::numeric_limits<int>::min() && frame <= std::numeric_limits<int>::max())
        return static_cast<int>(frame);
    return static_cast<int>(wrap(frame, std::max(frames, 1)));
}

// Multiplying by 8 frees the three low bits for the kind: 0 an animal, 1 staff, 2 a guest, 4 an
// animal's companion. Id 5 of kind 2 gives 42 plus the unit bit. The step through uint32_t keeps a
// negative id from spreading its sign into the high bits.
uint64_t unitOwner(int id, int kind) {
    return static_cast<uint64_t>(static_cast<uint32_t>(id)) * 8 + kUnitIds + static_cast<uint64_t>(kind);
}

// A unit that may become an actor this frame. The calls to consider fill it by position in braces,
// so the order of the fields matters.
struct Candidate {
    Animation* animation = nullptr;
    // The frame asked for, not yet reduced to the art's frame count.
    int frame = 0;
    LightingAssets::Point p;
    float dx = 0, dy = 0;
    float halfX = 0, halfY = 0;
    // The squared screen distance from the middle of the view. Callers pass 0 and consider fills
    // it in.
    float key = 0;
    uint64_t owner = 0;
    CompassDirection direction = CompassDirection::N;
};

// The margins match those consider applies, so a unit beyond them gets neither a light sample for
// its glow nor a candidate.
bool onScreen(float x, float y, float width, float height) {
    return x >= -250 && x <= width + 250 && y >= -250 && y <= height + 350;
}

} // namespace

// The time is rounded down to whole frames: 1.25 s at 100 ms gives 12, and -0.05 s gives -1.
// Callers choose how to wrap or hold the result.
int64_t actorFrameFromTime(double seconds, double frameMs) {
    const double v = std::floor(seconds * 1000.0 / frameMs);
    // A frame length of zero yields infinity or NaN, which ends as frame 0.
    if (!std::isfinite(v))
        return 0;
    // Converting a double outside the range of int64_t is undefined, so the value is first held
    // well inside it.
    constexpr double kLimit = 4.0e18;
    return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

// Unlike wrap, a negative frame becomes 0 instead of counting back from the end: with 8 frames, -1
// gives 0 and 9 gives 1.
int wrapActorFrame(int64_t frame, int frames) {
    const int64_t g = std::max(frames, 1);
    return static_cast<int>(std::max<int64_t>(frame, 0) % g);
}

// Limits an animation to 12 distinct frames, and so to 12 cached models. With 30 frames, frame 17
// gives 204, less its remainder of 24 is 180, and 180 / 12 is frame 15. Animations of up to 12
// frames keep each of theirs.
int quantiseActorFrame(int frame, int frames) {
    const int g = std::max(frames, 1);
    const int f = wrapActorFrame(frame, g);
    if (g <= 12)
        return f;
    // The product is taken in 64 bits because 12 times a large frame number could overflow an int.
    const int64_t twelve = int64_t{12} * f;
    return static_cast<int>((twelve - twelve % g) / 12);
}

// Projects the position and a point one step along the direction, then measures the angle between
// them on the screen: 0 is up and positive turns right. The facing thus follows the view's
// rotation and its flattened perspective, which the world direction alone would not.
CompassDirection screenFacing(const WorldRenderer& view, float x, float y, float dx, float dy) {
    const auto a = view.worldToScreen(x, y, 0);
    const auto b = view.worldToScreen(x + dx, y + dy, 0);
    const double angle = std::atan2(double(b.x - a.x), -double(b.y - a.y));
    // The angle falls in one of eight sectors, numbered -4 to 4. The double remainder below turns
    // -2, which is left, into 6.
    const long k = std::lround(angle / (std::numbers::pi / 4));
    // Turns the sector, counted clockwise from up, into the number of the matching
    // CompassDirection, so it depends on the order of that enum.
    static constexpr int kTable[8] = {4, 0, 5, 1, 6, 2, 7, 3};
    return static_cast<CompassDirection>(kTable[((k % 8) + 8) % 8]);
}

// Stands in for a pile whose art gives no solid model: each opaque pixel becomes a small upward
// quad just above the ground. The SE image is preferred and NE is the substitute. An empty model
// comes back when neither gives a 32-bit surface or no pixel qualifies.
LightingAssets::Model flatPileModel(Animation& art, int frame) {
    LightingAssets::Model model;
    bool down = true;
    Animation::LightingFrame image = art.lightingFrame(CompassDirection::SE, frame);
    if (!image.surface) {
        down = false;
        image = art.lightingFrame(CompassDirection::NE, frame);
    }
    SDL_Surface* s = image.surface;
    if (!s || !s->pixels || s->format->BytesPerPixel != 4)
        return model;
    std::vector<uint8_t> excluded;
    // Each run packs its first pixel in the high 32 bits and its length in the low 32, counted row
    // by row through the image. Start 100 with length 5 excludes pixels 100 to 104; a run past the
    // end is cut at the image's area.
    if (image.shadowSpans) {
        const uint64_t area = static_cast<uint64_t>(s->w) * static_cast<uint64_t>(s->h);
        excluded.assign(area, 0);
        for (uint64_t run : *image.shadowSpans) {
            const uint64_t start = run >> 32, end = std::min(area, start + (run & 0xffffffffu));
            for (uint64_t k = start; k < end; ++k)
                excluded[k] = 1;
        }
    }
    // A mirrored image has its columns counted the other way from the origin.
    const float sign = image.mirrored ? -1.0f : 1.0f;
    // Undoes the 2:1 ground projection: 64 columns or 32 rows count as one unit. A corner 32
    // columns right of the origin on its row has u = 0.5 and v = 0, which lands at (-0.5, -0.5)
    // for the SE image and at (0.5, -0.5) for the NE one.
    auto corner = [&](int column, int row) {
        const float u = sign * static_cast<float>(column - image.originX) / 64;
        const float v = static_cast<float>(row - image.originY) / 32;
        return down ? LightingAssets::Point{v - u, -u - v, 0.15f} : LightingAssets::Point{v + u, v - u, 0.15f};
    };
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    for (int i = 0; i < s->h; ++i) {
        // The pitch is in bytes and may exceed the width, so the row's address is worked out on
        // bytes before the cast to pixels.
        const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + i * s->pitch);
        for (int j = 0; j < s->w; ++j) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(line[j], s->format, &r, &g, &b, &a);
            // Pixels less than half opaque are left out, as are those in the shadow runs, so the
            // art's painted shadow adds no quads of its own.
            if (a < 128 || (!excluded.empty() && excluded[static_cast<size_t>(i) * s->w + j]))
                continue;
            model.addQuad(corner(j, i), corner(j + 1, i), corner(j + 1, i + 1), corner(j, i + 1), {0, 0, 1});
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    // The quads get a grid of a single cell around them, marked as not solid. A model without
    // quads keeps no grid, and addActor treats it as missing.
    if (!model.quads.empty()) {
        model.origin = {-2, -2, 0};
        model.cell = {4, 4, 0.2f};
        model.nx = model.ny = model.nz = 1;
        model.solid.assign(1, 0);
        model.solidCount = 0;
    }
    return model;
}

// A facing stored by addActor wins. Otherwise it comes from the rotation: since the angle is
// atan2(dirX, -dirY), the pair (sinA, -cosA) gives the world direction back.
CompassDirection DayNightLighting::actorFacing(const Instance& instance, const WorldRenderer& frameView) const {
    if (instance.actorView >= 0)
        return static_cast<CompassDirection>(instance.actorView);
    return static_cast<CompassDirection>(frameView.facing(instance.sinA, -instance.cosA));
}

// Finds or starts the model for this frame of the art and adds an instance that uses it. While the
// model is pending or has turned out empty, the nearest frame already built is borrowed; with
// none, the unit adds no instance this time.
void DayNightLighting::addActor(Animation* animation, int frame, const Point& p, float dirX, float dirY, float halfX,
                                float halfY, uint64_t owner, CompassDirection direction) {
    if (!animation || actorInstances.size() >= kMaxActors || animation->folder.empty())
        return;
    // The cached model is chosen by the reduced frame, while the instance below keeps the frame as
    // asked.
    const int quantised = quantiseActorFrame(frame, animation->maxFrames);
    const ActorKey key{animation->folder, quantised};
    auto entry = actorModels.find(key);
    // No build is started once the count has reached two, so a crowd of new units can't stall a
    // single frame. Nearer units come first and get the builds.
    if (entry == actorModels.end() && statistics.actorBuilds <= 1) {
        // Piles are built here at once as well, because this path can replace an empty model with
        // the flat one.
        if (synchronousActorBuilds() || (owner & kPileIds)) {
            LightingAssets::Model model =
                LightingAssets::buildModelNow(*animation, animatedBody(), halfX, halfY, quantised, true);
            if ((owner & kPileIds) && model.quads.empty())
                model = flatPileModel(*animation, quantised);
            ++statistics.actorBuilds;
            // An empty result is stored too, which keeps a failed build from being repeated each
            // frame.
            entry = actorModels.emplace(key, ActorModel{std::move(model), frameCounter}).first;
        } else if (!pendingActorModels.count(key) && pendingActorModels.size() + pendingModels.size() < 2) {
            ++statistics.actorBuilds;
            // The art is copied on this thread. The task receives the snapshot and copies of the
            // other values, so it does not touch the live Animation.
            std::shared_ptr<LightingAssets::ActorSnapshot> snapshot =
                LightingAssets::snapshotActor(*animation, quantised);
            if (snapshot) {
                PendingModel pending;
                // A future from std::async waits for its task when destroyed, so dropping a
                // pending entry blocks until that build ends. The finished model is collected by a
                // later collectActors.
                pending.model =
                    std::async(std::launch::async, [snapshot, definition = animatedBody(), halfX, halfY, quantised] {
                        return LightingAssets::buildActorInBackground(*snapshot, definition, halfX, halfY, quantised);
                    });
                pendingActorModels.emplace(key, std::move(pending));
            } else {
                // Without a snapshot an empty model is cached, so the attempt is not repeated
                // until the entry is evicted.
                entry = actorModels.emplace(key, ActorModel{{}, frameCounter}).first;
            }
        }
    }
    if (entry == actorModels.end() || entry->second.model.quads.empty()) {
        // Borrow the nearest built frame of the same animation; the lowest frame wins a tie.
        auto best = actorModels.end();
        int bestGap = std::numeric_limits<int>::max();
        // Keys are ordered by folder and then frame, so the search starts at the folder's lowest
        // frame and stops at the next folder.
        for (auto it = actorModels.lower_bound({key.first, std::numeric_limits<int>::min()});
             it != actorModels.end() && it->first.first == key.first; ++it) {
            if (it->second.model.quads.empty())
                continue;
            // If frame 7 is wanted and 5 and 10 are built, the gaps are 2 and 3 and frame 5 is
            // borrowed.
            const int gap = std::abs(it->first.second - quantised);
            if (gap < bestGap) {
                bestGap = gap;
                best = it;
            }
        }
        if (best == actorModels.end())
            return;
        entry = best;
        ++statistics.actorFallbacks;
    }
    // A borrowed model is stamped as well, since the instance below points at it.
    entry->second.lastUsed = frameCounter;
    // The heading is rounded to steps of 45 degrees. Direction (0, -1) is angle 0, and (1, 0) is
    // 90 degrees, or two steps.
    const float a = std::round(std::atan2(dirX, -dirY) / kQuarterTurn) * kQuarterTurn;
    Instance instance;
    // This points into the cache, so the entry must outlive the instance. The trim in
    // collectActors passes over entries stamped with the current frame for that reason.
    instance.model = &entry->second.model;
    instance.x = p.x;
    instance.y = p.y;
    instance.z = p.z;
    instance.cosA = std::cos(a);
    instance.sinA = std::sin(a);
    instance.ownerId = owner;
    instance.art = animation;
    instance.frame = frame;
    instance.surfaceFlags[0] = 1;
    instance.surfaceFlags[1] = 0;
    instance.actorView = static_cast<int>(direction);
    actorInstances.push_back(instance);
}

// Rebuilds the frame's actors: collects finished models, gathers visible units with their glows
// and sprite bounds, turns the nearest into instances, adds the gates, trims the cache and
// projects the faces. The counter has to advance first, as the stamps and the trim compare against
// it.
void DayNightLighting::collectActors(const ActorScene& scene) {
    actorInstances.clear();
    actorFaces.clear();
    ++frameCounter;
    submergedActors.clear();

    for (auto it = pendingActorModels.begin(); it != pendingActorModels.end();) {
        // A wait of zero seconds only polls, so unfinished builds stay pending and the frame isn't
        // held up.
        if (!it->second.model.valid() ||
            it->second.model.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        LightingAssets::Model model = it->second.model.get();
        // The job must store the model before it is moved into the cache.
        if (it->second.job)
            it->second.job->store(model);
        actorModels.emplace(it->first, ActorModel{std::move(model), frameCounter});
        it = pendingActorModels.erase(it);
    }

    // With neither sun nor night there is nothing to cast a shadow from, so no unit is gathered.
    // Finished builds have already been collected by then.
    const bool dark = sky.sunElevation <= 0.001f && sky.night <= 0.001f;
    if (dark || !scene.map || !scene.view) {
        statistics.actors = 0;
        statistics.actorFaceCount = 0;
        return;
    }
    const WorldMap& worldMap = *scene.map;
    const WorldRenderer& frameView = *scene.view;

    std::optional<ProfileScope> gathered(std::in_place, "actors gathered");
    std::vector<Candidate> candidates;
    // Records the sprite's bounds and the candidate together. The bounds stay recorded even if the
    // actor is later dropped by the cap, the settings or a missing model.
    auto consider = [&](Candidate c) {
        const auto s = frameView.worldToScreen(c.p.x, c.p.y, c.p.z);
        if (s.x < -250 || s.x > viewWidth + 250 || s.y < -250 || s.y > viewHeight + 350)
            return;
        if (c.animation) {
            SpriteRect rect;
            // The bounds are those of the frame asked for; the art's current frame is put back.
            const int32_t current = c.animation->currentFrame;
            const int wrapped = wrapActorFrame(c.frame, c.animation->maxFrames);
            c.animation->currentFrame = wrapped;
            if (c.animation->frameBounds(s.x, s.y, c.direction, &rect.left, &rect.top, &rect.right, &rect.bottom)) {
                rect.ownerId = c.owner;
                rect.animation = c.animation;
                rect.facing = static_cast<int>(c.direction);
                rect.x = s.x;
                rect.y = s.y;
                rect.depth = s.depth;
                rect.frame = wrapped;
                sprites.push_back(rect);
            }
            c.animation->currentFrame = current;
        }
        // The square is enough for sorting, so no root is taken.
        const float ox = s.x - viewWidth / 2, oy = s.y - viewHeight / 2;
        c.key = ox * ox + oy * oy;
        candidates.push_back(c);
    };
    // Light is sampled slightly above the ground, and just for units in view while fewer than 64
    // requests are held. Others still make their request, with strength 0.
    auto glowRequest = [&](Animation* art, const Point& p, float lift, uint64_t owner, int material) {
        const auto s = frameView.worldToScreen(p.x, p.y, p.z);
        float strength = 0;
        if (glowRequests.size() < 64 && onScreen(s.x, s.y, viewWidth, viewHeight))
            strength = sampleLocalLight({p.x, p.y, p.z + lift}, owner);
        requestGlow(art, s.x, s.y, strength, material);
    };

    if (Animals* animals = scene.animals) {
        for (const Animals::Member& m : animals->members) {
            if (m.id == animals->held || (m.inside && m.insideTime > 0) || m.eatenGuest >= 0)
                continue;
            if (m.animation.find("dust") != std::string::npos || m.animation.find("fight") != std::string::npos)
                continue;
            // As for the guests below: an animal beside the view adds neither a glow nor a candidate, and the
            // screen's x does not follow the height.
            if (const float x = frameView.worldToScreen(m.x, m.y, 0).x; x < -250 || x > viewWidth + 250)
                continue;
            // An animal of unknown type is kept: its path is then empty and its footprint falls to
            // the minimum.
            const Animals::Type* type =
                m.type >= 0 && static_cast<size_t>(m.type) < animals->types.size() ? &animals->types[m.type] : nullptr;
            Animation* art = m.crated ? animals->crateArt(m) : animals->animation(m, m.animation, true);
            if (!art)
                continue;
            const int frames = std::max(art->maxFrames, 1);
            // Art without a frame time plays at 100 ms a frame.
            const int64_t t = actorFrameFromTime(m.animElapsed, art->frameTime ? double(art->frameTime) : 100.0);
            int64_t frame;
            // Mode 0 plays once and holds the last frame, 3 runs backwards and holds the first, 2
            // goes back and forth, and the rest loop. Back and forth with 4 frames gives 0 1 2 3 3
            // 2 1 0: at t = 5 it is 8 - 1 - 5 = 2.
            switch (m.animMode) {
            case 0:
                frame = frames < 2 ? 0 : std::min<int64_t>(frames - 1, t);
                break;
            case 2: {
                const int64_t v = wrap(t, 2 * int64_t{frames});
                frame = v >= frames ? 2 * int64_t{frames} - 1 - v : v;
                break;
            }
            case 3:
                frame = frames - 1 - std::min<int64_t>(frames - 1, t);
                break;
            default:
                frame = wrap(t, frames);
            }
            Point p{m.x, m.y, groundHeightAt(worldMap, m.x, m.y)};
            // A crate has a fixed heading, whichever way its animal faces.
            const float dx = m.crated ? 0.0f : m.facingX, dy = m.crated ? -1.0f : m.facingY;
            const uint64_t body = unitOwner(m.id, 0), companion = unitOwner(m.id, 4);
            const bool submerged = animals->tankAt && animals->tankAt(m.x, m.y) >= 0;
            // In a tank the animal's own height is added to the ground's, and both its ids are
            // marked as submerged before the candidates are considered.
            if (submerged) {
                submergedActors.insert(body);
                submergedActors.insert(companion);
                p.z += m.height;
            }
            const int wrapped = keptFrame(frame, frames);
            const std::string path = type ? type->file : std::string();
            Animation* companionArt = m.crated ? nullptr : animals->uiArt(m, art);
            if (!m.crated && !m.egg) {
                if (const int material = fluorescenceMaterial(path)) {
                    glowRequest(art, p, 0.4f, ~uint64_t{0}, material);
                    if (companionArt)
                        glowRequest(companionArt, p, 0.4f, ~uint64_t{0}, material);
                }
            }
            if (!m.crated)
                addGlowSprite(art, wrapped, p, m.facingX, m.facingY, body,
                              LightingAssets::effectFor(path, m.animation, wrapped), 1);
            // The half extents are a quarter of the type's footprint and at least 0.25: a
            // footprint of 2 gives 0.5.
            const float halfX = std::max((type ? type->cfootprintx : 0) * 0.25f, 0.25f);
            const float halfY = std::max((type ? type->cfootprinty : 0) * 0.25f, 0.25f);
            CompassDirection direction = screenFacing(frameView, m.x, m.y, dx, dy);
            // Art that lacks the wanted direction is shown from N.
            if (!art->hasDirection(direction))
                direction = CompassDirection::N;
            consider({art, wrapped, p, dx, dy, halfX, halfY, 0, body, direction});
            // Companion art becomes a candidate of its own while the animal is submerged. On land
            // it can still make a glow request above.
            if (submerged && companionArt) {
                const CompassDirection own = companionArt->hasDirection(direction) ? direction : CompassDirection::N;
                consider({companionArt, wrapped, p, dx, dy, halfX, halfY, 0, companion, own});
            }
        }
    }

    if (Piles* piles = scene.piles) {
        for (const Piles::Pile& pile : piles->piles) {
            Animation* art = piles->artFor(pile);
            if (!art)
                continue;
            // The id shifts each pile's clock by 0.37 s, so pile 10 runs 3.7 s ahead of pile 0 and
            // they don't move in step.
            const double time = pile.id * 0.37 + double(piles->clock);
            const int frame =
                keptFrame(actorFrameFromTime(time, std::max<double>(art->frameTime, 1.0)), art->maxFrames);
            // Rounding down instead of cutting off puts a position of -0.5 on tile -1, not on tile
            // 0. A pile without a tile is set at height 0.
            const WorldMap::Tile* tile =
                worldMap.tile(static_cast<int>(std::floor(pile.x)), static_cast<int>(std::floor(pile.y)));
            const Point p{pile.x, pile.y, tile ? static_cast<float>(tile->height) : 0.0f};
            // This is the same test for an SE image that flatPileModel makes, so the heading and
            // the model agree on which image is used.
            const bool noDown =
                !art->lightingFrame(CompassDirection::SE, wrapActorFrame(frame, art->maxFrames)).surface;
            // The heading turns with the view, so a pile shows the same side at every rotation. At
            // rotation 2 with an SE image the angle is 0 and the heading (0, -1); without that
            // image it is a quarter turn less.
            const float a =
                static_cast<float>(frameView.rotation - 2 - (noDown ? 1 : 0)) * std::numbers::pi_v<float> / 2;
            const float dx = std::sin(a), dy = -std::cos(a);
            consider({art, frame, p, dx, dy, 0.45f, 0.45f, 0,
                      static_cast<uint64_t>(static_cast<uint32_t>(pile.id)) + kPileIds,
                      static_cast<CompassDirection>(frameView.facing(dx, dy))});
        }
    }

    if (const Ambient* ambient = scene.ambient) {
        const LightingAssets::Definition* santa = LightingAssets::findDefinition("santa");
        for (size_t i = 0; i < ambient->flyers.size(); ++i) {
            const Ambient::Flyer& flyer = ambient->flyers[i];
            if (flyer.type < 0 || static_cast<size_t>(flyer.type) >= ambient->types.size())
                continue;
            const Ambient::FlyerType& type = ambient->types[static_cast<size_t>(flyer.type)];
            Animation* art = type.animation;
            if (!art)
                continue;
            const int frame =
                keptFrame(actorFrameFromTime(flyer.age, std::max<double>(art->frameTime, 1.0)), art->maxFrames);
            const Point p{flyer.x, flyer.y, Ambient::groundHeight(worldMap, flyer.x, flyer.y) + 9};
            // The id is the flyer's place in the list, so it identifies the flyer just as long as
            // the list keeps its order.
            const uint64_t owner = kFlyerIds + i;
            if (type.name == "santa" && santa)
                addGlowSprite(art, frame, p, flyer.vx, flyer.vy, owner, santa->id, 1);
            consider({art, frame, p, flyer.vx, flyer.vy, 0.6f, 0.6f, 0, owner,
                      static_cast<CompassDirection>(frameView.facing(flyer.vx, flyer.vy))});
        }
    }

    // Placed objects add fluorescence requests here and no candidates.
    if (const PlacedObjects* objects = scene.objects) {
        for (size_t i = 0; i < objects->objects.size(); ++i) {
            const PlacedObjects::Object& o = objects->objects[i];
            // Only a path as long as a fluorescent one can name it: the others are not spelled out every frame.
            if (!fluorescentPathLength(std::string_view("scenery/").size() + o.subtype.size() + 1 + o.typeName.size() +
                                       o.definitionExtension.size()))
                continue;
            const int material = fluorescenceMaterial(o.definitionPath());
            if (!material)
                continue;
            float z = groundHeightAt(worldMap, o.x, o.y);
            if (objects->tankHeight)
                z = objects->tankHeight(o, z);
            // Dead art comes first, then the art in use, then the idle one; a state without art of
            // its own falls through to the next.
            Animation* art = o.dead && o.deadArt ? o.deadArt : o.occupied && o.useArt ? o.useArt : o.idleArt;
            if (art)
                glowRequest(art, {o.x, o.y, z}, 0.3f, i, material);
        }
    }

    if (Staff* staff = scene.staff) {
        for (const Staff::Member& m : staff->members) {
            if (m.id == staff->heldId)
                continue;
            const Staff::Type* type =
                m.type >= 0 && static_cast<size_t>(m.type) < staff->types.size() ? &staff->types[m.type] : nullptr;
            if (!type)
                continue;
            Animation* art = staff->animation(m, m.anim);
            if (!art)
                continue;
            const uint64_t owner = unitOwner(m.id, 1);
            if (type->kind == Staff::Helicopter) {
                const int frame = staff->frameOf(m, art);
                // In flight the helicopter has its own position, heading and marker glows.
                // Otherwise it stands on its slot, turned to the facing, and adds no glow.
                if (m.heliPhase != 0) {
                    const Point p{m.flightX, m.flightY, m.flightZ};
                    addGlowSprite(art, frame, p, m.dirX, m.dirY, static_cast<uint64_t>(m.id),
                                  helicopterMarkerId(m.anim, 0), 1);
                    // The beacon flashes for the first 0.18 s of every 1.2 s, rising and falling
                    // as half a sine: full strength at 0.09 s, dark from 0.18 s on.
                    const double phase = std::fmod(m.age, 1.2);
                    const float beacon = phase < 0.18 ? float(std::sin(phase / 0.18 * std::numbers::pi)) : 0.0f;
                    addGlowSprite(art, frame, p, m.dirX, m.dirY, static_cast<uint64_t>(m.id),
                                  helicopterMarkerId(m.anim, 1), beacon);
                    consider({art, frame, p, m.dirX, m.dirY, 1, 1, 0, owner,
                              screenFacing(frameView, p.x, p.y, m.dirX, m.dirY)});
                } else {
                    float offset[2];
                    Staff::facingOffset(offset, m.facing, type->slotX, type->slotY);
                    const float x = m.x + offset[0], y = m.y + offset[1];
                    const Point p{x, y, groundHeightAt(worldMap, x, y) + type->slotZ};
                    // The orientation counts steps of 45 degrees, so 2 gives the heading (1, 0).
                    const float b = static_cast<float>(staff->orientation(m)) * kQuarterTurn;
                    const float dx = std::sin(b), dy = -std::cos(b);
                    consider({art, frame, p, dx, dy, 1, 1, 0, owner,
                              static_cast<CompassDirection>(frameView.facing(dx, dy))});
                }
                continue;
            }
            const int frames = std::max(art->maxFrames, 1);
            const int64_t t = actorFrameFromTime(m.animTime, art->frameTime ? double(art->frameTime) : 100.0);
            int64_t frame = t;
            // Climbing plays once and holds its end, or runs from the last frame to the first: of
            // 6 frames, t = 2 shows frame 2, or 3 in reverse. Other animations pass on a running
            // count that is wrapped later.
            if (m.climbing) {
                const int64_t held = std::min<int64_t>(frames - 1, t);
                frame = m.climbReverse ? std::max<int64_t>(frames - 1 - held, 0) : held;
            }
            const Point p{m.x, m.y, staff->height(m, worldMap)};
            consider({art, keptFrame(frame, frames), p, m.dirX, m.dirY, 0.35f, 0.35f, 0, owner,
                      screenFacing(frameView, m.x, m.y, m.dirX, m.dirY)});
        }
    }

    if (Guests* guests = scene.guests; guests && !guests->guestsHidden) {
        for (Guests::Guest& g : guests->guests) {
            if (g.hidden)
                continue;
            // A guest outside both the glow's and the candidates' margins adds nothing: most of a large crowd
            // is out of view and skips the art's lookup and the glow's name. The screen's x does not follow the
            // height, so a guest beside the view is known before the ground under it is looked up.
            if (const float x = frameView.worldToScreen(g.x, g.y, 0).x; x < -250 || x > viewWidth + 250)
                continue;
            const Point p{g.x, g.y, groundHeightAt(worldMap, g.x, g.y) + g.heightOffset};
            // The upper margin is 300 here and 250 in consider, so a guest between the two can
            // still record a glow without becoming a candidate.
            if (const auto s = frameView.worldToScreen(p.x, p.y, p.z);
                s.x < -250 || s.x > viewWidth + 250 || s.y < -300 || s.y > viewHeight + 350)
                continue;
            Animation* art = guests->animation(g, g.animation);
            if (!art)
                continue;
            const int frames = std::max(art->maxFrames, 1);
            const int frame =
                static_cast<int>(wrap(actorFrameFromTime(g.animTime, std::max<double>(art->frameTime, 1.0)), frames));
            const uint64_t owner = unitOwner(g.id, 2);
            const std::string typeName =
                g.type >= 0 && static_cast<size_t>(g.type) < guests->types.size() ? guests->types[g.type].name : "";
            addGlowSprite(art, frame, p, g.dirX, g.dirY, owner,
                          LightingAssets::effectFor("guests/" + typeName, g.animation, frame), 1);
            consider({art, frame, p, g.dirX, g.dirY, 0.45f, 0.45f, 0, owner,
                      screenFacing(frameView, g.x, g.y, g.dirX, g.dirY)});
        }
    }

    // Ends the first timing before the next one begins.
    gathered.reset();
    std::optional<ProfileScope> step(std::in_place, "actors chosen");
    // Nearest first decides who gets the limited instances and builds. Equal distances keep the
    // order of gathering, so the choice doesn't flicker between frames with the same units.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    // With creature shadows off no unit becomes an actor, but the glows and sprite bounds stay and
    // the gates are still collected.
    if (GraphicsQuality::creatureShadows() == 0)
        candidates.clear();
    for (const Candidate& c : candidates)
        addActor(c.animation, c.frame, c.p, c.dx, c.dy, c.halfX, c.halfY, c.owner, c.direction);
    if (scene.fences)
        collectGates(worldMap, *scene.fences, &frameView);

    // Removes the model unused for longest, one at a time. If every remaining one was used this
    // frame, the loop stops and the cache stays over its limit, because instances still point at
    // them.
    while (actorModels.size() > kMaxActorModels) {
        auto oldest = actorModels.end();
        for (auto it = actorModels.begin(); it != actorModels.end(); ++it)
            if (it->second.lastUsed != frameCounter &&
                (oldest == actorModels.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == actorModels.end())
            break;
        actorModels.erase(oldest);
        // The shadow cache is emptied whole with each eviction, so nothing in it outlasts the
        // erased model.
        modelShadowCache.clear();
    }

    // Emplacing destroys the previous scope first, which closes its timing.
    step.emplace("actors projected");
    // This comes last because it needs the complete set of instances, gates included.
    projectActorFaces(worldMap, frameView);
}

} // namespace kx1
