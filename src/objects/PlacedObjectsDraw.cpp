// The placed objects' timers, the frame each shows, picking under a screen point and the painter of the ground.

#include "assets/Animation.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "objects/PlacedObjects.h"
#include "render/RenderScale.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// Process-wide rather than per PlacedObjects; `draw` reads it each frame to decide whether
// off-screen sprites are dropped before sorting.
bool pruning = true;

const std::array<uint8_t, 4> kHoverTint{255, 60, 50, 255};

int frameCount(const Animation* a) {
    return a ? a->maxFrames : 0;
}

// Facing counts eighths of a turn: 0 points to -y and 2 to +x on the map. The view then turns that
// map direction into the direction seen on screen.
CompassDirection directionOf(const WorldRenderer& view, int facing) {
    const double a = facing * M_PI / 4;
    return static_cast<CompassDirection>(view.facing(float(std::sin(a)), float(-std::cos(a))));
}

// The direction art is drawn in: single-view art (a lamp, a fountain) has no view for some facings, and is
// then shown in its one view, direction 4, rather than not at all.
CompassDirection shownIn(Animation* art, CompassDirection facing) {
    // Null art and directions above 3 pass through unchanged, so a direction already set to 4
    // stays 4.
    if (!art || int(facing) > 3 || art->directionInfo(facing))
        return facing;
    return CompassDirection::N;
}

// One painted sprite of a frame.
struct Sprite {
    // Sprites are painted in rising depth, so a larger value ends up in front.
    float depth = 0;
    float x = 0, y = 0;
    const PlacedObjects::Object* object = nullptr;
    Animation* animation = nullptr;
    int direction = 0;
    // Points at the hover tint or into the caller's draw list, and is read only when the sprite is
    // painted; its target must live until then.
    const std::array<uint8_t, 4>* tint = nullptr;
    int frame = -1;
    // When set, this callback is painted in place of the animation.
    const std::function<void(SDL_Renderer*)>* paint = nullptr;
    bool clip = false;
    float clipLeft = 0, clipRight = 0, clipBottom = 1e9f;
    // Copied from the draw list only. Sprites made from placed objects keep false, so each of them
    // ends a batch.
    bool batchable = false;
};

bool drawSprite(SDL_Renderer* renderer, const Sprite& s) {
    // An object without usable art still yields a sprite with a null animation; it is skipped
    // here.
    if (!s.animation)
        return false;
    SDL_Color tint{};
    if (s.tint)
        tint = SDL_Color{(*s.tint)[0], (*s.tint)[1], (*s.tint)[2], (*s.tint)[3]};
    return s.animation->draw(renderer, s.x, s.y, static_cast<CompassDirection>(s.direction), s.tint ? &tint : nullptr,
                             s.frame);
}

// Whether a sprite can show in a viewport of w x h logical pixels, with a margin of 2.
bool canShow(const Sprite& s, float w, float h) {
    // Clip limits are tested first because they also bound paint callbacks, whose own extent is
    // unknown.
    if (s.clip && (s.clipRight < -2 || s.clipLeft > w + 2 || s.clipBottom < -2))
        return false;
    if (s.paint || !s.animation)
        return true;
    // Cheap accept: with the anchor inside the viewport the frame's bounds need not be looked up.
    if (s.x >= -2 && s.x <= w + 2 && s.y >= -2 && s.y <= h + 2)
        return true;
    float l = 0, t = 0, r = 0, b = 0;
    // A sprite whose bounds can't be found is kept, since dropping it could lose something
    // visible.
    if (!s.animation->frameBounds(s.x, s.y, static_cast<CompassDirection>(s.direction), &l, &t, &r, &b))
        return true;
    return !(r < -2 || l > w + 2 || b < -2 || t > h + 2);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void PlacedObjects::useSpritePruning(bool on) {
    // Sprite pruning and ground culling are switched together, so one call sets both.
    pruning = on;
    setGroundCulling(on);
}

bool PlacedObjects::spritePruning() {
    return pruning;
}

int PlacedObjects::Object::animFrame(const Animation* a) const {
    if (!a || a->maxFrames <= 1)
        return 0;
    double t = idleClock;
    // Use art runs on its own clock so that it starts from its first frame; a random use takes
    // precedence over an occupant's clock. Other art follows the idle clock.
    if (a == useArt)
        t = randomUsePlaying ? randomUseClock : occupied ? useClock : idleClock;
    // The floor of 1 ms avoids dividing by a zero frame time.
    const double frame = t * 1000.0 / std::max<double>(a->frameTime, 1);
    return int(std::fmod(frame, double(a->maxFrames)));
}

void PlacedObjects::tick(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0))
        return;
    refreshArt();
    for (Object& o : objects) {
        o.idleClock += dt;
        // The clock advances only from the second tick in a row that finds the object occupied.
        // The first tick leaves it at 0, which shows the use art's first frame, and leaving resets
        // it.
        o.useClock = o.occupied && o.wasOccupied ? o.useClock + dt : 0;
        // Must follow the line above, which needs the previous tick's value.
        o.wasOccupied = o.occupied;
        // Holds for one tick: it is cleared here and set again below if a random use begins during
        // this step.
        o.randomUseStarted = false;
        if (o.randomUse && o.useArt) {
            const double frameTime = o.useArt->frameTime < 2 ? 1.0 : double(o.useArt->frameTime);
            // Length of one random use in seconds: 10 frames of 100 ms played twice last 2 s. The
            // minimum of 0.001 makes each play use up time, so the loop below ends even for art
            // without frames.
            const double d = std::max(frameTime * frameCount(o.useArt) * o.useAnimCount / 1000.0, 0.001);
            double t = dt;
            // One step may span several waits and plays. With 5 s left to wait, a 2 s play and a
            // step of 8 s, it waits 5, plays 2 and spends the last second on the next wait.
            while (t > 0) {
                if (o.randomUsePlaying) {
                    const double spend = std::min(std::max(d - o.randomUseClock, 0.0), t);
                    o.randomUseClock += spend;
                    t -= spend;
                    if (o.randomUseClock >= d) {
                        o.randomUsePlaying = false;
                        o.randomUseClock = 0;
                        // The next wait is drawn when a play ends, which advances the shared
                        // `rng`; the order of objects therefore affects the waits they get.
                        o.nextUseWait = useWait(o);
                    }
                } else {
                    const double spend = std::min(std::max(o.nextUseWait, 0.0), t);
                    o.nextUseWait -= spend;
                    t -= spend;
                    // A wait of zero or less starts the play at once without using any of the
                    // step.
                    if (o.nextUseWait <= 0) {
                        o.randomUsePlaying = true;
                        o.randomUseStarted = true;
                        o.randomUseClock = 0;
                    }
                }
            }
        }
        // A negative clock means no explosion is running. Twelve frames of 50 ms end once the
        // clock reaches 0.6 s, and the clock then returns to -1.
        if (o.explodeClock >= 0 && o.explodeArt) {
            o.explodeClock += dt;
            if (o.explodeClock * 1000 >= float(frameCount(o.explodeArt)) * float(o.explodeArt->frameTime))
                o.explodeClock = -1;
        }
    }
}

void PlacedObjects::explode(Object& o) {
    // Cleared first, so every early return below leaves the object without an explosion, even if
    // one was already running.
    o.explodeArt = nullptr;
    o.explodeClock = -1;
    if (!resources)
        return;
    // The definition is read anew on each call, and the reader is owned here and freed on return.
    std::unique_ptr<IniReader> ini(resources->getIniReader(o.definitionPath()));
    if (!ini)
        return;
    std::string value = asciiLower(ini->get("animations", "explode", ""));
    if (value.empty())
        return;
    // The extension is optional in the definition; it is stripped because the path is handed to
    // `loadAnimation` without it. The length test keeps the subtraction from wrapping on short
    // values.
    if (value.size() >= 4 && value.compare(value.size() - 4, 4, ".ani") == 0)
        value.resize(value.size() - 4);
    if (!resources->exists(value + ".ani"))
        return;
    // The clock starts only when the art has loaded, so a running clock set here has art behind
    // it.
    o.explodeArt = loadAnimation(value);
    if (o.explodeArt)
        o.explodeClock = 0;
}

// Blends the tile's four corner heights by the position within the tile. Corners run 0 at (x, y),
// 1 at (x+1, y), 2 at (x+1, y+1) and 3 at (x, y+1). With heights 0, 2, 2, 0, the middle of the
// tile gives 1.
float PlacedObjects::groundHeight(const Object& o, const WorldMap& map) {
    const float fx0 = std::floor(o.x), fy0 = std::floor(o.y);
    const WorldMap::Tile* t = map.tile(int(fx0), int(fy0));
    // Off the map there are no corners, so the object's stored height is used.
    if (!t)
        return o.height;
    const float fx = o.x - fx0, fy = o.y - fy0;
    const auto& c = t->corner;
    return (float(c[0]) * (1 - fx) + float(c[1]) * fx) * (1 - fy) + (float(c[3]) * (1 - fx) + float(c[2]) * fx) * fy;
}

// Shared by picking and both painters, so an object hidden from view can't be picked either.
// Hiding buildings affects only those marked as structures.
bool PlacedObjects::leftOut(const Object& o) const {
    return o.hidden || (hideFoliage && o.subtype == "foliage") ||
           (hideBuildings && o.subtype == "building" && o.structure);
}

// `hovered` and `highlighted` hold positions in `objects`, not ids, so they must be updated when
// the vector's order or length changes.
bool PlacedObjects::isHovered(int index) const {
    return index == hovered || std::find(highlighted.begin(), highlighted.end(), index) != highlighted.end();
}

int PlacedObjects::pick(double x, double y, const WorldRenderer& view, const WorldMap& map) const {
    // A data reload may have invalidated the art pointers, so they are refreshed before any is
    // used. Picking can therefore change the objects despite being const.
    const_cast<PlacedObjects*>(this)->refreshArt();
    int best = -1;
    float bestDepth = -1e30f;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        // Edge objects are not picked here. Entity classes other than "objects" and "rubble" count
        // only when the player built them.
        if (o.edgeObject || (o.entityClass != "objects" && o.entityClass != "rubble" && !o.playerBuilt))
            continue;
        if (!o.idleArt || leftOut(o))
            continue;
        float h = groundHeight(o, map);
        if (tankHeight)
            h = tankHeight(o, h);
        const WorldRenderer::Screen s = view.worldToScreen(o.x, o.y, h);
        const CompassDirection d = directionOf(view, o.facing);
        Animation* main = o.idleArt;
        // Dead art comes before use art, which comes before idle art; the chosen one is tested
        // together with the back and underwater art.
        if (o.dead && o.deadArt)
            main = o.deadArt;
        else if ((o.occupied || o.randomUsePlaying) && o.useArt)
            main = o.useArt;
        bool hit = false;
        for (Animation* a : {main, o.backArt, o.underwaterArt})
            if (a && !hit)
                hit = a->hitTest(float(x), float(y), s.x, s.y, shownIn(a, d), o.animFrame(a));
        // Among all objects hit, the one nearest the front wins; the result is its position in
        // `objects`, or -1 for no hit.
        if (hit && s.depth > bestDepth) {
            bestDepth = s.depth;
            best = int(i);
        }
    }
    return best;
}

// Objects and the frame's draw list become one vector of sprites, which is pruned, sorted by depth
// and painted in that order. Art is refreshed first because the sprites hold bare animation
// pointers.
void PlacedObjects::draw(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                         const std::vector<Drawable>& list, const std::function<bool(float x, float y)>& underWalkway) {
    using Clock = std::chrono::steady_clock;
    const bool timing = frameProfileState().recording;
    const Clock::time_point start = Clock::now();
    refreshArt();
    std::vector<Sprite> sprites;
    sprites.reserve(objects.size() + list.size());
    const auto walkway = [&](float x, float y) { return underWalkway && underWalkway(x, y); };

    for (size_t index = 0; index < objects.size(); ++index) {
        Object& o = objects[index];
        if (leftOut(o))
            continue;
        const bool inTank = !o.edgeObject && tankAt && tankAt(o.x, o.y) >= 0;
        // These are left to `drawTankContents`. An object with underwater art is handled in both
        // places: its ordinary art here, its underwater art there.
        if (inTank && !o.surface && !o.underwaterArt)
            continue;
        const CompassDirection dir = directionOf(view, o.facing);
        // The choice is refined step by step, and later steps win: idle, slope, use, then
        // half-full art.
        Animation* chosen = o.idleArt;
        float px = o.x, py = o.y, h = 0;
        if (o.edgeObject) {
            const int x0 = int(std::floor(o.x)), y0 = int(std::floor(o.y));
            // The edge's two ends as (grid x, grid y, corner index).
            int ends[2][3];
            // Masking with 6 drops the diagonal bit, so facing 3 is treated as 2. Facing 0 takes
            // the tile's -y edge, 2 the +x edge, 4 the +y edge and 6 the -x edge.
            switch (o.facing & 6) {
            case 0:
                ends[0][0] = x0, ends[0][1] = y0, ends[0][2] = 0, ends[1][0] = x0 + 1, ends[1][1] = y0, ends[1][2] = 1;
                break;
            case 2:
                ends[0][0] = x0 + 1, ends[0][1] = y0, ends[0][2] = 1, ends[1][0] = x0 + 1, ends[1][1] = y0 + 1,
                ends[1][2] = 2;
                break;
            case 4:
                ends[0][0] = x0, ends[0][1] = y0 + 1, ends[0][2] = 3, ends[1][0] = x0 + 1, ends[1][1] = y0 + 1,
                ends[1][2] = 2;
                break;
            default:
                ends[0][0] = x0, ends[0][1] = y0, ends[0][2] = 0, ends[1][0] = x0, ends[1][1] = y0 + 1, ends[1][2] = 3;
                break;
            }
            const WorldMap::Tile* t = map.tile(x0, y0);
            const float h0 = t ? float(t->corner[size_t(ends[0][2])]) : 0;
            const float h1 = t ? float(t->corner[size_t(ends[1][2])]) : 0;
            // The object is anchored at the middle of its edge: on tile (5, 7) with facing 2 the
            // ends are (6, 7) and (6, 8), giving (6, 7.5).
            px = float(ends[0][0] + ends[1][0]) / 2;
            py = float(ends[0][1] + ends[1][1]) / 2;
            h = (h0 + h1) / 2;
            if (h0 != h1) {
                // The ends are projected only to learn which lies further right on screen, as that
                // depends on the view's rotation.
                const float s0 = view.worldToScreen(float(ends[0][0]), float(ends[0][1]), 0).x;
                const float s1 = view.worldToScreen(float(ends[1][0]), float(ends[1][1]), 0).x;
                const bool rightHigher = s0 > s1 ? h0 > h1 : h1 > h0;
                const bool leftHigher = s0 > s1 ? h1 > h0 : h0 > h1;
                const int d = static_cast<int>(dir);
                // For directions 0 and 3 a rise towards the right counts as uphill; for the others
                // a rise towards the left does.
                const bool up = d == 0 || d == 3 ? rightHigher : leftHigher;
                Animation* slope = up ? o.slopeUpArt : o.slopeDownArt;
                chosen = slope ? slope : o.idleArt;
            }
        } else {
            h = groundHeight(o, map);
            if (inTank && tankHeight)
                h = tankHeight(o, h);
        }
        WorldRenderer::Screen s = view.worldToScreen(px, py, h);
        // A lower depth paints the object earlier, letting the walkway above cover it.
        if (walkway(o.x, o.y))
            s.depth -= 1;
        const std::array<uint8_t, 4>* tint = isHovered(int(index)) ? &kHoverTint : nullptr;
        if ((o.occupied || o.randomUsePlaying) && o.useArt)
            chosen = o.useArt;
        if (o.halfArt && o.fillAmount >= 13)
            chosen = o.halfArt;

        // Holds what the object's sprites share; each copy below sets its own animation and depth.
        Sprite base;
        base.x = s.x;
        base.y = s.y;
        base.object = &o;
        base.direction = static_cast<int>(dir);
        base.tint = tint;
        if (o.id == selectedId && selectionArt && chosen) {
            int fw = 0, fh = 0;
            chosen->frameSize(shownIn(chosen, dir), &fw, &fh);
            Sprite mark = base;
            mark.animation = selectionArt;
            // The mark sits above the art by the frame's height, but by at least 40: a frame 25
            // high lifts it 40, one 90 high lifts it 90.
            mark.y = s.y - float(std::max(fh, 40));
            mark.depth = s.depth + 1000;
            mark.direction = 4;
            mark.tint = nullptr;
            sprites.push_back(mark);
        }

        std::pair<int, int> size = o.edgeObject ? std::pair<int, int>{0, 0} : footprint(o);
        // The footprint is given for the unturned object, so a quarter turn swaps its sides: 4 by
        // 2 becomes 2 by 4.
        if ((o.facing & 6) == 2 || (o.facing & 6) == 6)
            std::swap(size.first, size.second);
        // Footprints count half tiles, so this catches objects longer than one tile. A single
        // depth can't order those against sprites beside them, so they are cut into upright strips
        // with a depth each.
        if (size.first > 2 || size.second > 2) {
            const float ex = float(size.first) / 4, ey = float(size.second) / 4;
            WorldRenderer::Screen c[4] = {
                view.worldToScreen(o.x - ex, o.y - ey, h), view.worldToScreen(o.x + ex, o.y - ey, h),
                view.worldToScreen(o.x + ex, o.y + ey, h), view.worldToScreen(o.x - ex, o.y + ey, h)};
            const WorldRenderer::Screen* leftC = &c[0];
            const WorldRenderer::Screen* rightC = &c[0];
            const WorldRenderer::Screen* front = &c[0];
            for (const WorldRenderer::Screen& corner : c) {
                if (corner.x < leftC->x)
                    leftC = &corner;
                if (corner.x > rightC->x)
                    rightC = &corner;
                if (corner.depth > front->depth)
                    front = &corner;
            }
            const float left = leftC->x, right = rightC->x;
            // Strips are a quarter tile wide, but at least 4 pixels. With a tile width of 64, a
            // footprint spanning 128 pixels gives 8 strips.
            const float w = float(std::max(view.tileWidth / 4, 4));
            const int n = std::max(int(std::ceil((right - left) / w)), 1);
            const bool under = walkway(o.x, o.y);
            // Depth of the footprint's front outline at screen column `cx`, interpolated from the
            // left corner to the front one and on to the right one. Between depth 10 at x 0 and
            // depth 12 at x 64, column 32 gives 11.
            auto outline = [&](float cx) {
                const WorldRenderer::Screen* a = cx <= front->x ? leftC : front;
                const WorldRenderer::Screen* b = cx <= front->x ? front : rightC;
                // An edge seen end-on has almost no width, and dividing by it would blow up.
                if (std::fabs(b->x - a->x) <= 0.001f)
                    return front->depth;
                return a->depth + (b->depth - a->depth) * (cx - a->x) / (b->x - a->x);
            };
            for (int i = 0; i < n; ++i) {
                const float sl = left + float(i) * w, sr = std::min(left + float(i + 1) * w, right);
                Sprite strip = base;
                strip.clip = true;
                // The outermost strips are open to the outside, so art that overhangs the
                // footprint isn't cut off.
                strip.clipLeft = i == 0 ? -1e9f : sl;
                strip.clipRight = i == n - 1 ? 1e9f : sr;
                strip.clipBottom = 1e9f;
                // The small offset puts the strip just behind a sprite standing exactly on the
                // outline. The walkway shift is applied again because this depth replaces the one
                // lowered above.
                strip.depth = outline((sl + sr) / 2) - 0.02f - (under ? 1.0f : 0.0f);
                if (o.backArt) {
                    Sprite back = strip;
                    back.animation = o.backArt;
                    back.frame = o.animFrame(o.backArt);
                    back.depth = strip.depth - 0.001f;
                    sprites.push_back(back);
                }
                strip.animation = chosen;
                strip.frame = o.animFrame(chosen);
                sprites.push_back(strip);
            }
            continue;
        }
        if (o.backArt) {
            Sprite back = base;
            back.animation = o.backArt;
            back.frame = o.animFrame(o.backArt);
            back.depth = s.depth - 0.01f;
            sprites.push_back(back);
        }
        Sprite main = base;
        main.depth = s.depth;
        // A running explosion replaces the main art, while the back art is still painted behind
        // it.
        if (o.explodeClock >= 0 && o.explodeArt && o.explodeArt->frameTime > 0) {
            const int last = std::max(frameCount(o.explodeArt) - 1, 0);
            main.animation = o.explodeArt;
            // Stops at the last frame instead of looping: with 12 frames of 50 ms, 0.58 s gives
            // frame 11.
            main.frame = std::min(last, int(o.explodeClock * 1000 / float(o.explodeArt->frameTime)));
        } else {
            main.animation = chosen;
            main.frame = o.animFrame(chosen);
        }
        sprites.push_back(main);
    }
    // Done once each sprite's animation is settled, since the available views differ between
    // animations. It runs before the draw list is added, so those entries keep the direction they
    // came with.
    for (Sprite& s : sprites)
        s.direction = int(shownIn(s.animation, static_cast<CompassDirection>(s.direction)));

    for (const Drawable& d : list) {
        // Tint and callback stay pointers into `list`, which must not change until painting is
        // over.
        Sprite s;
        s.depth = d.depth;
        s.x = d.x;
        s.y = d.y;
        s.animation = d.animation;
        s.direction = d.direction;
        s.tint = d.tinted ? &d.tint : nullptr;
        s.frame = d.frame;
        s.paint = d.paint ? &d.paint : nullptr;
        s.clip = d.clip;
        s.clipLeft = d.clipLeft;
        s.clipRight = d.clipRight;
        s.clipBottom = d.clipBottom;
        s.batchable = d.batchable;
        sprites.push_back(s);
    }

    if (pruning) {
        SDL_Rect viewport{};
        RenderScale::getViewport(renderer, &viewport);
        const float w = float(viewport.w), h = float(viewport.h);
        sprites.erase(
            std::remove_if(sprites.begin(), sprites.end(), [&](const Sprite& s) { return !canShow(s, w, h); }),
            sprites.end());
    }
    // Stability keeps sprites of equal depth in the order they were added, objects before draw
    // list entries, so ties don't flicker between frames.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.depth < b.depth; });
    if (timing)
        profileAdd("sprite preparation", msSince(start));

    double paintMs = 0, submitMs = 0, clipMs = 0;
    for (size_t i = 0; i < sprites.size();) {
        const Sprite& s = sprites[i];
        // Takes the longest run of neighbouring plain sprites into one `drawLayered` call. Only
        // neighbours in the sorted order are joined, so batching doesn't alter what covers what.
        if (s.batchable && !s.clip && !s.paint && s.animation) {
            size_t end = i + 1;
            while (end < sprites.size() && sprites[end].batchable && !sprites[end].clip && !sprites[end].paint &&
                   sprites[end].animation)
                ++end;
            const Clock::time_point t0 = Clock::now();
            drawLayered(renderer, [&] {
                for (size_t k = i; k < end; ++k)
                    drawSprite(renderer, sprites[k]);
            });
            submitMs += msSince(t0);
            i = end;
            continue;
        }
        const Clock::time_point t0 = Clock::now();
        double clipped = 0;
        // Unclipped sprites pass through here too, with the clip flag off. The time spent on
        // clipping comes back in `clipped` and is subtracted below, so it isn't counted twice.
        paintClipped(
            renderer, s.clip, s.clipLeft, s.clipRight, s.clipBottom,
            [&] {
                if (s.paint)
                    (*s.paint)(renderer);
                else
                    drawSprite(renderer, s);
            },
            &clipped);
        clipMs += clipped;
        (s.paint ? paintMs : submitMs) += msSince(t0) - clipped;
        ++i;
    }
    if (timing) {
        profileAdd("tank composite", paintMs);
        profileAdd("sprite submission", submitMs);
        profileAdd("sprite clip changes", clipMs);
    }
}

void PlacedObjects::drawTankContents(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank,
                                     bool upper, float surface,
                                     const std::function<bool(const std::string& definitionPath)>& floats) {
    // Everything is painted in the lower pass; the upper one adds nothing.
    if (upper)
        return;
    refreshArt();
    struct Entry {
        float depth;
        WorldRenderer::Screen at;
        size_t index;
    };
    std::vector<Entry> inside;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        // Without the `tankAt` hook no object can be matched to a tank, so nothing is painted.
        if (o.edgeObject || leftOut(o) || !tankAt || tankAt(o.x, o.y) != tank)
            continue;
        // Floating objects are skipped here unless they have underwater art to show.
        if (!o.underwaterArt && floats && floats(o.definitionPath()))
            continue;
        float h = o.height;
        // Uses one corner of the tile instead of the blend in `groundHeight`; off the map the
        // stored height stands. Underwater art is placed at the water surface instead, and the
        // `tankHeight` hook, when set, has the last word.
        if (const WorldMap::Tile* t = map.tile(int(std::floor(o.x)), int(std::floor(o.y))))
            h = float(t->corner[0]);
        if (o.underwaterArt)
            h = surface;
        if (tankHeight)
            h = tankHeight(o, h);
        const WorldRenderer::Screen s = view.worldToScreen(o.x, o.y, h);
        inside.push_back({s.depth, s, i});
    }
    // Far to near, with ties in the order of `objects`.
    std::stable_sort(inside.begin(), inside.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    for (const Entry& e : inside) {
        const Object& o = objects[e.index];
        const CompassDirection dir = directionOf(view, o.facing);
        SDL_Color hover{kHoverTint[0], kHoverTint[1], kHoverTint[2], kHoverTint[3]};
        const SDL_Color* tint = isHovered(int(e.index)) ? &hover : nullptr;
        if (o.backArt)
            o.backArt->draw(renderer, e.at.x, e.at.y, shownIn(o.backArt, dir), tint, o.animFrame(o.backArt));
        // Underwater art takes precedence over every state; without it the order is dead, in use,
        // then idle.
        Animation* a = o.underwaterArt;
        if (!a)
            a = o.dead && o.deadArt ? o.deadArt : (o.occupied || o.randomUsePlaying) && o.useArt ? o.useArt : o.idleArt;
        if (a)
            a->draw(renderer, e.at.x, e.at.y, shownIn(a, dir), tint, o.animFrame(a));
    }
}

} // namespace kx1
