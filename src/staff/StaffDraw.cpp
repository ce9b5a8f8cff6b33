// Staff as pictures: a member's animation in its own hair and skin colours (built once per colouring), its
// frame and view direction, the draw items of the members, the helicopter's base in sorting slices and
// the hire preview, the members in a tank's water, the work sounds and the Lab's two animation calls.

#include "assets/Animation.h"
#include "foundation/Pallet.h"
#include "foundation/PalletManager.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "staff/Staff.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx1 {

namespace {

// Tint for a selected member. Items carry it in their tint field whether selected or not; the
// separate tinted flag is what makes drawTankContents pass the colour on to the animation.
constexpr std::array<uint8_t, 4> kSelected{255, 255, 110, 255};

// Rounds down rather than toward zero, so a spot at -0.5 belongs to tile -1 where a plain cast
// would give tile 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

// Maps an animation name to a key in the type's own sound table, so "clean" looks up "rake" there.
// A name missing here makes workSound return silently.
const std::map<std::string, std::string>& workSounds() {
    static const std::map<std::string, std::string> table = {
        {"sweep", "sweep"},       {"fix", "fix"},         {"feedh", "feed_herb"},    {"feedc", "feed_carn"},
        {"clean", "rake"},        {"bag", "sweep"},       {"heal", "heal_animal"},   {"empty", "empty_trash"},
        {"subfeed", "feed_carn"}, {"subclean", "subpoo"}, {"subheal", "heal_animal"}};
    return table;
}

// A palette index taken as unsigned modulo the count, so a negative number from a save stays in the table.
size_t wrapIndex(int32_t value, size_t count) {
    return size_t(uint32_t(value) % uint32_t(count));
}

// A missing animation or a zero frame time counts as 100 ms a frame, so callers can divide by the
// result.
float frameMs(const Animation* a) {
    return a && a->frameTime ? float(a->frameTime) : 100.0f;
}

} // namespace

// Swaps the walking and standing names for swimming ones by depth: at inTank 3 "run" becomes
// "subswim", at 2 "stand" becomes "surfidle". Other names, such as the work animations, and other
// inTank values pass through unchanged.
std::string Staff::waterName(const Member& m, const std::string& name) {
    const bool walk = name == "walk" || name == "run", still = name == "idle" || name == "stand";
    if (m.inTank == 3 && (walk || still))
        return walk ? "subswim" : "subidle";
    if (m.inTank == 2 && (walk || still))
        return walk ? "surfswim" : "surfidle";
    return name;
}

// Cache key for one colouring of one animation file: hair 3 and skin 1 append "#3_1" to the path.
// If the type lacks the base palette or either colour list, the bare path is returned and its
// members share one entry. animation() also takes key != path as the sign that recolouring is
// needed.
std::string Staff::animationKey(const Member& m, const std::string& path) const {
    const Type* t = typeOf(m);
    if (!t || t->palette.empty() || t->hairPalettes.empty() || t->skinPalettes.empty())
        return path;
    return path + "#" + std::to_string(m.hair) + "_" + std::to_string(m.skin);
}

// Resolves a name to artwork in three steps: water variant, then lookup in the male or female set,
// then "idle" if the name is missing. The result is cached under the colouring key, so the
// recoloured palette is built on the first request only. Returns null if the type is unknown,
// "idle" is missing too, or the file does not exist.
Animation* Staff::animation(const Member& m, const std::string& anim) {
    const Type* t = typeOf(m);
    if (!t)
        return nullptr;
    const auto& set = t->animations[m.female && t->hasFemaleArt ? 1 : 0];
    auto it = set.find(waterName(m, anim));
    if (it == set.end())
        it = set.find("idle");
    if (it == set.end())
        return nullptr;
    const std::string& path = it->second;
    const std::string key = animationKey(m, path);
    if (auto cached = animationCache.find(key); cached != animationCache.end())
        return cached->second;
    Animation* art = nullptr;
    if (resources && resources->exists(path + ".ani")) {
        if (key != path) {
            PalletManager& pallets = resources->palletManager();
            // Without the base palette no substitute is set up; the file then loads in its plain
            // colours and is still cached under the coloured key.
            if (const Pallet* base = pallets.getPallet(t->palette)) {
                Pallet copy = *base;
                auto put = [&](const std::string& name, uint32_t first) {
                    // Source entries 1 to 16 are copied and entry 0 is skipped. A shorter palette
                    // stops at its own count, leaving the base colours in the remaining slots.
                    if (const Pallet* p = pallets.getPallet(name))
                        for (uint32_t k = 1; k <= 16 && k < p->count; ++k)
                            copy.colors[first + k - 1] = p->colors[k];
                };
                // Hair fills slots 224 to 239 and skin 240 to 255, so the two ranges meet without
                // overlapping and end at the last slot of a 256-colour palette.
                put(t->hairPalettes[wrapIndex(m.hair, t->hairPalettes.size())], 224);
                put(t->skinPalettes[wrapIndex(m.skin, t->skinPalettes.size())], 240);
                const std::string variant = t->palette + "#" + std::to_string(m.hair) + "_" + std::to_string(m.skin);
                pallets.addPallet(variant, copy);
                // The substitution has to be in place before the load and cleared straight after
                // it; left standing, it would still be set when the next animation using this base
                // palette is loaded.
                PalletManager::substitute(t->palette, variant);
            }
            art = resources->ownAnimation(path);
            PalletManager::clearSubstitutes();
        } else {
            art = resources->ownAnimation(path);
        }
    }
    // A failed load is stored as null too, so a missing file is looked for once per key and not on
    // every frame.
    animationCache[key] = art;
    return art;
}

// Picks the base picture by flight phase: phases 0, 1 and 7 show the used art if the type has it,
// all others the idle art. The result may be null, which draw() takes as no base to draw.
Animation* Staff::baseArt(const Member& m) const {
    const Type* t = typeOf(m);
    if (!t)
        return nullptr;
    const int p = m.heliPhase;
    if ((p == 0 || p == 1 || p == 7) && t->baseUsedArt)
        return t->baseUsedArt;
    return t->baseIdleArt;
}

// Loops the base animation on the member's age, independent of animTime, so the base keeps running
// while the helicopter changes animations. At age 2.5 s with 8 frames of 100 ms, step 25 gives
// frame 1. Missing art or zero values count as one frame of 1 ms.
unsigned Staff::baseFrame(const Member& m, const Animation* a) const {
    if (!a)
        a = baseArt(m);
    const double ms = std::max<double>(a ? double(a->frameTime) : 0.0, 1.0);
    const double count = std::max<double>(a ? double(a->maxFrames) : 0.0, 1.0);
    return unsigned(std::fmod(m.age * 1000.0 / ms, count));
}

// Frame for the flying part. Phases 1 and 7, and "fire" in phase 4, stop at the last frame instead
// of looping; phase 7 also runs backwards. With 10 frames of 100 ms, 0.3 s gives frame 3 in phase
// 1 and frame 6 in phase 7. In other phases the number keeps growing past the last frame.
int Staff::frameOf(const Member& m, const Animation* a) const {
    if (!a)
        return 0;
    const int f = int(m.animTime * 1000.0f / std::max<float>(float(a->frameTime), 1.0f));
    const int last = a->maxFrames < 2 ? 0 : a->maxFrames - 1;
    const int p = m.heliPhase;
    if (p == 1 || p == 7 || (p == 4 && m.anim == "fire")) {
        const int held = std::min(last, f);
        return p == 7 ? std::max(a->maxFrames - held - 1, 0) : held;
    }
    return f;
}

// Drops the odd half of the facing, adds the type's own turn and wraps to 0..7: facing 3 with a
// baseFacing of 6 gives 2 + 6 = 8, hence 0.
int Staff::orientation(const Member& m) const {
    const Type* t = typeOf(m);
    return ((m.facing & ~1) + (t ? t->baseFacing : 0)) & 7;
}

// Turns an offset given for facing 0 by quarter turns, ignoring the lowest bit of the facing, so 3
// acts like 2. For facing 2 the offset (1, 0) becomes (0, 1).
void Staff::facingOffset(float out[2], int facing, float dx, float dy) {
    switch (facing & 6) {
    case 2:
        out[0] = -dy;
        out[1] = dx;
        break;
    case 4:
        out[0] = -dx;
        out[1] = -dy;
        break;
    case 6:
        out[0] = dy;
        out[1] = -dx;
        break;
    default:
        out[0] = dx;
        out[1] = dy;
    }
}

// Projects the member's spot and a point one heading step ahead, and takes the direction between
// them on screen, so the view's rotation is already included. The angle is 0 for straight up and
// grows clockwise.
int Staff::screenDirection(const WorldRenderer& view, const Member& m) {
    const WorldRenderer::Screen a = view.worldToScreen(m.x, m.y, 0);
    const WorldRenderer::Screen b = view.worldToScreen(m.x + m.dirX, m.y + m.dirY, 0);
    const double angle = std::atan2(double(b.x - a.x), -double(b.y - a.y));
    int k = int(std::lround(angle / (std::numbers::pi / 4)));
    // Rounding gives -4 to 4; this brings it to 0..7 before it indexes the table. Up and to the
    // left is -1, becomes 7 and yields direction 3.
    k = ((k % 8) + 8) % 8;
    static const int table[8] = {4, 0, 5, 1, 6, 2, 7, 3};
    return table[k];
}

// Plays the sound that goes with a work animation. It needs an entry in workSounds, one in the
// type's sounds, and a soundAtHook that accepts the spot and fills in the screen position; if one
// is missing, nothing is played.
void Staff::workSound(Member& m, const std::string& anim) {
    const auto& table = workSounds();
    auto it = table.find(anim);
    const Type* t = typeOf(m);
    if (it == table.end() || !t || !soundAtHook)
        return;
    auto sound = t->sounds.find(it->second);
    float sx = 0, sy = 0;
    if (sound != t->sounds.end() && soundAtHook(m.x, m.y, sx, sy))
        SoundManager::instance().playAt(sound->second.name, sx, sy, sound->second.attenuation);
}

// Draws the members showing in the given tank during visit phase 2. draw() leaves these out by its
// own showTank test, so the two conditions must be changed together. The caller's depth is used
// for each of them, in place of one worked out from the member's position.
void Staff::drawPlatform(const WorldRenderer& view, const WorldMap& map, int tank, float depth,
                         std::vector<Fences::Drawable>& items) {
    for (Member& m : members) {
        if (m.showTank != tank || m.visitPhase != 2 || m.climbing || m.id == heldId || !typeOf(m))
            continue;
        Animation* a = animation(m, m.anim);
        if (!a)
            continue;
        const WorldRenderer::Screen at = view.worldToScreen(m.x, m.y, Animals::groundHeight(map, m.x, m.y));
        Fences::Drawable d;
        d.depth = depth;
        d.x = at.x;
        d.y = at.y;
        d.animation = a;
        d.direction = screenDirection(view, m);
        d.tint = kSelected;
        d.tinted = m.id == selectedId;
        d.frame = int(m.animTime * 1000.0f / std::max(frameMs(a), 1.0f));
        d.clipBottom = 1e9f;
        items.push_back(std::move(d));
    }
}

// Collects draw items in one of two modes. With drawOnlyId at -2 it gathers everyone outside the
// water plus the hire preview; otherwise just the members in the water of that one tank, with
// drawOnlyFlag choosing above or below the surface. drawTankContents sets both fields around its
// call.
void Staff::draw(const WorldRenderer& view, const WorldMap& map, std::vector<Fences::Drawable>& items,
                 std::vector<Fences::Drawable>* walkwayItems) {
    const bool tankPass = drawOnlyId != -2;
    // Sets the side clips wide open, so an item is cut only where the caller narrows them, as the
    // base slices do.
    auto item = [](const WorldRenderer::Screen& s, float depth, Animation* a, int direction, int frame) {
        Fences::Drawable d;
        d.depth = depth;
        d.x = s.x;
        d.y = s.y;
        d.animation = a;
        d.direction = direction;
        d.frame = frame;
        d.clipLeft = -1e9f;
        d.clipRight = 1e9f;
        return d;
    };
    auto ring = [&](const WorldRenderer::Screen& s, float depth, float lift, std::array<uint8_t, 4> colour) {
        if (!selectionRing)
            return;
        Fences::Drawable d = item(s, depth, selectionRing, int(CompassDirection::N), -1);
        d.y -= lift;
        d.tint = colour;
        items.push_back(std::move(d));
    };
    for (Member& m : members) {
        const Type* t = typeOf(m);
        if (!t)
            continue;
        if (m.showTank >= 0 && m.visitPhase == 2 && !m.climbing)
            continue;
        // A member on the ladder counts as in the water only while climbFlag is set. The same test
        // sorts members into the tank pass and out of the normal one, so nobody appears in both.
        const bool inWater = m.tank >= 0 && (m.inTank > 1 || (m.climbing && m.climbFlag));
        if (tankPass ? !inWater || m.tank != drawOnlyId : inWater)
            continue;
        const bool selected = m.id == selectedId;
        if (t->kind == Helicopter) {
            if (tankPass)
                continue;
            const float g = Animals::groundHeight(map, m.x, m.y);
            const WorldRenderer::Screen basePt = view.worldToScreen(m.x, m.y, g);
            // Stays at the base's centre if there is no base art; otherwise it becomes the depth
            // of the nearest corner, which the parked helicopter must not fall behind.
            float frontDepth = basePt.depth;
            auto [w, d] = baseFootprint(m.type, m.facing);
            if (Animation* art = baseArt(m)) {
                const float hw = float(w) / 2, hd = float(d) / 2;
                WorldRenderer::Screen c[4] = {
                    view.worldToScreen(m.x - hw, m.y - hd, g), view.worldToScreen(m.x + hw, m.y - hd, g),
                    view.worldToScreen(m.x + hw, m.y + hd, g), view.worldToScreen(m.x - hw, m.y + hd, g)};
                // Finds the leftmost, rightmost and nearest footprint corners on screen. Their
                // indices change as the view turns, so they are searched for and not fixed.
                int left = 0, right = 0, front = 0;
                for (int i = 1; i < 4; ++i) {
                    if (c[i].x < c[left].x)
                        left = i;
                    if (c[i].x > c[right].x)
                        right = i;
                    if (c[i].depth > c[front].depth)
                        front = i;
                }
                frontDepth = c[front].depth;
                // The base is cut into upright strips a quarter tile wide, at least 4 pixels, each
                // with its own depth, so that things beside a wide base sort correctly against the
                // part next to them. A footprint 128 pixels wide with 64-pixel tiles gives 8
                // strips.
                const float width = std::max(float(view.tileWidth) / 4.0f, 4.0f);
                const int slices = std::max(1, int(std::ceil((c[right].x - c[left].x) / width)));
                const double theta = double(m.facing) * std::numbers::pi / 4;
                const int dir = view.facing(float(std::sin(theta)), float(-std::cos(theta)));
                for (int s = 0; s < slices; ++s) {
                    const float x0 = c[left].x + float(s) * width, x1 = x0 + width, mid = (x0 + x1) / 2;
                    // A strip's depth lies on the footprint edge running from the nearest corner
                    // to the left or right one. With the near corner at x 100, depth 10, and the
                    // left at x 36, depth 8, a strip centred on 68 gets depth 9. The test below
                    // avoids dividing by zero when both corners share an x.
                    const WorldRenderer::Screen& other = c[front].x >= mid ? c[left] : c[right];
                    float depth = c[front].depth;
                    if (std::fabs(c[front].x - other.x) > 0.001f)
                        depth = c[front].depth +
                                (other.depth - c[front].depth) * (mid - c[front].x) / (other.x - c[front].x);
                    Fences::Drawable slice = item(basePt, depth - 0.02f, art, dir, int(baseFrame(m, art)));
                    slice.tint = kSelected;
                    slice.tinted = selected;
                    slice.clip = true;
                    // The outermost strips stay open on their outer side, so artwork reaching
                    // beyond the footprint is not cut off.
                    slice.clipLeft = s == 0 ? -1e9f : x0;
                    slice.clipRight = s == slices - 1 ? 1e9f : x1;
                    items.push_back(std::move(slice));
                }
            }
            Animation* a = animation(m, m.anim);
            if (!a)
                continue;
            WorldRenderer::Screen at;
            int dir;
            float px = m.flightX, py = m.flightY, pz = m.flightZ;
            // Parked, the helicopter sits at the type's slot, turned with the base and raised
            // above the ground; in other phases it uses its flight position and the direction of
            // its heading.
            if (m.heliPhase == 0) {
                float off[2];
                facingOffset(off, m.facing, t->slotX, t->slotY);
                px = m.x + off[0];
                py = m.y + off[1];
                pz = g + t->slotZ;
                const double theta = double(orientation(m)) * std::numbers::pi / 4;
                dir = view.facing(float(std::sin(theta)), float(-std::cos(theta)));
            } else {
                dir = screenDirection(view, m);
            }
            at = view.worldToScreen(px, py, pz);
            float depth = at.depth;
            // While over its own base and at slot height or above, it takes at least the nearest
            // corner's depth. With the 0.02 added here and the 0.02 taken off the strips, it then
            // sorts in front of every strip.
            const bool over = std::fabs(px - m.x) <= float(w) / 2 && std::fabs(py - m.y) <= float(d) / 2;
            if (over && pz >= g + t->slotZ - 0.01f)
                depth = std::max(depth, frontDepth);
            depth += 0.02f;
            Fences::Drawable heli = item(at, depth, a, dir, frameOf(m, a));
            heli.tint = kSelected;
            heli.tinted = selected;
            items.push_back(std::move(heli));
            if (m.id == ringId)
                ring(at, depth + 0.01f, 65, kSelected);
            continue;
        }
        Animation* a = animation(m, m.anim);
        if (!a)
            continue;
        int frame = int(m.animTime * 1000.0f / frameMs(a));
        const int count = std::max(a->maxFrames, 1);
        // Climbing plays once and holds its end frame, backwards if climbReverse is set. Of 12
        // frames, frame 3 becomes frame 8.
        if (m.climbing) {
            frame = std::min(count - 1, frame);
            if (m.climbReverse)
                frame = count - frame - 1;
        } else if (m.reverse && m.playsLeft > 0) {
            // Here the loop goes on, so the frame is wrapped before it is mirrored: with 8 frames,
            // step 10 wraps to 2 and shows frame 5.
            frame = count - (frame % count) - 1;
        }
        if (tankPass) {
            Animation* under = nullptr;
            // A swimmer at the surface can have a second picture for the submerged part, listed as
            // "under" plus the last piece of the normal picture's path.
            if (m.inTank == 2 && !m.climbing) {
                const auto& set = t->animations[m.female && t->hasFemaleArt ? 1 : 0];
                if (auto it = set.find(waterName(m, m.anim)); it != set.end()) {
                    const size_t slash = it->second.find_last_of("/\\");
                    const std::string file = slash == std::string::npos ? it->second : it->second.substr(slash + 1);
                    // Asked before calling animation(), which would otherwise fall back to "idle"
                    // and return a wrong picture instead of null.
                    if (set.count("under" + file))
                        under = animation(m, "under" + file);
                }
            }
            if (m.climbing) {
                // A climber appears in exactly one of the two passes: above once it is more than
                // 0.05 over the water level at the gate, below until then.
                const float depth = waterDepthHook ? waterDepthHook(m.tank) : 0.0f;
                const bool high = height(m, map) > Animals::groundHeight(map, m.gateInX, m.gateInY) + depth + 0.05f;
                if (high != drawOnlyFlag)
                    continue;
            } else if (drawOnlyFlag) {
                if (!under)
                    continue;
            } else if (under) {
                a = under;
            }
        }
        WorldRenderer::Screen at = view.worldToScreen(m.x, m.y, height(m, map));
        float depth = at.depth;
        // On layer 1 the depth comes from the middle of the tile, so it stays the same while the
        // member crosses that tile. These items go to the separate walkway list if the caller gave
        // one.
        if (m.layer == 1)
            depth = view.worldToScreen(float(floorTile(m.x)) + 0.5f, float(floorTile(m.y)) + 0.5f, 0).depth + 0.62f;
        Fences::Drawable d = item(at, depth, a, screenDirection(view, m), frame);
        d.tint = kSelected;
        d.tinted = selected;
        if (m.layer == 1 && walkwayItems)
            walkwayItems->push_back(std::move(d));
        else
            items.push_back(std::move(d));
        if (m.id == ringId)
            ring(at, depth + 0.0001f, 36, {255, 255, 255, 255});
    }
    if (tankPass || ghostType < 0 || size_t(ghostType) >= types.size())
        return;
    const Type& gt = types[size_t(ghostType)];
    Animation* art = nullptr;
    // A temporary member that is not in the list; it exists so that animation() can find the
    // type's art in default colours.
    Member ghost;
    ghost.type = ghostType;
    art = gt.kind == Helicopter && gt.baseIdleArt ? gt.baseIdleArt : animation(ghost, "idle");
    if (!art)
        return;
    const WorldRenderer::Screen at = view.worldToScreen(ghostX, ghostY, Animals::groundHeight(map, ghostX, ghostY));
    int dir = int(CompassDirection::SE);
    if (gt.kind == Helicopter) {
        const double theta = double(ghostFacing) * std::numbers::pi / 4;
        dir = view.facing(float(std::sin(theta)), float(-std::cos(theta)));
    }
    Fences::Drawable d = item(at, at.depth, art, dir, -1);
    d.tinted = true;
    // Red if the placement check failed or the price is too high, green otherwise.
    d.tint = ghostResult != 0 || ghostTooDear ? std::array<uint8_t, 4>{255, 60, 60, 255}
                                              : std::array<uint8_t, 4>{0, 255, 0, 255};
    items.push_back(std::move(d));
}

// Draws one tank's members straight to the renderer, for either the part above or the part below
// the surface. The two filter fields must be set before draw() and put back after it, or the next
// normal pass would show this tank's swimmers alone.
void Staff::drawTankContents(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank,
                             bool above) {
    drawOnlyId = tank;
    drawOnlyFlag = above;
    std::vector<Fences::Drawable> list;
    draw(view, map, list, nullptr);
    drawOnlyId = -2;
    drawOnlyFlag = false;
    // Lower depths are painted first. The stable sort keeps members of equal depth in list order,
    // so they do not swap places between frames.
    std::stable_sort(list.begin(), list.end(),
                     [](const Fences::Drawable& a, const Fences::Drawable& b) { return a.depth < b.depth; });
    for (const Fences::Drawable& d : list) {
        if (!d.animation)
            continue;
        const SDL_Color tint{d.tint[0], d.tint[1], d.tint[2], d.tint[3]};
        d.animation->draw(renderer, d.x, d.y, CompassDirection(d.direction), d.tinted ? &tint : nullptr, d.frame);
    }
}

std::vector<std::string> Staff::labAnimations(int id) const {
    std::vector<std::string> out;
    const Member* m = member(id);
    const Type* t = m ? typeOf(*m) : nullptr;
    if (!t)
        return out;
    for (const auto& [name, path] : t->animations[m->female ? 1 : 0])
        out.push_back(name);
    return out;
}

// Drops the current route before starting the animation, and raises a count below 1 to a single
// play.
void Staff::labPlay(int id, const std::string& name, int times) {
    Member* m = member(id);
    if (!m)
        return;
    m->route.clear();
    m->routeIndex = 0;
    play(*m, name, std::max(times, 1));
}

} // namespace kx1
