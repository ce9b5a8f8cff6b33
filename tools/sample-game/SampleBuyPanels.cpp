// The buy windows of the sample game: the building window (structures and scenery) and the construction
// window (fences, paths, foliage and rocks), each with category buttons, the list of the shown category and
// the chosen entry's name and price. Our own arrangement over the plain panel picture.

#include "LytWriter.h"
#include "SampleGameParts.h"

#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

Keys box(int id, int x, int y, int w, int h, Keys more = {}) {
    Keys keys = LytWriter::box(x, y, w, h);
    keys.push_back({"id", std::to_string(id)});
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

Keys font() {
    Keys keys = LytWriter::colour("forecolor", 255, 240, 200);
    keys.insert(keys.end(), {{"font", "14002"}, {"fontsize", "14003"}});
    return keys;
}

struct Ids {
    int panel;
    int caption, region, name, cost, left, right;
};

// A window of the panel picture's size with one category button per (id, category), a list, the caption,
// name and cost texts and the turn buttons.
LytWriter buyWindow(const Ids& ids, const std::vector<std::pair<int, const char*>>& categories) {
    LytWriter lyt;
    lyt.layoutInfo(
        {{"id", std::to_string(ids.panel)}, {"layer", "1"}, {"x", "8"}, {"y", "200"}, {"dx", "240"}, {"dy", "300"}});
    lyt.element("back", "UIImage", {{"normal", "ui/gamescrn/panel.bmp"}, {"x", "0"}, {"y", "0"}});
    std::vector<int> buttons;
    int x = 8;
    for (const auto& [id, category] : categories) {
        lyt.element(
            category, "UIButton",
            box(id, x, 8, 52, 24, {{"animation", "ui/sample/okbutton"}, {"stringdata", category}, {"state", "2048"}}));
        buttons.push_back(id);
        x += 56;
    }
    lyt.element("caption", "UIText", box(ids.caption, 8, 40, 224, 20), font())
        .element("list", "UIScrollingRegion", box(ids.region, 8, 64, 224, 150))
        .element("name", "UIText", box(ids.name, 8, 224, 150, 20), font())
        .element("cost", "UIText", box(ids.cost, 164, 224, 68, 20), font())
        .element("left", "UIButton", box(ids.left, 8, 256, 64, 24, {{"animation", "ui/sample/okbutton"}}))
        .element("right", "UIButton", box(ids.right, 80, 256, 64, 24, {{"animation", "ui/sample/okbutton"}}))
        .radioSet("categories", buttons);
    return lyt;
}

} // namespace

void addBuyPanels(SampleGameBuilder& b) {
    b.addToArchive(
        "ui.kxd", "ui/buildngs.lyt",
        buyWindow({4, 3061, 3040, 3058, 3016, 3054, 3055}, {{3001, "structures"}, {3002, "scenery"}}).text());
    LytWriter construct = buyWindow({8, 3261, 3250, 3263, 3207, 3258, 3259},
                                    {{3201, "fence"}, {3202, "paths"}, {3203, "foliage"}, {3204, "rocks"}});
    construct.element("tool", "UIButton", box(3240, 152, 256, 64, 24, {{"animation", "ui/sample/okbutton"}}));
    b.addToArchive("ui.kxd", "ui/constrct.lyt", construct.text());
}

} // namespace sample

} // namespace kx1
