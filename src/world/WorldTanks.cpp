// The World's side of the tanks: whether a show portal or an exhibit gate should open, and what is drawn
// inside a tank's view.

#include "animals/AnimalTank.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/SpriteDatabase.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

bool World::portalWantsOpen(const Fences::Edge& edge) const {
    const float mx = edge.side == 1 ? float(edge.x) + 0.5f : float(edge.x);
    const float my = edge.side == 1 ? float(edge.y) : float(edge.y) + 0.5f;
    // A show portal opens while its show gathers or sends its performers home, for a performer of that pair of
    // tanks coming near.
    int showTank = -1, holdingTank = -1;
    if (fences.showPortal(edge, &showTank, &holdingTank)) {
        const Shows::TankShow* show = shows.tank(showTank);
        if (!show || (show->state != 1 && show->state != 3))
            return false;
        for (const Animals::Member& a : animals.members)
            if (a.showTank == showTank && a.homeTank == holdingTank && !a.performing &&
                std::hypot(a.x - mx, a.y - my) < 2.5f)
                return true;
        return false;
    }
    const int exhibit = fences.exhibitOf(edge);
    if (exhibit < 0)
        return false;
    for (const Staff::Member& m : staff.members) {
        if (m.visitExhibit != exhibit && m.inExhibit != exhibit)
            continue;
        const float d = std::hypot(m.x - mx, m.y - my);
        if (d <= 0.75f)
            return true;
        if (d > 1.1f || m.routeIndex >= m.route.size())
            continue;
        // On its way through: the next route point lies across the gate's edge, within the edge.
        const auto& next = m.route[m.routeIndex];
        const float ax = edge.side == 0 ? m.x - mx : m.y - my;
        const float bx = edge.side == 0 ? next.x - mx : next.y - my;
        if (ax * bx >= 0 || std::fabs(bx - ax) < 1e-6f)
            continue;
        const float t = ax / (ax - bx);
        const float along =
            edge.side == 0 ? m.y + (next.y - m.y) * t - float(edge.y) : m.x + (next.x - m.x) * t - float(edge.x);
        if (along >= 0 && along <= 1)
            return true;
    }
    return false;
}

void World::installTankHooks(const WorldRenderer& logical) {
    fences.tankContents = [this, &logical](SDL_Renderer* r, int tank, bool upper, float surface) {
        ProfileScope scope("tank contents");
        objects.drawTankContents(r, logical, map, tank, upper, surface,
                                 [this](const std::string& path) { return characteristics(path).csurface; });
        // The piles lie on the tank floor, under the water; the lighting draws no sun shadows of its own yet.
        if (!upper)
            piles.drawTank(r, logical, map, tank);
        drawTankContents(animals, r, logical, map, tank, upper);
        if (!upper)
            drawTankGhost(r, logical, tank, surface);
        staff.drawTankContents(r, logical, map, tank, upper);
    };
    fences.tankTrainers = [this, &logical](int tank, float depth, std::vector<Drawable>& out) {
        staff.drawPlatform(logical, map, tank, depth, out);
    };
    fences.redrawTiles = [this](SDL_Renderer* r, const std::vector<std::pair<int, int>>& tiles) {
        renderer.drawTerrainTiles(r, map, SpriteDatabase::instance(), tiles);
        if (!bulldozerOn)
            return;
        // The bulldozer's marks on redrawn tiles are painted again, so that ground redrawn over a tank's strip
        // still shows which path goes.
        auto redrawn = [&](int x, int y) {
            return std::find(tiles.begin(), tiles.end(), std::pair{x, y}) != tiles.end();
        };
        std::vector<std::pair<int, int>> marked;
        for (const auto& [x, y] : bulldozePaths)
            if (redrawn(x, y))
                marked.push_back({x, y});
        const int hx = hoveredPathX, hy = hoveredPathY;
        if (marked.empty() && !(hx >= 0 && redrawn(hx, hy)))
            return;
        std::swap(marked, bulldozePaths);
        if (!(hx >= 0 && redrawn(hx, hy)))
            hoveredPathX = hoveredPathY = -1;
        drawAreaPathMarks(r);
        std::swap(marked, bulldozePaths);
        hoveredPathX = hx;
        hoveredPathY = hy;
    };
}

} // namespace kx1
