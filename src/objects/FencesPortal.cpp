// Show portals: the one wall piece between a show tank and its holding tank through which the show's animals
// swim, found from the shape of the shared wall; the opening and closing of portals and exhibit gates; and
// the click test on a tank's gate platform.

#include "assets/Animation.h"
#include "objects/Fences.h"
#include "render/SoundManager.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Stands for a pair of tanks without a portal. It can be cached like a real edge and matches no
// piece on the map, so the comparison in `showPortal` comes out false.
const Fences::Edge kNoPortal{0, -1, -1};

} // namespace

// The portal is the middle piece of the longest straight run of wall shared by a show tank and a
// holding tank, if that run has at least 3 pieces. The two ids are written as soon as the pair
// qualifies, even when this edge turns out not to be the portal, so they mean something only after
// a true result.
bool Fences::showPortal(const Edge& edge, int* showTank, int* holdingTank) const {
    if (!at(edge))
        return false;
    const auto [nx, ny] = edge.nearTile();
    const int a = exhibitAt(nx, ny), b = exhibitAt(edge.x, edge.y);
    const Exhibit* ea = a >= 0 ? exhibit(a) : nullptr;
    const Exhibit* eb = b >= 0 ? exhibit(b) : nullptr;
    // Exactly one of the two tanks must be a show tank.
    if (!ea || !eb || a == b || !ea->isTank || !eb->isTank || ea->isShowTank == eb->isShowTank)
        return false;
    if (!ea->filled || !eb->filled || waterDepth(*ea) / 2 <= 0 || waterDepth(*eb) / 2 <= 0)
        return false;
    // Wall tops must be level, with a small allowance for float rounding.
    if (std::fabs(ea->wallTop() - eb->wallTop()) > 0.01f)
        return false;
    const Exhibit& show = ea->isShowTank ? *ea : *eb;
    const Exhibit& holding = ea->isShowTank ? *eb : *ea;
    if (showTank)
        *showTank = show.id;
    if (holdingTank)
        *holdingTank = holding.id;

    // The key puts the show tank first, so either side of the wall finds the same entry. An entry
    // is not worked out again here, so it holds only as long as the shared wall and both tanks
    // stay as they were.
    const std::pair<int, int> pair{show.id, holding.id};
    if (portalCacheOn()) {
        auto cached = portalCache.find(pair);
        if (cached != portalCache.end())
            return cached->second == edge;
    }

    // Ownership is read from the tiles on both sides, in either order, not from the ids stored on
    // the piece.
    auto joins = [&](const Edge& e) {
        if (!at(e))
            return false;
        const auto [x, y] = e.nearTile();
        const int p = exhibitAt(x, y), q = exhibitAt(e.x, e.y);
        return (p == show.id && q == holding.id) || (p == holding.id && q == show.id);
    };
    Edge best = kNoPortal;
    int bestLength = 0;
    for (const auto& [e, piece] : pieces) {
        if (!joins(e))
            continue;
        // A run is followed only from its first piece, so it is walked once. Side 0 pieces line up
        // along y and side 1 pieces along x; a corner ends the run.
        const Edge before = e.side == 0 ? Edge{0, e.x, e.y - 1} : Edge{1, e.x - 1, e.y};
        if (joins(before))
            continue;
        std::vector<Edge> run{e};
        for (;;) {
            const Edge& last = run.back();
            const Edge next = last.side == 0 ? Edge{0, last.x, last.y + 1} : Edge{1, last.x + 1, last.y};
            if (!joins(next))
                break;
            run.push_back(next);
        }
        // The strict comparison keeps the first of several equally long runs. The middle is size /
        // 2: index 2 for a run of 5 and also for a run of 4.
        if (int(run.size()) > bestLength) {
            bestLength = int(run.size());
            best = bestLength >= 3 ? run[run.size() / 2] : kNoPortal;
        }
    }
    if (bestLength < 3)
        best = kNoPortal;
    if (portalCacheOn())
        portalCache[pair] = best;
    return best == edge;
}

// The piece's own type is preferred. Failing that, the first show fence with portal art among the
// show tank's walls lends its look, so a portal can be drawn although its own piece has none. Null
// means no portal or no such art.
const FenceType* Fences::portalType(const Edge& edge) const {
    int show = -1, holding = -1;
    if (!showPortal(edge, &show, &holding))
        return nullptr;
    const Piece* piece = at(edge);
    if (piece && validType(piece->type) && types[size_t(piece->type)].portalArt)
        return &types[size_t(piece->type)];
    for (const auto& [e, p] : pieces) {
        if ((p.tank != show && p.otherTank != show) || !validType(p.type))
            continue;
        const FenceType& t = types[size_t(p.type)];
        if (t.showFence && t.portalArt)
            return &t;
    }
    return nullptr;
}

void Fences::updatePortals(float dt, const std::function<bool(const Edge&)>& wantsOpen) {
    if (!(dt > 0))
        return;
    // A show portal joins an enclosed show tank and an enclosed holding tank: without both, no piece is one.
    bool showTank = false, holdingTank = false;
    for (const Exhibit& e : exhibits)
        if (e.enclosed && e.isTank)
            (e.isShowTank ? showTank : holdingTank) = true;
    const bool portals = showTank && holdingTank;
    for (auto& [edge, piece] : pieces) {
        const FenceType* pt = portals ? portalType(edge) : nullptr;
        const FenceType* own = validType(piece.type) ? &types[size_t(piece.type)] : nullptr;
        const bool wallsTank = piece.tank >= 0 || piece.otherTank >= 0;
        // Without a portal only a gate away from tanks may move. Pieces in tank walls are put back
        // to frame 0, which also shuts one that was a portal until its walls or water changed.
        if (!pt) {
            if (!piece.isGate) {
                if (wallsTank)
                    piece.openFrame = 0;
                continue;
            }
            if (wallsTank) {
                piece.openFrame = 0;
                continue;
            }
        }
        // An empty callback keeps every door shut.
        const bool open = wantsOpen && wantsOpen(edge);
        Animation* art = pt ? pt->portalArt : own ? own->gateArt[0] : nullptr;
        if (!art) {
            piece.openFrame = 0;
            continue;
        }
        const float last = float(std::max(art->maxFrames - 1, 0));
        // Frames per second from milliseconds per frame: a frameTime of 100 gives 10. A zero time
        // is taken as 1 to avoid dividing by it.
        const float speed = 1000.0f / float(std::max<uint32_t>(art->frameTime, 1));
        // The art can differ from the last step's, so the frame is brought into its range before
        // the end tests below rely on it.
        piece.openFrame = std::clamp(piece.openFrame, 0.0f, last);
        // Sounds start only as the door leaves an end position. A door that turns back halfway
        // makes none.
        if (pt) {
            if (open && piece.openFrame <= 0 && !pt->portalOpenSound.empty())
                playPortalSound(pt->portalOpenSound, pt->portalOpenAtten);
            else if (!open && piece.openFrame >= last && !pt->portalCloseSound.empty())
                playPortalSound(pt->portalCloseSound, pt->portalCloseAtten);
        }
        piece.openFrame =
            open ? std::min(piece.openFrame + speed * dt, last) : std::max(piece.openFrame - speed * dt, 0.0f);
    }
}

// A callback, when set, takes the place of the sound manager.
void Fences::playPortalSound(const std::string& name, int attenuation) {
    if (portalSound)
        portalSound(name, attenuation);
    else
        SoundManager::instance().play(name, attenuation);
}

// Tests each tank gate's platform art first, then a plain box around its anchor. The first gate in
// map order that matches wins, not the nearest to the viewer.
int Fences::tankGateAt(float screenX, float screenY, const WorldRenderer& view, const WorldMap& m) const {
    for (const auto& [edge, piece] : pieces) {
        if (!piece.isGate || !validType(piece.type))
            continue;
        const Exhibit* tank = piece.tank >= 0 ? exhibit(piece.tank) : nullptr;
        Animation* platform = types[size_t(piece.type)].platformArt;
        if (!tank || !platform)
            continue;
        // The middle of the edge: side 1 runs along x and side 0 along y.
        const float mx = edge.side == 1 ? float(edge.x) + 0.5f : float(edge.x);
        const float my = edge.side == 1 ? float(edge.y) : float(edge.y) + 0.5f;
        const WorldRenderer::Screen anchor = view.worldToScreen(mx, my, tank->wallTop());
        WallSide side;
        if (tankWallSide(*tank, edge, m, view, side)) {
            const int facing = view.facing(float(side.outwardX), float(side.outwardY));
            if (platform->hitTest(screenX, screenY, anchor.x, anchor.y, CompassDirection(facing)))
                return tank->id;
        }
        // The box also serves when the art is missed or the wall's side cannot be found: 16 pixels
        // to either side, 34 above the anchor and 6 below.
        if (std::fabs(screenX - anchor.x) <= 16 && screenY >= anchor.y - 34 && screenY <= anchor.y + 6)
            return tank->id;
    }
    return -1;
}

} // namespace kx1
