// The buy windows of the sample game: adopting animals (with their shelters and toys), buildings and
// scenery, and construction (fences, paths, foliage, rocks). Each has captioned category buttons, the list
// of the shown category as a grid of pictures in cells, and the chosen entry's name and price with the
// controls that fit its category. Our own arrangement over the pictures of the theme.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using Keys = testkit::LytWriter::Keys;

constexpr int kW = 280;
constexpr int kListTop = 88;
constexpr int kListH = 3 * kCellSize;
constexpr int kDetailsTop = kListTop + kListH + 10;

struct Category {
    int button;
    const char* stringData;
    std::u16string caption, tip;
};

struct Ids {
    int panel;
    std::u16string title;
    int caption, region, emptyNote, name, cost, left, right;
    int grid = 0; // the id of the list's well, 0 for none
};

// A buy window of the height given: the category buttons, the shown category's caption, the grid of the
// list in its well (with the note for an empty list), the chosen entry's name and price, and the turn
// buttons at the right.
Layout buyWindow(const Ids& ids, int h, const std::vector<Category>& categories,
                 const std::vector<int>& moreTabs = {}) {
    Layout w = Layout::window(ids.panel, overDockLeft(h), kW, h, ids.title);
    std::vector<int> buttons;
    const int n = static_cast<int>(categories.size());
    const int bw = (kW - 24 - 4 * (n - 1)) / n;
    int x = 12;
    for (const Category& c : categories) {
        // The caption of the shown category is the text of the button's help id. The first category shows
        // when the window first opens.
        const bool first = buttons.empty();
        w.button(c.button, x, 34, bw, 24, c.caption, c.tip,
                 {{"stringdata", c.stringData}, {"state", first ? "4104" : "4096"}});
        say(c.button, c.caption);
        buttons.push_back(c.button);
        x += bw + 4;
    }
    buttons.insert(buttons.end(), moreTabs.begin(), moreTabs.end());
    w.radio(buttons);
    w.value(ids.caption, 12, 64, kW - 24, kBold);
    w.well(10, kListTop - 2, kW - 20, kListH + 4, ids.grid ? Keys{{"id", std::to_string(ids.grid)}} : Keys{});
    w.element("list", "UIScrollingRegion",
              join(at(ids.region, 12, kListTop, kW - 24, kListH), {{"template", std::to_string(ids.region + 1)}}));
    // The cells' frame: a hidden button whose art the list takes.
    w.element(
        "listcell", "UIButton",
        {{"id", std::to_string(ids.region + 1)}, {"animation", kCellArt}, {"iconfirst", "0"}, {"x", "0"}, {"y", "0"}});
    w.label(u"Nothing of this kind is for sale yet.", 12, kListTop + kListH / 2 - 8, kW - 24, kText, "center",
            {{"id", std::to_string(ids.emptyNote)}});
    w.value(ids.name, 12, kDetailsTop, 150, kBold);
    w.value(ids.cost, kW - 112, kDetailsTop, 100, kBold, "right");
    w.icon(ids.left, kW - 72, kDetailsTop + 24, 26, 26, "turnleft", u"Turn it to the left before you place it.");
    w.icon(ids.right, kW - 40, kDetailsTop + 24, 26, 26, "turnright", u"Turn it to the right before you place it.");
    return w;
}

std::string adoptWindow() {
    const int h = kDetailsTop + 120;
    Layout w = buyWindow({3, u"Adopt Animals and Toys", 2023, 2040, 2009, 2043, 2014, 2054, 2055}, h,
                         {{2075, "animals", u"Animals", u"The animals you can adopt."},
                          {2103, "shelters", u"Shelters", u"Shelters where your animals rest out of sight."},
                          {2102, "toys", u"Toys", u"Toys that keep your animals busy."},
                          {2104, "showtoys", u"Show Toys", u"Props for the shows in your show tanks."}});
    // The content filter: opens the list of packs under the window; its caption names the choice.
    w.button(2098, kW - 100, 61, 88, 20, u"All", u"Show the animals and items of one pack only.",
             {{"action", "1"}, {"target", "152"}});
    const int y = kDetailsTop + 24;
    w.icon(2000, 12, y, 26, 26, "male", u"Adopt a male.", {{"state", "4104"}});
    w.icon(2001, 42, y, 26, 26, "female", u"Adopt a female.", {{"state", "4096"}});
    w.radio({2000, 2001});
    w.icon(2050, 80, y, 26, 26, "info", u"All about this animal.", {{"state", "2048"}});
    w.value(2082, 12, y + 34, 160, kText);
    w.label(u"Room for:", 12, y + 34, 80, kText, "", {{"id", "2090"}});
    w.value(2091, 96, y + 34, 60, kText);
    // The chosen animal's habitat, in its frame.
    w.image(2046, kW - 96, y + 32, 84, 52, {{"normal", picture("well", 84, 52)}});
    w.image(2047, kW - 94, y + 34, 80, 48);
    return w.text();
}

std::string buildingsWindow() {
    const int h = kDetailsTop + 64;
    return buyWindow({4, u"Buildings and Scenery", 3061, 3040, 3009, 3058, 3016, 3054, 3055}, h,
                     {{3001, "structures", u"Buildings", u"Food stands, shops and other buildings for your guests."},
                      {3002, "scenery", u"Scenery", u"Benches, bins and decoration."}})
        .text();
}

// The terrain section of the construction window: two tabs beside the caption, paint (the ground's textures)
// and shape (raising and levelling the ground), in the category tabs' group. While one is pressed its page
// covers the list: the section's title, the textures or the four shapes in the well, the chosen texture or
// shape with the price of a stroke, the brush size with its arrows, and the buttons that keep or undo the
// last stroke.
constexpr int kTerrainPage = 7;

void terrainTabs(Layout& w) {
    const Keys tab = {{"action", "3"}, {"target", std::to_string(kTerrainPage)}, {"state", "4096"}};
    w.button(3362, kW - 140, 61, 62, 20, u"Terrain", u"Paint the ground with a texture.", tab);
    w.button(3361, kW - 74, 61, 62, 20, u"Height", u"Raise, lower and level the ground.", tab);
    w.nested("terrain", "ui/constrct/terrain.lyt");
}

std::string terrainPage() {
    Layout p = Layout::page(kTerrainPage, 0, 0, kW, kDetailsTop + 160);
    p.value(3306, 12, 64, kW - 160, kBold);
    p.element("terrainlist", "UIScrollingRegion",
              join(at(3350, 12, kListTop, kW - 24, kListH), {{"template", "3351"}}));
    p.element("terraincell", "UIButton",
              {{"id", "3351"}, {"animation", kCellArt}, {"iconfirst", "0"}, {"x", "0"}, {"y", "0"}});
    const struct {
        int id;
        const char16_t* name;
        const char16_t* tip;
    } shapes[] = {{3315, u"Hills", u"Raise or lower the ground in a soft mound."},
                  {3316, u"Cliffs", u"Raise or lower the ground with steep sides."},
                  {3317, u"Level", u"Level the ground gently to the height you start on."},
                  {3318, u"Flatten", u"Level the ground sharply to the height you start on."}};
    std::vector<int> shapeIds;
    int x = 20;
    for (const auto& s : shapes) {
        say(s.id, s.name);
        p.button(s.id, x, kListTop + 16, 56, 24, s.name, s.tip, {{"state", shapeIds.empty() ? "4104" : "4096"}});
        shapeIds.push_back(s.id);
        x += 62;
    }
    p.radio(shapeIds);
    say(3362, u"Paint the Ground");
    say(3361, u"Shape the Ground");
    p.value(3319, 12, kDetailsTop, 150, kBold);
    p.value(3321, kW - 112, kDetailsTop, 100, kBold, "right");
    p.label(u"Brush:", 12, kDetailsTop + 30, 50, kText);
    p.icon(3314, 64, kDetailsTop + 26, 22, 22, "minus", u"A smaller brush.");
    Keys brush = at(3320, 92, kDetailsTop + 22, 30, 30);
    for (int size = 1; size <= 4; ++size)
        brush.emplace_back("animation", "ui/sample/terrain/brush" + std::to_string(size));
    p.element("brush", "UIImage", brush);
    p.icon(3310, 128, kDetailsTop + 26, 22, 22, "plus", u"A larger brush.");
    p.button(3302, 12, kDetailsTop + 64, 80, 24, u"Keep", u"Keep the ground as the last stroke left it.");
    p.button(3303, 98, kDetailsTop + 64, 80, 24, u"Undo", u"Put the ground back as it was before the last stroke.");
    return p.text();
}

std::string constructionWindow() {
    const int h = kDetailsTop + 160;
    Layout w = buyWindow({8, u"Construction", 3261, 3204, 3009, 3263, 3207, 3258, 3259, 3208}, h,
                         {{3251, "fence", u"Fences", u"Fences for your exhibits: drag along the ground."},
                          {3252, "paths", u"Paths", u"Paths for your guests: drag from tile to tile."},
                          {3056, "foliage", u"Plants", u"Trees and plants."},
                          {3256, "rocks", u"Rocks", u"Rocks and stones."}},
                         {3362, 3361});
    terrainTabs(w);
    const int y = kDetailsTop + 24;
    w.value(3299, 12, y, 200, kText);
    w.value(3284, 12, y + 20, 200, kText);
    // The note: the fence note shown while fences are listed, the walkway note while a path is raised.
    w.note(u"Drag along the ground to fence in an exhibit; close the loop to finish it.", 12, y + 40, kW - 24, 52,
           kText, {{"id", "3296"}});
    w.button(3240, 12, y + 96, 96, 24, u"Move Gate", u"Move a gate: click a gate, then its new place.",
             {{"state", "2048"}});
    w.image(3280, kW - 96, y + 32, 84, 52, {{"normal", picture("well", 84, 52)}});
    w.image(3281, kW - 94, y + 34, 80, 48);
    return w.text();
}

} // namespace

void addBuyPanels(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/adopt.lyt", adoptWindow());
    b.addToArchive(kArchive, "ui/buildngs.lyt", buildingsWindow());
    b.addToArchive(kArchive, "ui/constrct.lyt", constructionWindow());
    b.addToArchive(kArchive, "ui/constrct/terrain.lyt", terrainPage());
}

} // namespace sample

} // namespace kx1
