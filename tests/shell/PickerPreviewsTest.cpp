// Every entry of the sample game's two pickers, chosen with a click as a player chooses it: the picture the
// picker then shows is the entry's own, and it is a picture of the map the entry opens. Once the entry is started,
// the world's ground kinds and water, paths, fences and buildings lie where the picture shows them, within a
// tile or two of the picture's scale.

#include "GameStartGuard.h"
#include "PlayerButtons.h"
#include "PlayerSession.h"
#include "SamplePreviews.h"
#include "foundation/ResourceManager.h"
#include "shell/Pickers.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using namespace testkit::buttons;
using MarkKind = sample::PreviewMark::Kind;

constexpr int kFreeformPicture = 11501, kScenarioPicture = 50001;

// The picture the picker's image shows, made as the image makes it and read back pixel by pixel; null when it
// does not draw.
SDL_Surface* previewPicture(ResourceManager& resources, const UiImage& image) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    SDL_Texture* texture =
        resources.getGraphicPreview(renderer, image.previewName, image.paletteName, nullptr, nullptr);
    SDL_Surface* picture = nullptr;
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w <= 1024 && h <= 1024) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect at{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderPresent(renderer);
        picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitSurface(canvas, &at, picture, nullptr);
    }
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
    return picture;
}

// The tiles of a map, each marked or not.
struct MarkedTiles {
    int w, h;
    std::vector<uint8_t> marks;
    MarkedTiles(int w, int h) : w(w), h(h), marks(size_t(w) * size_t(h)) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void mark(int x, int y) {
        if (inside(x, y))
            marks[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
    bool at(int x, int y) const { return inside(x, y) && marks[size_t(y) * size_t(w) + size_t(x)]; }
    // The tiles within `reach` tiles of a marked one.
    MarkedTiles near(int reach) const {
        MarkedTiles out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y))
                    for (int dy = -reach; dy <= reach; ++dy)
                        for (int dx = -reach; dx <= reach; ++dx)
                            out.mark(x + dx, y + dy);
        return out;
    }
};

// What the picture shows and what the world holds, per class of the picture's colours: the ground's terrain types
// (water among them), then paths, fences and buildings.
constexpr int kTerrains = 18, kPath = kTerrains, kFence = kTerrains + 1, kBuilding = kTerrains + 2, kClasses = 21;

std::string previewClassName(int c) {
    static const char* const names[] = {
        "grass",    "savannah", "sand",        "dirt",       "forest floor", "brown rock", "grey rock",
        "gravel",   "snow",     "fresh water", "salt water", "deciduous",    "waterfall",  "conifer",
        "concrete", "asphalt",  "trampled",    "gunnite",    "path",         "fence",      "building"};
    return names[c];
}

// The differences between the picture and the world's map, one line each; empty when the picture shows the map.
std::string previewDifferences(SDL_Surface* picture, World& world) {
    std::ostringstream out;
    const int W = world.map.width, H = world.map.height;
    std::vector<int> classes(size_t(picture->w) * size_t(picture->h), -1); // -1: backdrop
    int unknown = 0, left = picture->w, right = -1, top = picture->h, bottom = -1;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const uint32_t argb = testkit::EngineRun::pixel(picture, x, y);
            const uint32_t colour = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
            const std::optional<sample::PreviewMark> mark = sample::mapPreviewMark(colour);
            if (!mark) {
                ++unknown;
                continue;
            }
            int c = -1;
            switch (mark->kind) {
            case MarkKind::Backdrop:
                continue;
            case MarkKind::Ground:
                c = mark->terrain == 12 ? 9 : mark->terrain;
                break;
            case MarkKind::Path:
                c = kPath;
                break;
            case MarkKind::Fence:
                c = kFence;
                break;
            case MarkKind::Building:
                c = kBuilding;
                break;
            }
            classes[size_t(y) * size_t(picture->w) + size_t(x)] = c;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (unknown * 200 > picture->w * picture->h)
        out << unknown << " of " << picture->w * picture->h << " pixels in colours that mean nothing on a map\n";
    if (right - left < 40 || bottom - top < 20)
        return out.str() + "no map in the picture\n";

    // The map as the view the world opened in shows it: u - v across, u + v down, fitted to the picture's map.
    const WorldRenderer::Point extents = world.renderer.viewExtents();
    const double halfW = double(right - left + 1) / (extents.x + extents.y);
    const double halfH = double(bottom - top + 1) / (extents.x + extents.y);
    const double originX = left + extents.y * halfW;
    const int reach = 1 + int(1.0 / halfH);

    // What the world holds.
    std::vector<MarkedTiles> truth(kClasses, MarkedTiles(W, H)), shown(kClasses, MarkedTiles(W, H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int terrain = world.map.tile(x, y)->terrain & 31;
            truth[size_t(terrain == 12 ? 9 : std::min(terrain, kTerrains - 1))].mark(x, y);
            if (world.map.pathAt(x, y) >= 0)
                truth[kPath].mark(x, y);
        }
    for (const auto& [edge, piece] : world.fences.pieces) {
        const auto [nearX, nearY] = edge.nearTile();
        truth[kFence].mark(nearX, nearY);
        truth[kFence].mark(edge.x, edge.y);
    }
    for (PlacedObjects::Object& o : world.objects.objects) {
        if (o.entityClass != "building")
            continue;
        auto [fx, fy] = world.objects.footprint(o);
        if (WorldMap::footprintTurned(o.facing))
            std::swap(fx, fy);
        const double sx = std::max(fx, 1), sy = std::max(fy, 1);
        for (int y = int(std::floor(o.y - sy / 2)); y < int(std::ceil(o.y + sy / 2)); ++y)
            for (int x = int(std::floor(o.x - sx / 2)); x < int(std::ceil(o.x + sx / 2)); ++x)
                truth[kBuilding].mark(x, y);
    }

    // Each pixel's tile, and the pixels that show a class where the world has none of it near.
    std::vector<int> pixels(kClasses, 0), stray(kClasses, 0);
    std::vector<MarkedTiles> truthNear;
    for (const MarkedTiles& t : truth)
        truthNear.push_back(t.near(reach));
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px) {
            const int c = classes[size_t(py) * size_t(picture->w) + size_t(px)];
            if (c < 0)
                continue;
            const double p = (px + 0.5 - originX) / halfW, q = (py + 0.5 - top) / halfH;
            const WorldRenderer::Point at = world.renderer.fromView(float((p + q) / 2), float((q - p) / 2));
            // A pixel over the map's edge shows the edge's tile.
            int tx = int(std::floor(at.x)), ty = int(std::floor(at.y));
            if (tx >= -reach && ty >= -reach && tx < W + reach && ty < H + reach)
                tx = std::clamp(tx, 0, W - 1), ty = std::clamp(ty, 0, H - 1);
            ++pixels[size_t(c)];
            shown[size_t(c)].mark(tx, ty);
            if (!truthNear[size_t(c)].at(tx, ty))
                ++stray[size_t(c)];
        }
    // The tiles of a class that the picture does not show near them. A tile under a building shows the building,
    // one under a path the path, not its ground.
    std::vector<int> tiles(kClasses, 0), missed(kClasses, 0);
    std::vector<MarkedTiles> shownNear;
    for (const MarkedTiles& t : shown)
        shownNear.push_back(t.near(reach));
    for (int c = 0; c < kClasses; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!truth[size_t(c)].at(x, y) || (c != kBuilding && truth[kBuilding].at(x, y)) ||
                    (c < kTerrains && truth[kPath].at(x, y)))
                    continue;
                ++tiles[size_t(c)];
                if (!shownNear[size_t(c)].at(x, y))
                    ++missed[size_t(c)];
            }
    for (int c = 0; c < kClasses; ++c) {
        if (stray[size_t(c)] * 20 > pixels[size_t(c)])
            out << previewClassName(c) << ": " << stray[size_t(c)] << " of " << pixels[size_t(c)]
                << " pixels where the map has none within " << reach << " tiles\n";
        if (missed[size_t(c)] * 20 > tiles[size_t(c)])
            out << previewClassName(c) << ": " << missed[size_t(c)] << " of " << tiles[size_t(c)]
                << " tiles of the map not shown within " << reach << " tiles\n";
    }
    return out.str();
}

std::string mapSourcesOf(const World& world) {
    std::string all;
    for (const std::string& s : world.mapSources)
        if (!s.empty())
            all += (all.empty() ? "" : ", ") + s;
    return all;
}

TEST(PickerPreviews, EveryEntryShowsThePictureOfTheMapItOpens) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::TempDir home;
    // Every scenario open, as if the ones before it were won: a locked one shows the padlock, not its map.
    const std::filesystem::path ini = home / "zoo.ini";
    testkit::writeFile(ini, "[user]\r\nartupscale=off\r\n[scenario]\r\nsamplelake=1\r\nsampleridge=1\r\nba=1\r\n"
                            "bb=1\r\nbc=1\r\n");
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", ini.string()};
    testkit::PlayerSession player(run);
    testkit::SteadyFrames steady(50);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.frame());
    ResourceManager& resources = run.engine->resources();
    std::set<std::string> pictures;

    // The entry chosen, its picture read and held to the map that the button starts.
    auto check = [&](const std::string& name, int pictureId, int startButton) {
        auto* image = dynamic_cast<UiImage*>(currentLayout->findElement(pictureId));
        ASSERT_TRUE(image && image->preview) << "no preview shown";
        // The picker's layout goes when the zoo opens: what it showed is kept.
        const std::string shown = image->previewName;
        EXPECT_TRUE(pictures.insert(shown).second) << shown << " is shown for another entry too";
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(previewPicture(resources, *image),
                                                                           SDL_FreeSurface);
        ASSERT_TRUE(picture) << shown << " does not draw";
        std::string file = shown;
        std::replace(file.begin(), file.end(), '/', '-');
        testkit::EngineRun::saveArtifact(picture.get(), "picker-preview-" + file + ".png");
        player.clickMenu(startButton);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud && gameWorld; }, 60));
        const std::string differences = previewDifferences(picture.get(), *gameWorld);
        EXPECT_TRUE(differences.empty()) << name << " shows " << shown << " and opens " << mapSourcesOf(*gameWorld)
                                         << ":\n"
                                         << differences;
        player.frames(2);
        player.leaveForTheStartScreen();
    };

    // New Zoo: every map of the list.
    player.clickMenu(kNewZoo);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
    const int maps = static_cast<int>(freeformList->rows.size());
    ASSERT_GT(maps, 0);
    for (int row = 0; row < maps; ++row) {
        if (row > 0) {
            player.clickMenu(kNewZoo);
            ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        }
        const std::string name =
            freeformList->rows[size_t(row)].text + " (" + freeformList->rows[size_t(row)].key + ")";
        SCOPED_TRACE(name);
        player.clickListRow(*freeformList, row);
        check(name, kFreeformPicture, kPlay);
        if (HasFatalFailure())
            return;
    }

    // Scenarios: every one of the list.
    player.clickMenu(kScenarios);
    ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
    const int rows = static_cast<int>(scenarioList->rows.size());
    ASSERT_GT(rows, 0);
    for (int row = 0; row < rows; ++row) {
        if (screenState != ScreenState::Scenarios) {
            player.clickMenu(kScenarios);
            ASSERT_TRUE(player.until([] { return screenState == ScreenState::Scenarios && scenarioList; }));
        }
        const ScenarioManager::Scenario& s = scenarioManager->scenarios[size_t(row)];
        const std::string name = s.name + " (" + s.file + ")";
        SCOPED_TRACE(name);
        player.clickListRow(*scenarioList, row);
        ASSERT_FALSE(s.locked) << "still locked with the scenarios before it won";
        check(name, kScenarioPicture, kStartScenario);
        if (HasFatalFailure())
            return;
    }
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
