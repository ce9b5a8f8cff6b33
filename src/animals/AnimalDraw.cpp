// The animals as entries of the frame's ground draw list: the frame of the running animation, the direction
// on screen, the held animal's tint, big bodies cut into strips that sort against fences along their length,
// reaction signs, the selection mark and the adoption preview.

#include "animals/AnimalTank.h"
#include "foundation/Extras.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

constexpr std::array<uint8_t, 4> kDropFits{0, 255, 0, 255};
constexpr std::array<uint8_t, 4> kDropRefused{255, 60, 60, 255};
constexpr std::array<uint8_t, 4> kFollowed{255, 255, 110, 255};
constexpr std::array<uint8_t, 4> kShadow{0, 0, 0, 64};
constexpr float kPi = 3.14159265358979f;

// The listed words match anywhere in the animation's name, while "wave" must be the whole name.
bool isTrick(const std::string& animation) {
    static const char* const kWords[] = {"jump",   "flip",     "flop",   "spin",   "dive",      "spit",
                                         "splash", "blowhole", "breach", "beach",  "tail_walk", "ring",
                                         "dunk",   "hoop",     "ball",   "frenzy", "horn",      "exit"};
    if (animation == "wave")
        return true;
    for (const char* word : kWords)
        if (animation.find(word) != std::string::npos)
            return true;
    return false;
}

// Art that reports no frames counts as having one, so the result is never negative and can serve
// as an upper bound.
int lastFrame(const Animation* art) {
    return std::max(art->maxFrames, 1) - 1;
}

int usable(Animation* art, CompassDirection direction) {
    return art->hasDirection(direction) ? int(direction) : int(CompassDirection::N);
}

Drawable entry(Animation* art, const WorldRenderer::Screen& at, float depth, int direction, int frame) {
    Drawable d;
    d.depth = depth;
    d.x = at.x;
    d.y = at.y;
    d.animation = art;
    d.direction = direction;
    d.frame = frame;
    return d;
}

} // namespace

// Turns elapsed seconds into a frame number, at 100 ms a frame when the art names no time. Mode 0
// plays once and holds the last frame, 1 loops, 2 runs forth and back, 3 runs backward and holds
// the first; other modes return the unbounded count. With 4 frames of 100 ms, 0.65 s gives count
// 6, hence frames 3, 2, 1 and 0 in modes 0 to 3.
int Animals::frameAt(const Animation* art, int mode, float elapsed) {
    float t = art && art->frameTime ? float(art->frameTime) : 100.0f;
    int c = art ? std::max(art->maxFrames, 1) : 1;
    double raw = std::floor(double(elapsed) * 1000.0 / double(t));
    // The count is capped before the cast, because converting a double outside the range of int is
    // undefined.
    int f = raw <= 0 ? 0 : raw >= 1e9 ? 1000000000 : int(raw);
    switch (mode) {
    case 0:
        return std::min(f, c - 1);
    case 1:
        return f % c;
    case 2: {
        // Both end frames show twice in a row: 4 frames give 0 1 2 3 3 2 1 0.
        int g = f % (2 * c);
        return g >= c ? 2 * c - g - 1 : g;
    }
    case 3:
        return c - std::min(f, c - 1) - 1;
    default:
        return f;
    }
}

// Projects the animal's position and a point one facing vector ahead, so the answer follows the
// view's rotation. The angle between them is rounded to eighths of a turn, and the table turns
// that octant into the enum's numbering.
CompassDirection Animals::viewDirection(const WorldRenderer& view, const Member& m) const {
    WorldRenderer::Screen a = view.worldToScreen(m.x, m.y, 0);
    WorldRenderer::Screen b = view.worldToScreen(m.x + m.facingX, m.y + m.facingY, 0);
    double angle = std::atan2(double(b.x - a.x), double(-(b.y - a.y)));
    long step = std::lround(angle / (double(kPi) / 4));
    // The double modulo brings negative steps into 0 to 7: -2 becomes 6, which the table maps to
    // 7.
    int octant = int(((step % 8) + 8) % 8);
    static constexpr int kTable[8] = {4, 0, 5, 1, 6, 2, 7, 3};
    return CompassDirection(kTable[octant]);
}

// Appends the entries of one animal and returns whether its body was drawn. `shownTank` selects
// the pass: -2 takes only animals outside tanks, a tank's number only the animals in that tank.
bool Animals::collectOne(const WorldRenderer& view, const WorldMap& map, const Member& m, std::vector<Drawable>& out) {
    int tank = tankAt ? tankAt(m.x, m.y) : -1;
    bool inTank = tank >= 0;
    bool worldPass = shownTank == -2;
    if (worldPass ? inTank : (!inTank || tank != shownTank))
        return false;
    Animation* art = m.crated ? crateArt(m) : animation(m, m.animation, true);
    // An animal inside a building is skipped only while insideTime is positive, which
    // enterBuilding sets for buildings that hide their users. One that rests visibly has
    // insideTime 0 and is still drawn.
    if (!art || m.hidden || (m.inside && m.insideTime > 0))
        return false;
    float ground = groundHeight(map, m.x, m.y);
    WorldRenderer::Screen at = view.worldToScreen(m.x, m.y, ground + (inTank ? m.height : 0.0f));

    if (m.id == held) {
        // In a tank, art with an underwater variant is split over two passes: the variant is drawn
        // when altArtOnly is off, the normal art when it is on. Art without a variant appears only
        // in the first, so it isn't drawn twice.
        if (inTank) {
            Animation* variant = m.crated ? nullptr : uiArt(m, art);
            if (!altArtOnly && variant)
                art = variant;
            else if (altArtOnly && !variant)
                return false;
        }
        int direction = m.crated ? int(CompassDirection::SE) : int(viewDirection(view, m));
        Drawable d = entry(art, at, at.depth, direction, 0);
        d.tint = dropFits ? kDropFits : kDropRefused;
        d.tinted = true;
        out.push_back(std::move(d));
        return true;
    }

    const Type* type = typeOf(m);
    int frame = frameAt(art, m.animMode, m.animElapsed);
    // The small offset keeps a caught animal from tying in depth with another at the same spot.
    float depth = at.depth - (m.caughtBy >= 0 ? 0.01f : 0.0f);
    bool highlighted = m.id == followed && m.caughtPrey < 0;
    CompassDirection onScreen = viewDirection(view, m);
    auto mark = [&](Drawable& d) {
        if (highlighted) {
            d.tint = kFollowed;
            d.tinted = true;
        }
    };

    // Shadows belong to the tank view only, and are left out while the daynight feature is on. The
    // altArtOnly pass skips them, since the other pass has already added them.
    if (!worldPass && !featureFlags().daynight && !altArtOnly && !m.crated) {
        if (Animation* s = shadowFor(*this, m, art)) {
            // The shadow lies on the ground below the animal, without its swimming height. Its
            // frame is clamped because the shadow art may have fewer frames than the body.
            WorldRenderer::Screen floor = view.worldToScreen(m.x, m.y, ground);
            Drawable d = entry(s, floor, depth - 0.3f, usable(s, onScreen), std::min(frame, lastFrame(s)));
            d.tint = kShadow;
            d.tinted = true;
            out.push_back(std::move(d));
        }
    }
    Animation* variant = !worldPass && !m.crated ? uiArt(m, art) : nullptr;
    if (!altArtOnly && variant) {
        Drawable d = entry(variant, at, depth, usable(variant, onScreen), std::min(frame, lastFrame(variant)));
        mark(d);
        out.push_back(std::move(d));
        // Returns before the reaction signs and the selection mark: for this animal they come with
        // the normal art in the altArtOnly pass.
        return true;
    }
    if (altArtOnly && !variant)
        return false;
    bool trick = altArtOnly && isTrick(m.animation);

    int direction = usable(art, onScreen);
    // Footprints up to 2 by 2, crates and unknown types sort well enough with a single depth.
    // Anything larger is cut into strips below.
    bool small = m.crated || !type || (type->cfootprintx <= 2 && type->cfootprinty <= 2);
    if (small) {
        Drawable d = entry(art, at, depth, direction, frame);
        mark(d);
        d.showTrick = trick;
        out.push_back(std::move(d));
    } else {
        float hx = m.facingX, hy = m.facingY;
        float length = std::hypot(hx, hy);
        // A facing of almost zero length can't be normalised, so a fixed direction stands in and
        // avoids the division by zero.
        if (length < 0.001f) {
            hx = 0;
            hy = 1;
        } else {
            hx /= length;
            hy /= length;
        }
        // Half lengths of the footprint in world units: `a` along the facing from cfootprinty, `b`
        // across it from cfootprintx. A value of 4 reaches 1 unit to either side.
        float a = float(type->cfootprinty) / 4, b = float(type->cfootprintx) / 4;
        // The signs go round the rectangle in order, so corners i and i + 1 always share an edge.
        // The depth search below depends on that.
        static constexpr float kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        WorldRenderer::Screen corner[4];
        for (int i = 0; i < 4; ++i) {
            float sa = kSigns[i][0] * a, sb = kSigns[i][1] * b;
            corner[i] = view.worldToScreen(m.x + sa * hx + sb * hy, m.y + sa * hy - sb * hx, ground);
        }
        float P = corner[0].x, Q = corner[0].x;
        for (const auto& c : corner) {
            P = std::min(P, c.x);
            Q = std::max(Q, c.x);
        }
        // Strips are a quarter of a tile wide, but at least 4 pixels. With tiles of 64 pixels and
        // a footprint 100 pixels wide on screen, that makes 7 strips of 16, the last cut to 4.
        float w = std::max(float(view.tileWidth) / 4, 4.0f);
        int n = std::max(int(std::ceil((Q - P) / w)), 1);
        float left = P, right = Q, top = 0, bottom = 0;
        if (!art->frameBounds(at.x, at.y, CompassDirection(direction), &left, &top, &right, &bottom)) {
            left = P;
            right = Q;
        }
        float deepest = depth;
        for (int i = 0; i < n; ++i) {
            float start = P + float(i) * w;
            float end = std::min(P + float(i + 1) * w, Q);
            float middle = (start + end) / 2;
            float best = -1e30f;
            for (int s = 0; s < 4; ++s) {
                const WorldRenderer::Screen& u = corner[s];
                const WorldRenderer::Screen& v = corner[(s + 1) % 4];
                float lo = std::min(u.x, v.x), hi = std::max(u.x, v.x);
                if (middle < lo || middle > hi)
                    continue;
                // Depth is interpolated along the edge: from 10 at x 0 to 12 at x 40, a strip
                // centred on x 10 gets 10.5. An edge that is vertical on screen uses its first
                // corner, as its width would be a zero divisor. The greatest value among the
                // crossed edges wins.
                float value = hi - lo < 0.001f ? u.depth : u.depth + (v.depth - u.depth) * (middle - u.x) / (v.x - u.x);
                best = std::max(best, value);
            }
            // When no edge crosses the strip's middle, `best` still holds its starting value and
            // the body's own depth is used.
            float stripDepth = (best > -1e29f ? best : depth) - 0.02f;
            deepest = std::max(deepest, stripDepth);
            // Each strip is the whole picture at the same place, clipped to its own columns, so
            // the pieces join up again on screen.
            Drawable d = entry(art, at, stripDepth, direction, frame);
            mark(d);
            d.showTrick = trick;
            d.clip = true;
            // The outer strips reach to the art's bounds and one pixel more, so that a head or
            // tail beyond the footprint isn't cut off.
            d.clipLeft = i == 0 ? std::min(start, left) - 1 : start;
            d.clipRight = i == n - 1 ? std::max(end, right) + 1 : end;
            d.orderAgainstFences = true;
            d.worldX = m.x;
            d.worldY = m.y;
            out.push_back(std::move(d));
        }
        // The signs and the selection mark add their small offsets to the deepest strip, so that
        // they exceed the depth of all of them.
        depth = deepest;
    }

    int faceOffset = type ? type->cfacesyoffset : 0;
    for (const ReactionMark& sign : m.reactionMarks) {
        Animation* signArt = sign.kind ? smileArt : frownArt;
        if (!signArt)
            continue;
        // A sign advances every 83 ms and holds its last frame: 250 ms gives frame 3 if the art
        // has that many.
        int signFrame = std::min(int(std::max(sign.ms, 0.0f) / 83), lastFrame(signArt));
        WorldRenderer::Screen p{at.x, at.y - float(faceOffset), 0};
        out.push_back(entry(signArt, p, depth + 0.00005f, int(CompassDirection::N), signFrame));
    }
    if (m.id == selected && selectionArt) {
        int fw = 0, fh = 0;
        art->frameSize(CompassDirection::S, &fw, &fh);
        // The mark sits at the height of the art's south-facing frame, and at least 36 pixels up
        // for very low or unmeasured art.
        WorldRenderer::Screen p{at.x, at.y - float(std::max(fh, 36)), 0};
        out.push_back(entry(selectionArt, p, depth + 0.0001f, int(CompassDirection::N), -1));
    }
    return true;
}

// After the living animals it adds the adoption preview, as a temporary member that goes through
// the same art and direction lookups but never joins `members`.
void Animals::collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawable>& out) {
    for (const Member& m : members)
        collectOne(view, map, m, out);

    if (preview.type < 0 || size_t(preview.type) >= types.size())
        return;
    Member ghost;
    ghost.type = preview.type;
    ghost.female = preview.female;
    ghost.x = preview.x;
    ghost.y = preview.y;
    // The facing counts eighths of a turn and wraps for any integer: 0 gives (0, -1), 2 gives (1,
    // 0), and -1 counts as 7.
    float q = float(((preview.facing % 8) + 8) % 8) * kPi / 4;
    ghost.facingX = std::sin(q);
    ghost.facingY = -std::cos(q);
    int tank = tankAt ? tankAt(ghost.x, ghost.y) : -1;
    if (shownTank == -2 ? tank >= 0 : tank != shownTank)
        return;
    ghost.height = preferredDepth(ghost.type, tank);
    const Type& type = types[size_t(ghost.type)];
    Animation* art = animation(ghost, type.clayseggs ? "egg_idle" : "stand", true);
    if (art && tank >= 0) {
        // The same split between the two passes as for a held animal in collectOne.
        Animation* variant = uiArt(ghost, art);
        if (!altArtOnly && variant)
            art = variant;
        else if (altArtOnly && !variant)
            return;
    }
    if (!art)
        return;
    WorldRenderer::Screen at = view.worldToScreen(ghost.x, ghost.y, groundHeight(map, ghost.x, ghost.y) + ghost.height);
    Drawable d = entry(art, at, at.depth, int(viewDirection(view, ghost)), -1);
    // Red when the place is refused or the price can't be paid, green otherwise.
    d.tint = preview.verdict != 0 || preview.unaffordable ? kDropRefused : kDropFits;
    d.tinted = true;
    out.push_back(std::move(d));
}

} // namespace kx1
