// Animal bodies: their extents, the overlap ratio of two animals, levels, the clearance from other animals
// and tank walls, the step that moves an idle animal off another one, the walk to a free spot beside a point
// and the debug text that lists it all.

#include "animals/Animals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kx1 {

namespace {

// Egg is tested before baby, so a member flagged as both gets 0.3 rather than 0.6.
float bodyScale(const Animals::Member& m) {
    return m.egg ? 0.3f : m.baby ? 0.6f : 1.0f;
}

float length(float x, float y) {
    return std::hypot(x, y);
}

// snprintf never writes past the 64 bytes and always terminates, so an overlong number is cut
// short instead of overrunning the buffer.
std::string fixed3(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

} // namespace

// Gives half sizes, not full ones: x is across the facing, y along it and z vertical. A footprint
// of 2 gives 0.5 for an adult and 0.3 for a baby. The 0.22 floor applies before the scale, so a
// missing type or zero footprint still leaves a baby 0.132.
Animals::Extent Animals::bodyExtent(const Member& m) {
    Extent e;
    const Type* type = typeOf(m);
    float s = bodyScale(m);
    float fx = type ? static_cast<float>(type->cfootprintx) : 0.0f;
    float fy = type ? static_cast<float>(type->cfootprinty) : 0.0f;
    e.x = std::max(fx * 0.25f, 0.22f) * s;
    e.y = std::max(fy * 0.25f, 0.22f) * s;
    float f = 0;
    // The height comes from the SE frame at 64 pixels to one unit, so a frame 64 pixels high ends
    // as e.z = 0.5. The body scale isn't applied to it.
    if (Animation* art = animation(m, m.animation, true)) {
        int w = 0, h = 0;
        art->frameSize(CompassDirection::SE, &w, &h);
        f = static_cast<float>(h) / 64.0f;
    }
    // Catches missing art as well as frames of 3 pixels or fewer (3 / 64 = 0.047). The height is
    // then guessed from the wider horizontal extent, which already carries the scale.
    if (f <= 0.05f)
        f = std::max(e.x, e.y) * 1.8f;
    e.z = std::max(f, 0.34f) * 0.5f;
    return e;
}

float Animals::bodyRadius(const Member& m) {
    Extent e = bodyExtent(m);
    return std::max(e.x, e.y);
}

// The height counts only over a tank; elsewhere the animal stands on the ground whatever height is
// passed. Without a world map the ground is taken as 0.
float Animals::levelAt(const Member&, float x, float y, float height) const {
    float ground = worldMap ? groundHeight(*worldMap, x, y) : 0.0f;
    bool inTank = tankAt && tankAt(x, y) >= 0;
    return ground + (inTank ? height : 0.0f);
}

// Returns a ratio, not a distance: 1 is touching, below 1 the bodies intersect. The largest of the
// three axis ratios wins, because a gap on one axis is enough to separate the two. Position and
// level are parameters, so a spot can be tested before the animal stands there. Two bodies with y
// extents of 0.5, one unit apart along a shared facing, give 1.0 / (0.5 + 0.5) = 1.
float Animals::overlap(const Member& a, float x, float y, float la, const Member& b, float bx, float by, float lb) {
    Extent ea = bodyExtent(a), eb = bodyExtent(b);
    float dx = x - bx, dy = y - by;
    float t = length(dx, dy);
    float faLen = length(a.facingX, a.facingY), fbLen = length(b.facingX, b.facingY);
    // These defaults hold for an animal without a usable facing: its whole distance counts as
    // across, and the division by a near-zero length is avoided.
    float alongA = 0, alongB = 0, acrossA = t, acrossB = t;
    if (faLen >= 0.001f) {
        float ux = a.facingX / faLen, uy = a.facingY / faLen;
        alongA = std::fabs(ux * dx + uy * dy);
        acrossA = std::fabs(ux * dy - uy * dx);
    }
    if (fbLen >= 0.001f) {
        float ux = b.facingX / fbLen, uy = b.facingY / fbLen;
        alongB = std::fabs(ux * dx + uy * dy);
        acrossB = std::fabs(ux * dy - uy * dx);
    }
    float along = std::max(alongA, alongB) / std::max(ea.y + eb.y, 0.001f);
    float across = std::max(acrossA, acrossB) / std::max(ea.x + eb.x, 0.001f);
    // Both sides carry the factor 0.25, so this is the level difference over the summed z extents.
    // Extents of 0.5 each and levels 2 apart give 2, which clears animals swimming above one
    // another.
    float vertical = std::fabs(la - lb) * 0.25f / std::max((ea.z + eb.z) * 0.25f, 0.001f);
    return std::max({along, across, vertical});
}

// Not symmetric: held, crated, inside, eaten and caught are checked for b only, so a caller that
// needs them for a must test a itself. A hunter and the prey it has caught are excluded in both
// directions, since they are meant to touch.
bool Animals::canMeet(const Member& a, const Member& b) const {
    if (&a == &b || b.id == a.id || b.id == held || b.crated || b.inside || b.eatenGuest >= 0 || b.caughtBy >= 0 ||
        !typeOf(b) || a.caughtPrey == b.id || b.caughtPrey == a.id)
        return false;
    // An escaped animal can meet one from any exhibit. The showTank test needs the >= 0 guard, or
    // two animals in no show tank would match on their negative value.
    return a.escaped || b.escaped || a.exhibit == b.exhibit || (a.showTank >= 0 && a.showTank == b.showTank);
}

// Smallest overlap ratio against the others at their present positions, as if a stood at x, y with
// its current height. The result is 1000 when there is nobody to meet.
float Animals::clearance(const Member& a, float x, float y) {
    float la = levelAt(a, x, y, a.height);
    float best = 1000.0f;
    for (const Member& b : members)
        if (canMeet(a, b))
            best = std::min(best, overlap(a, x, y, la, b, b.x, b.y, levelAt(b, b.x, b.y, b.height)));
    return best;
}

// Unlike clearance(), this is a distance: the gap between the body's circle and the nearest tank
// wall, negative when the circle reaches past it. Points outside a tank give 1000.
float Animals::wallClearance(const Member& m, float x, float y, const FenceQueries& fences, bool portalsOpen) const {
    if (!tankAt)
        return 1000.0f;
    int tank = tankAt(x, y);
    if (tank < 0)
        return 1000.0f;
    const Type* type = typeOf(m);
    float s = bodyScale(m);
    float fx = type ? static_cast<float>(type->cfootprintx) : 0.0f;
    float fy = type ? static_cast<float>(type->cfootprinty) : 0.0f;
    // The circle covers the footprint's half diagonal plus a margin of 0.12. An adult with a 2 by
    // 2 footprint gets 2.828 * 0.25 + 0.12 = 0.827.
    float r = std::max(std::hypot(fx, fy) * 0.25f * s, 0.25f) + 0.12f;
    bool amphibious = type && type->cunderwater && type->cswims && !type->conlyunderwater;
    float best = 1000.0f;
    (void)portalsOpen; // show portals are not known to the fence answers: no wall is skipped as an open door
    for (const FenceEdge& edge : fences.wallsOf(tank)) {
        float ex = static_cast<float>(edge.x), ey = static_cast<float>(edge.y);
        float px, py;
        // Side 0 is an edge running along y at x = ex; other sides run along x at y = ey. The
        // clamp picks the edge's nearest point. Edges skipped as too far could only have given a
        // positive gap, so skipping them never hides a collision.
        if (edge.side == 0) {
            if (std::fabs(x - ex) > r + 0.5f || y < ey - r || y > ey + 1 + r)
                continue;
            px = ex;
            py = std::clamp(y, ey, ey + 1);
        } else {
            if (std::fabs(y - ey) > r + 0.5f || x < ex - r || x > ex + 1 + r)
                continue;
            px = std::clamp(x, ex, ex + 1);
            py = ey;
        }
        // For animals that both swim and walk on land, an edge that landJoin accepts doesn't count
        // as a wall, so they can come close to it and cross.
        if (amphibious && worldMap) {
            int t = -1, land = -1;
            if (landJoin(fences, edge, *worldMap, t, land))
                continue;
        }
        best = std::min(best, std::hypot(x - px, y - py) - r);
    }
    return best;
}

// Tests other animals only; terrain and fences are left to the caller. With goals set, the end of
// each unfinished route counts as occupied too, at that animal's target height, so two animals
// don't choose the same destination.
bool Animals::spotFree(const Member& m, float x, float y, float height, bool goals) {
    float la = levelAt(m, x, y, height);
    for (const Member& b : members) {
        if (!canMeet(m, b))
            continue;
        if (overlap(m, x, y, la, b, b.x, b.y, levelAt(b, b.x, b.y, b.height)) < 1)
            return false;
        if (goals && b.routeIndex < b.route.size()) {
            const Pathfinder::Point& goal = b.route.back();
            if (overlap(m, x, y, la, b, goal.x, goal.y, levelAt(b, goal.x, goal.y, b.targetHeight)) < 1)
                return false;
        }
    }
    return true;
}

void Animals::walkStep(Member& m, float dt, const WorldMap& map, const FenceQueries& fences) {
    if (m.routeIndex < m.route.size() || m.showTank >= 0 || m.sleeping || m.egg || m.dying || m.inside ||
        m.tranquilised || m.building >= 0)
        return;
    // The countdown runs only while the animal is idle, because the return above comes first.
    // After it expires, the costly search over all members happens at most once per 0.5 of dt
    // time.
    m.awarenessWait -= dt;
    if (m.awarenessWait > 0)
        return;
    m.awarenessWait = 0.5f;
    if (clearance(m, m.x, m.y) >= 1)
        return;
    const Type* type = typeOf(m);
    if (!type)
        return;
    // Kept so that a search without success can put the animation and speed back; a successful
    // walk leaves the new values in place.
    std::string savedAnimation = m.moveAnimation;
    float savedSpeed = m.moveSpeed;
    m.moveAnimation = "walk";
    Extent e = bodyExtent(m);
    // Each id turns the first direction by about 137.5 degrees, so neighbouring ids that overlap
    // don't both try the same direction first.
    float start = static_cast<float>(m.id) * 2.3999631f;
    // Smaller rings come first, which keeps the sidestep short. With a largest extent of 0.5 the
    // radii are 1, 2 and 3.
    for (int k = 1; k <= 3; ++k) {
        float radius = (std::max(e.x, e.y) + 0.5f) * static_cast<float>(k);
        int best = -1;
        float bestDistance = 0, bestX = 0, bestY = 0;
        for (int i = 0; i < 16; ++i) {
            float angle = start + static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 16.0f;
            float px = m.x + std::cos(angle) * radius, py = m.y + std::sin(angle) * radius;
            // floor, not a plain cast, so that -0.3 falls in tile -1 instead of tile 0.
            int tx = static_cast<int>(std::floor(px)), ty = static_cast<int>(std::floor(py));
            if (!staysIn(tx, ty, *type, m.exhibit, map, fences) || wallClearance(m, px, py, fences, false) < -0.001f ||
                clearance(m, px, py) < 1)
                continue;
            float distance = std::hypot(px - m.x, py - m.y);
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
                bestX = px;
                bestY = py;
            }
        }
        // Only one point per ring is handed to walkTo; if it refuses, the next ring is tried. On
        // success the plan and food pile are dropped, as they belonged to the old position.
        if (best >= 0 && walkTo(m, bestX, bestY, map, fences)) {
            m.moveSpeed = std::max(type->fastSpeed, 0.3f);
            m.plan.clear();
            m.foodPile = -1;
            return;
        }
    }
    m.moveAnimation = savedAnimation;
    m.moveSpeed = savedSpeed;
    m.targetHeight = m.height;
}

bool Animals::walkNear(Member& m, float x, float y, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    if (!type)
        return false;
    float e = bodyRadius(m) + 0.25f;
    float here = std::hypot(m.x - x, m.y - y);
    // An animal already well placed stays put by walking to its own position. With a body radius
    // of 0.5, e is 0.75 and the accepted distance is 0.2 to 1.6.
    if (here >= 0.2f && here <= e + 0.85f && spotFree(m, m.x, m.y, m.targetHeight, true))
        return walkTo(m, m.x, m.y, map, fences);
    struct Candidate {
        float score, x, y;
    };
    std::vector<Candidate> candidates;
    // The angle from the target towards the animal, so the first candidate on each ring lies on
    // its near side.
    float a0 = std::atan2(m.y - y, m.x - x);
    for (int k = 0; k < 2; ++k) {
        float radius = e + 0.8f * static_cast<float>(k);
        for (int i = 0; i < 16; ++i) {
            float angle = a0 + static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 16.0f;
            float px = x + std::cos(angle) * radius, py = y + std::sin(angle) * radius;
            int tx = static_cast<int>(std::floor(px)), ty = static_cast<int>(std::floor(py));
            if (!staysIn(tx, ty, *type, m.exhibit, map, fences) || !spotFree(m, px, py, m.targetHeight, true))
                continue;
            // The score is the straight distance to walk, plus 0.25 on the outer ring so that the
            // inner one wins when distances are close.
            candidates.push_back({std::hypot(px - m.x, py - m.y) + 0.25f * static_cast<float>(k), px, py});
        }
    }
    // The stable sort keeps equal scores in the order found: inner ring first, then starting from
    // the near side.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    for (const Candidate& c : candidates)
        if (walkTo(m, c.x, c.y, map, fences))
            return true;
    return false;
}

std::string Animals::awarenessText() {
    std::string out;
    for (const Member& m : members) {
        if (m.crated || m.inside || m.id == held)
            continue;
        const Type* type = typeOf(m);
        Extent e = bodyExtent(m);
        float c = 999.0f;
        for (const Member& b : members)
            if (canMeet(m, b))
                c = std::min(c, overlap(m, m.x, m.y, levelAt(m, m.x, m.y, m.height), b, b.x, b.y,
                                        levelAt(b, b.x, b.y, b.height)));
        out += "Animal " + std::to_string(m.id) + " " + (type ? type->file : std::string()) + " x=" + fixed3(m.x) +
               " y=" + fixed3(m.y) + " z=" + fixed3(m.height) + " radius=" + fixed3(std::max(e.x, e.y)) +
               " vsize=" + fixed3(e.x) + "," + fixed3(e.y) + "," + fixed3(e.z) + " face=" + fixed3(m.facingX) + "," +
               fixed3(m.facingY) + " clearance=" + fixed3(c) + " waiting=" + fixed3(m.awarenessWait);
        if (fenceQueries)
            out += " wall=" + fixed3(wallClearance(m, m.x, m.y, *fenceQueries, false));
        if (m.routeIndex < m.route.size())
            out += " goal=" + fixed3(m.route.back().x) + "," + fixed3(m.route.back().y);
        out += " doing=" + m.animation + " hunger=" + fixed3(m.hunger) + " foodItem=" + std::to_string(m.foodPile);
        PileInfo pile;
        if (m.foodPile >= 0 && findPile(m.foodPile, pile))
            out += " foodAt=" + fixed3(pile.x) + "," + fixed3(pile.y) + " units=" + fixed3(pile.amount);
        if (type) {
            // Babies use table 2, females 1, others 0, with table 0 as fallback. The lookups use
            // find, so printing this text neither adds entries nor loads art.
            const auto& own = type->animations[m.baby ? 2 : m.female ? 1 : 0];
            const std::string* path = nullptr;
            if (auto it = own.find(m.animation); it != own.end())
                path = &it->second;
            else if (auto jt = type->animations[0].find(m.animation); jt != type->animations[0].end())
                path = &jt->second;
            if (path)
                if (auto art = loadedArt.find(*path); art != loadedArt.end() && art->second)
                    out += " render=" + *path;
        }
        out += "\n";
    }
    int pairs = 0;
    for (size_t i = 0; i < members.size(); ++i)
        for (size_t j = 0; j < members.size(); ++j) {
            const Member& a = members[i];
            const Member& b = members[j];
            // Requiring a.id < b.id counts each pair once, whatever order the list is in. The
            // tests on a are needed because canMeet checks those states for b only.
            if (a.id >= b.id || a.crated || a.inside || a.id == held || !canMeet(a, b))
                continue;
            // The limit is 0.99 instead of 1 so that bodies just touching aren't counted because
            // of rounding.
            if (overlap(a, a.x, a.y, levelAt(a, a.x, a.y, a.height), b, b.x, b.y, levelAt(b, b.x, b.y, b.height)) <
                0.99f)
                ++pairs;
        }
    out += "Body overlaps=" + std::to_string(pairs) + " (clearance 1.0 is touching; separate tank depths count).";
    return out;
}

} // namespace kx1
