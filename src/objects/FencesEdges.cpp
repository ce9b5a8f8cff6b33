// Single fence pieces: lookups, the fit test, laying, retyping and removing, prices, life, gates and the tests of
// tiles against the zoo wall.
#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "render/SoundManager.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// A null tile gives false, so false alone does not prove dry land; outsideZoo and tileAccess test
// for a missing tile themselves.
bool isWaterTile(const WorldMap::Tile* t) {
    return t && (t->terrain == 9 || t->terrain == 10);
}

bool holds(const Fences::Exhibit& e, int x, int y) {
    return e.tiles.count({x, y}) > 0;
}

// A wall between two tanks carries both ids, so both fields have to be compared. place fills tank
// before otherTank.
bool wallsTank(const Fences::Piece& p, int tank) {
    return p.tank == tank || p.otherTank == tank;
}

} // namespace

// Null means a bare edge. The pointer leads into pieces, so it must not be used once that piece is
// erased.
Fences::Piece* Fences::at(const Edge& edge) {
    auto it = pieces.find(edge);
    return it == pieces.end() ? nullptr : &it->second;
}

const Fences::Piece* Fences::at(const Edge& edge) const {
    auto it = pieces.find(edge);
    return it == pieces.end() ? nullptr : &it->second;
}

// A bare edge answers -1, but a standing piece may also hold a negative life, so a negative answer
// does not prove the edge is bare.
float Fences::life(const Edge& edge) const {
    const Piece* p = at(edge);
    return p ? p->life : -1.0f;
}

// A negative stored life stands for the full life of the type: with a type life of 100, a stored
// -1 reads as 100. With an invalid type the negative value comes back as it is.
float Fences::currentLife(const Piece& piece) const {
    if (piece.life >= 0 || !validType(piece.type))
        return piece.life;
    return static_cast<float>(types[static_cast<size_t>(piece.type)].life);
}

// Fills in only the tile and the facing; place sets the rest. On the far border there is no tile
// at edge.x, so the piece hangs on the one before it: with width 10, a side 0 edge at x 10, y 3
// gets tile (9, 3) and facing 2 instead of 6.
Fences::Piece Fences::pieceFor(const Edge& edge, const WorldMap& m) const {
    Piece p;
    if (edge.side == 1) {
        p.tileX = edge.x;
        p.tileY = edge.y > 0 ? edge.y - 1 : 0;
        p.facing = edge.y > 0 ? 4 : 0;
    } else {
        bool last = edge.x >= m.width;
        p.tileX = last ? edge.x - 1 : edge.x;
        p.tileY = edge.y;
        p.facing = last ? 2 : 6;
    }
    return p;
}

// Tank walls and zoo walls keep their type, and no piece can become a zoo wall or a type with
// wallArt[3] set. A piece whose own type is invalid may still be given a valid one.
bool Fences::retypable(const Piece& piece, int type) const {
    if (!validType(type) || piece.tank >= 0)
        return false;
    if (validType(piece.type) && types[static_cast<size_t>(piece.type)].zooWall)
        return false;
    const FenceType& t = types[static_cast<size_t>(type)];
    return !t.zooWall && !t.wallArt[3];
}

// The map's outer border does not count as inside. On a 10 by 10 map a side 1 edge needs x from 0
// to 9 and y from 1 to 9.
bool Fences::insideMap(const Edge& edge, const WorldMap& m) {
    const int w = m.width, h = m.height;
    return edge.side == 1 ? !(edge.x < 0 || edge.x > w - 1 || edge.y < 1 || edge.y > h - 1)
                          : !(edge.y < 0 || edge.y > h - 1 || edge.x < 1 || edge.x > w - 1);
}

// Returns 0 when a piece fits, 1 when the ground is out of reach and 2 when something blocks it.
// The type judged is previewType, not an argument, so it must be set before the call.
int Fences::fitCheck(const Edge& edge, const WorldMap& m) const {
    if (!insideMap(edge, m))
        return 1;
    // A standing piece settles the answer here; the path, tank and ground tests below are for bare
    // edges only.
    if (const Piece* p = at(edge))
        return retypable(*p, previewType) ? 0 : 2;
    if (edgeBlocked && edgeBlocked(edge))
        return 2;
    auto [nx, ny] = edge.nearTile();
    auto [fx, fy] = edge.farTile();
    // A path on just one side does not block; both tiles must carry one.
    if (ExtraFlags::nofenceonpath && m.pathAt(nx, ny) >= 0 && m.pathAt(fx, fy) >= 0)
        return 2;
    for (auto [x, y] : {std::pair{nx, ny}, std::pair{fx, fy}}) {
        int id = exhibitAt(x, y);
        const Exhibit* e = id >= 0 ? exhibit(id) : nullptr;
        if (e && e->isTank) {
            // Beside a tank only a tank wall fits, and its showFence flag must match the kind of
            // tank.
            bool wallOk = validType(previewType) && types[static_cast<size_t>(previewType)].tankWall &&
                          types[static_cast<size_t>(previewType)].showFence == e->isShowTank;
            if (!wallOk)
                return 2;
        }
    }
    // Code 1 outranks code 2, so a reserved tile is only remembered until both are seen: near
    // reserved and far outside the zoo gives 1, not 2.
    bool reserved = false;
    for (auto [x, y] : {std::pair{nx, ny}, std::pair{fx, fy}}) {
        int code = tileAccess(x, y, m, false);
        if (code == 1)
            return 1;
        reserved = reserved || code == 2;
    }
    return reserved ? 2 : 0;
}

// Lays a new piece on a bare edge or retypes the standing one. A refusal is silent, so a caller
// that needs to know must ask fitCheck first.
void Fences::place(const Edge& edge, int type, int stroke, const WorldMap& m) {
    portalCache.clear();
    // A type that is not in the list is refused: every piece must index a real type.
    if (!validType(type))
        return;
    const FenceType& t = types[static_cast<size_t>(type)];
    Piece* p = at(edge);
    if (!p) {
        if (fitCheck(edge, m) != 0)
            return;
        Piece fresh = pieceFor(edge, m);
        fresh.type = type;
        // A tank wall laid again beside a standing tank walls it at once.
        if (t.tankWall)
            for (const auto& [x, y] : {edge.nearTile(), edge.farTile()}) {
                const Exhibit* e = exhibit(exhibitAt(x, y));
                // The same tank on both sides is recorded once. With tank 4 on the near side and
                // tank 7 on the far side, tank becomes 4 and otherTank 7.
                if (!e || !e->isTank || fresh.tank == e->id)
                    continue;
                (fresh.tank < 0 ? fresh.tank : fresh.otherTank) = e->id;
            }
        fresh.id = nextPieceId++;
        fresh.stroke = stroke;
        fresh.life = static_cast<float>(t.life);
        pieces.emplace(edge, fresh);
        return;
    }
    if (!retypable(*p, type))
        return;
    // Retyping starts wear afresh and gives a new id, but position and isGate stay, so a gate
    // remains a gate.
    p->type = type;
    p->life = static_cast<float>(t.life);
    p->id = nextPieceId++;
    p->stroke = stroke;
    p->decayPeriod = 0;
    p->openFrame = 0;
    p->ageMs = 0;
}

void Fences::remove(const Edge& edge, const WorldMap& m, bool takeTankWalls) {
    portalCache.clear();
    Piece* p = at(edge);
    if (!p)
        return;
    // Both owners are read while the piece still stands, because the erasing below destroys it.
    // The gate owner is -1 when the piece was no gate.
    removedGateOwner = p->isGate ? exhibitOf(edge) : -1;
    removedPieceOwner = exhibitAt(p->tileX, p->tileY);
    const int tankId = p->tank;
    // Without its walls taken (an undo) the tank stays until the exhibits are recomputed: a wall laid again
    // first keeps it a tank.
    if (Exhibit* tank = tankId >= 0 && takeTankWalls ? exhibit(tankId) : nullptr) {
        // The tiles are stored before detachExhibit runs. The loop below may erase the piece p
        // points to, which is why the tank id was copied beforehand.
        removedTanks.push_back(tank->tiles);
        detachExhibit(*tank);
        restoreTankFloor(*tank);
        for (const Edge& e : boundary(*tank)) {
            auto it = pieces.find(e);
            // Tank walls on the boundary go if they name this tank or none; one whose tank field
            // names another tank stays.
            if (it != pieces.end() && (it->second.tank == tankId || it->second.tank == -1) &&
                validType(it->second.type) && types[static_cast<size_t>(it->second.type)].tankWall)
                pieces.erase(it);
        }
    }
    // Erasing by key does no harm if the loop above has already taken this piece.
    pieces.erase(edge);
    (void)m;
}

// Laying the same type over a piece still above its decayed life is free. With a decayed life of
// 20, a life of 21 costs nothing and 20 costs the full price.
int Fences::layCost(const Edge& edge, int type) const {
    if (!validType(type))
        return 0;
    const FenceType& t = types[static_cast<size_t>(type)];
    if (const Piece* p = at(edge); p && p->type == type && currentLife(*p) > static_cast<float>(t.decayedLife))
        return 0;
    return t.price;
}

// Only a worn piece costs anything, since moveGate also restores its life.
int Fences::gateCost(const Edge& edge) const {
    const Piece* p = at(edge);
    if (!p || !validType(p->type))
        return 0;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    return currentLife(*p) <= static_cast<float>(t.decayedLife) ? t.gatePrice : 0;
}

int Fences::refund(const Edge& edge) const {
    const Piece* p = at(edge);
    if (!p || !validType(p->type))
        return 0;
    const float life = currentLife(*p);
    if (life <= 0)
        return 0;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    const double base = p->isGate ? t.gatePrice : t.price;
    // A sound piece returns 80 percent and a worn one 40, rounded: a price of 25 gives 20 or 10. A
    // broken piece has already returned 0.
    return static_cast<int>(std::lround(base * (life <= static_cast<float>(t.decayedLife) ? 0.4 : 0.8)));
}

// An invalid type has no full life to restore, so that piece is returned unchanged.
Fences::Piece* Fences::repair(const Edge& edge) {
    Piece* p = at(edge);
    if (p && validType(p->type))
        p->life = static_cast<float>(types[static_cast<size_t>(p->type)].life);
    return p;
}

Fences::Piece* Fences::setLife(const Edge& edge, float value) {
    Piece* p = at(edge);
    if (p)
        p->life = value;
    return p;
}

// The piece stays in pieces with life 0, so the edge remains occupied and repair can restore it.
// Gates, tank walls, zoo walls and indestructible types are left alone.
void Fences::breakFence(const Edge& edge) {
    Piece* p = at(edge);
    if (!p || !validType(p->type) || p->isGate || p->tank >= 0)
        return;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    if (t.zooWall || t.indestructible)
        return;
    p->life = 0;
    SoundManager::instance().play("sounds/brokfenc", 0);
}

// The test is for exactly 0 because a negative life means full life.
bool Fences::broken(const Edge& edge) const {
    const Piece* p = at(edge);
    return p && !p->isGate && p->life == 0;
}

bool Fences::worn(const Edge& edge) const {
    const Piece* p = at(edge);
    if (!p || p->tank >= 0 || !validType(p->type))
        return false;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    // The stored life is read directly, so a negative one, meaning full, is not worn. A broken
    // fence with life 0 counts as worn too.
    return !t.indestructible && p->life >= 0 && p->life <= static_cast<float>(t.decayedLife);
}

bool Fences::live(const Edge& edge) const {
    const Piece* p = at(edge);
    if (!p || p->isGate || !validType(p->type))
        return false;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    // The current runs only while life is above the decayed life; passable applies the same limit.
    return t.electrified && currentLife(*p) > static_cast<float>(t.decayedLife);
}

// The order of the tests decides: a bare edge is open, fixed walls and gates are shut, a broken
// fence is open, and only then do the animal's abilities count.
bool Fences::passable(const Edge& edge, bool climber, bool jumper, int strength, int jumpHeight) const {
    const Piece* p = at(edge);
    if (!p)
        return true;
    if (!validType(p->type))
        return false;
    const FenceType& t = types[static_cast<size_t>(p->type)];
    if (t.zooWall || p->isGate || p->tank >= 0)
        return false;
    const float life = currentLife(*p);
    if (life <= 0)
        return true;
    // This must come before the climbing and jumping tests, so that a working electric fence stops
    // climbers and jumpers too.
    if (t.electrified && life > static_cast<float>(t.decayedLife))
        return false;
    if ((climber && t.climbable) || (jumper && t.jumpable))
        return true;
    // Each lost point of life takes decayDelta off the strength, down to 1 at least. With type
    // life 100, life 70, strength 50 and decayDelta 1, 30 are lost and 20 remain: strength 21 gets
    // through, 20 does not.
    const int lost = static_cast<int>(static_cast<float>(t.life) - life);
    const int remaining = std::max(1, t.strength - lost * t.decayDelta);
    if (strength > remaining)
        return true;
    // The first test keeps a jump height of 0 from clearing a fence whose height is 0.
    return jumpHeight > 0 && jumpHeight >= t.height;
}

bool Fences::canMoveGate(const Edge& edge) const {
    const Piece* p = at(edge);
    if (!p || p->isGate || !validType(p->type) || types[static_cast<size_t>(p->type)].zooWall)
        return false;
    auto [nx, ny] = edge.nearTile();
    auto [fx, fy] = edge.farTile();
    const int a = exhibitAt(nx, ny), b = exhibitAt(fx, fy);
    // A gate must join an exhibit to the outside, so edges with an exhibit on both sides or on
    // neither are refused.
    if ((a >= 0) == (b >= 0))
        return false;
    if (p->tank >= 0 && gateOutsideBlocked) {
        // Exactly one side is in an exhibit by now, so the tile without one is the outside that
        // must be free.
        auto [ox, oy] = a < 0 ? std::pair{nx, ny} : std::pair{fx, fy};
        if (gateOutsideBlocked(ox, oy))
            return false;
    }
    return true;
}

void Fences::moveGate(const Edge& edge) {
    if (!canMoveGate(edge))
        return;
    const int owner = exhibitOf(edge);
    // The owner's old gates are cleared before the new one is set, which keeps one gate to an
    // exhibit.
    for (auto& [e, piece] : pieces)
        if (piece.isGate && exhibitOf(e) == owner)
            piece.isGate = false;
    // Indexing cannot create an empty piece here, because canMoveGate has shown that one stands on
    // this edge.
    Piece& p = pieces[edge];
    p.isGate = true;
    if (p.life >= 0)
        p.life = static_cast<float>(types[static_cast<size_t>(p.type)].life);
}

// Gives the tile just outside the exhibit's gate. On false, x and y are left untouched; a tank
// always answers false.
bool Fences::gateTile(int id, int& x, int& y) const {
    const Exhibit* e = exhibit(id);
    if (!e || e->isTank)
        return false;
    for (const auto& [edge, p] : pieces) {
        if (!p.isGate || p.tank >= 0)
            continue;
        auto near = edge.nearTile();
        auto far = edge.farTile();
        const bool inNear = holds(*e, near.first, near.second), inFar = holds(*e, far.first, far.second);
        // A gate of this exhibit has exactly one side inside it; other gates have both or neither.
        if (inNear == inFar)
            continue;
        std::tie(x, y) = inNear ? far : near;
        return true;
    }
    return false;
}

bool Fences::byGate(const Exhibit& tank, int x, int y) const {
    for (const auto& [edge, p] : pieces) {
        if (!p.isGate || !wallsTank(p, tank.id))
            continue;
        auto near = edge.nearTile();
        // A wall may serve two tanks, so the side is chosen by this tank's own tiles.
        auto inside = holds(tank, near.first, near.second) ? near : edge.farTile();
        if (inside == std::pair{x, y})
            return true;
    }
    return false;
}

// Searches a square, not a circle: radius 1 around (5, 5) covers 4 to 6 both ways. Only tiles of
// the tank count, and each is tested on its four edges.
bool Fences::nearTankWall(const Exhibit& tank, int x, int y, int radius) const {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int tx = x + dx, ty = y + dy;
            if (!holds(tank, tx, ty))
                continue;
            for (const Edge& e : {Edge{1, tx, ty}, Edge{0, tx + 1, ty}, Edge{1, tx, ty + 1}, Edge{0, tx, ty}})
                if (const Piece* p = at(e); p && wallsTank(*p, tank.id))
                    return true;
        }
    return false;
}

// Answers 0 for sound, 1 for worn and 2 for broken. A broken piece ends the search at once, while
// a worn one is only noted in case a broken one follows. Bare edges and gates are passed over, and
// an unknown id gives 0.
int Fences::condition(int id) const {
    const Exhibit* e = exhibit(id);
    if (!e)
        return 0;
    int answer = 0;
    for (auto [x, y] : e->tiles)
        for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}}) {
            // A neighbour inside the exhibit means no outer edge between the two tiles.
            if (holds(*e, nx, ny))
                continue;
            const Piece* p = at(Edge::between(x, y, nx, ny));
            if (!p || p->isGate || !validType(p->type))
                continue;
            const FenceType& t = types[static_cast<size_t>(p->type)];
            const float life = currentLife(*p);
            if (life <= 0)
                return 2;
            if (life <= static_cast<float>(t.decayedLife) && !t.indestructible)
                answer = 1;
        }
    return answer;
}

void Fences::edgeHeights(const Edge& edge, const Piece&, const WorldMap& m, int& x0, int& y0, int& x1, int& y1,
                         int& height0, int& height1) const {
    x0 = edge.x;
    y0 = edge.y;
    x1 = edge.side == 1 ? edge.x + 1 : edge.x;
    y1 = edge.side == 1 ? edge.y : edge.y + 1;
    auto near = edge.nearTile();
    auto far = edge.farTile();
    // Takes the higher of the corners that meet at a grid point, or 0 when no tile touches it. The
    // first height is taken as it is, so a negative one is not raised to 0.
    auto heightAt = [&](int gx, int gy) {
        bool any = false;
        int best = 0;
        for (auto [tx, ty] : {near, far}) {
            const WorldMap::Tile* t = m.tile(tx, ty);
            const int dx = gx - tx, dy = gy - ty;
            if (!t || dx < 0 || dx > 1 || dy < 0 || dy > 1)
                continue;
            // Corners run round the tile: point (5, 4) seen from tile (4, 4) has dx 1 and dy 0, so
            // corner 1 is read.
            static const int corner[2][2] = {{0, 3}, {1, 2}}; // [dx][dy]
            const int h = t->corner[static_cast<size_t>(corner[dx][dy])];
            best = any ? std::max(best, h) : h;
            any = true;
        }
        return best;
    };
    height0 = heightAt(x0, y0);
    height1 = heightAt(x1, y1);
}

// One land tile outside is enough for true; missing tiles and water are ignored.
bool Fences::outsideZoo(const Edge& edge, const WorldMap& m) const {
    for (auto [x, y] : {edge.nearTile(), edge.farTile()}) {
        const WorldMap::Tile* t = m.tile(x, y);
        if (!t || isWaterTile(t))
            continue;
        if (!onGrid(x, y))
            return true;
        if (allInside)
            continue;
        // A grid of the wrong size counts as outside, and testing the size first keeps the index
        // within bounds.
        if (insideGrid.size() != static_cast<size_t>(width) * static_cast<size_t>(height) ||
            insideGrid[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 1)
            return true;
    }
    return false;
}

// Returns 0 for usable ground, 1 for ground out of reach and 2 for reserved ground. Reserved is
// tested before inside, so a reserved tile gives 2 whatever insideGrid says.
int Fences::tileAccess(int x, int y, const WorldMap& m, bool waterOk) const {
    const WorldMap::Tile* t = m.tile(x, y);
    if (x < 0 || y < 0 || !t || (!waterOk && isWaterTile(t)))
        return 1;
    if (!onGrid(x, y))
        return 1;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (reservedGrid.size() == cells && reservedGrid[at] == 1)
        return 2;
    // Even with allInside set, the grid must have the right size before a tile is usable.
    if (insideGrid.size() == cells && (allInside || insideGrid[at] == 1))
        return 0;
    return 1;
}

} // namespace kx1
