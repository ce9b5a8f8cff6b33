/*
 * Lets the animal code ask about exhibits, walls and portals through `FenceQueries` without
 * knowing how `Fences` stores them. Lookups that need no conversion are forwarded inline, and the
 * others convert edges or results in the source file.
 */
#pragma once
// The animals' view of the fences: answers the animal code's questions from a `Fences`, which it borrows.

#include "animals/FenceQueries.h"
#include "objects/Fences.h"

namespace kx1 {

class FencesQueries : public FenceQueries {
public:
    explicit FencesQueries(const Fences& fences) : fences_(fences) {}

    int exhibitAt(int x, int y) const override { return fences_.exhibitAt(x, y); }
    std::optional<Exhibit> exhibit(int id) const override;
    std::vector<int> exhibitIds() const override;
    std::optional<Piece> at(const FenceEdge& edge) const override;
    bool insideZoo(int x, int y) const override { return fences_.insideZoo(x, y); }
    std::vector<FenceEdge> wallsOf(int tank) const override;
    std::vector<std::pair<int, int>> tilesOf(int exhibit) const override;
    bool passable(const FenceEdge& edge, bool climber, bool jumper, int bashStrength, int crushes) const override;
    bool live(const FenceEdge& edge) const override;
    bool showPortal(const FenceEdge& edge, int* showTank, int* holdingTank) const override;

private:
    // Must outlive this object. Nothing is cached here, so answers follow the fences as they
    // change.
    const Fences& fences_;
};

} // namespace kx1
