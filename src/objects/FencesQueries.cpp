/*
 * Turns the animals' questions into lookups on the borrowed `Fences` and copies the answers into
 * the interface's own types, so callers hold no pointers into the fence data. Edges arrive with an
 * unchecked side number, so each edge question tests it for 0 or 1 before converting. Unknown
 * exhibits and pieces give empty results.
 */
#include "objects/FencesQueries.h"

#include <algorithm>

namespace kx1 {

namespace {

// Any side but 0 becomes 1, so a bad side must be refused before this call or it would name a real
// edge.
Fences::Edge toEdge(const FenceEdge& e) {
    return {static_cast<uint8_t>(e.side == 0 ? 0 : 1), e.x, e.y};
}

} // namespace

std::optional<FenceQueries::Exhibit> FencesQueries::exhibit(int id) const {
    const Fences::Exhibit* e = fences_.exhibit(id);
    if (!e)
        return std::nullopt;
    Exhibit out{e->isTank, e->isShowTank, e->enclosed, e->provisional, e->wallTop()};
    out.waterDepth = Fences::waterDepth(*e);
    out.salt = e->salt;
    out.filled = e->filled;
    return out;
}

std::vector<std::pair<int, int>> FencesQueries::tilesOf(int exhibit) const {
    const Fences::Exhibit* e = fences_.exhibit(exhibit);
    if (!e)
        return {};
    return {e->tiles.begin(), e->tiles.end()};
}

std::vector<int> FencesQueries::exhibitIds() const {
    std::vector<int> ids;
    for (const Fences::Exhibit& e : fences_.exhibits)
        ids.push_back(e.id);
    // Sorting makes the order independent of how the exhibits are stored.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<FenceQueries::Piece> FencesQueries::at(const FenceEdge& edge) const {
    if (edge.side != 0 && edge.side != 1)
        return std::nullopt;
    const Fences::Piece* p = fences_.at(toEdge(edge));
    if (!p)
        return std::nullopt;
    // A gate is not reported as broken, whatever its life; a fence is once its life has run out.
    return Piece{p->isGate, !p->isGate && fences_.currentLife(*p) <= 0, p->tank, p->otherTank};
}

bool FencesQueries::passable(const FenceEdge& edge, bool climber, bool jumper, int bashStrength, int crushes) const {
    // An edge that cannot exist holds no fence, so nothing bars the way.
    if (edge.side != 0 && edge.side != 1)
        return true;
    return fences_.passable(toEdge(edge), climber, jumper, bashStrength, crushes);
}

bool FencesQueries::showPortal(const FenceEdge& edge, int* showTank, int* holdingTank) const {
    if (edge.side != 0 && edge.side != 1)
        return false;
    return fences_.showPortal(toEdge(edge), showTank, holdingTank);
}

bool FencesQueries::live(const FenceEdge& edge) const {
    return (edge.side == 0 || edge.side == 1) && fences_.live(toEdge(edge));
}

std::vector<FenceEdge> FencesQueries::wallsOf(int tank) const {
    std::vector<FenceEdge> out;
    for (const auto& [edge, p] : fences_.pieces)
        if (p.tank == tank || p.otherTank == tank)
            out.push_back({edge.side, edge.x, edge.y});
    return out;
}

} // namespace kx1
