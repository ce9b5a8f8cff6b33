// What lies on the sample zoo's ground and what it sounds like: a heap of dung, a scrap of litter and the foods
// keepers put down, drawn by code, and the world loop and random sound files.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

// Indices of the interface palette's colour cube.
int cube(int r, int g, int b) {
    return 2 + r * 36 + g * 6 + b;
}

// A round heap, darker at its rim.
testkit::ArtFrame heap(int w, int h, int colour, int rim) {
    return testkit::frameFromPicture(w, h, [=](int x, int y) {
        const int dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
        const int d = dx * dx * h * h + dy * dy * w * w, r = w * w * h * h;
        return d > r ? -1 : d > r * 6 / 10 ? rim : colour;
    });
}

// The animation objects/<name>/idle/idle with one view.
void addPile(SampleGameBuilder& b, const std::string& name, const testkit::ArtFrame& frame) {
    const std::string folder = "objects/" + name + "/idle/";
    b.addToArchive("objects.kxd", folder + "idle.ani",
                   testkit::aniFile({{"objects", name, "idle"}, {"N"}, -8, 8, -8, 2}));
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = "ui/palette/color256.pal";
    f.frames = {frame};
    b.addToArchive("objects.kxd", folder + "N", graphicFile(f));
}

// The animation objects/<name>/idle/idle with one view.
void addAnimation(SampleGameBuilder& b, const std::string& folder, const testkit::ArtFrame& frame) {
    const std::string stem = folder.substr(folder.rfind('/') + 1);
    std::vector<std::string> parts;
    for (size_t start = 0; start <= folder.size();) {
        const size_t slash = std::min(folder.find('/', start), folder.size());
        parts.push_back(folder.substr(start, slash - start));
        start = slash + 1;
    }
    b.addToArchive("objects.kxd", folder + "/" + stem + ".ani", testkit::aniFile({parts, {"N"}, -8, 8, -8, 2}));
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = "ui/palette/color256.pal";
    f.frames = {frame};
    b.addToArchive("objects.kxd", folder + "/N", graphicFile(f));
}

// The foods the sample's species are fed (the standard foods of their keeper food types): an item file each,
// where the game looks for a food of that name, and a heap drawn full, half eaten and nearly gone.
void addFoods(SampleGameBuilder& b) {
    const struct {
        const char* name;
        const char* file;
        int colour, rim;
        int cost; // what a keeper pays for one feeding
    } foods[] = {{"herbchow", "scenery/other/herbchow.ai", cube(3, 4, 1), cube(2, 3, 0), 229},
                 {"graschow", "scenery/other/graschow.ai", cube(1, 4, 1), cube(0, 3, 0), 5},
                 {"fruichow", "scenery/other/fruichow.ai", cube(5, 2, 0), cube(4, 1, 0), 5},
                 {"fish", "scenery/food/fish.ai", cube(3, 3, 4), cube(2, 2, 3), 5}};
    for (const auto& food : foods) {
        b.addToArchive("items.kxd", food.file,
                       std::string("; Sample food written for the KX1-Engine test game\r\n[Global]\r\nType = food\r\n"
                                   "\r\n[Characteristics/Integers]\r\ncPurchaseCost = " +
                                   std::to_string(food.cost) +
                                   "\r\n\r\n[Animations]\r\nfull = full\r\nhalf = mid\r\nempty = small\r\n"));
        const std::string folder = std::string("food/") + food.name + "/";
        addAnimation(b, folder + "full", heap(14, 8, food.colour, food.rim));
        addAnimation(b, folder + "mid", heap(10, 6, food.colour, food.rim));
        addAnimation(b, folder + "small", heap(6, 4, food.colour, food.rim));
    }
}

} // namespace

void addPiles(SampleGameBuilder& b) {
    addFoods(b);
    addPile(b, "poo", heap(14, 8, cube(2, 1, 0), cube(1, 1, 0)));
    addPile(b, "trash", heap(10, 6, cube(5, 5, 5), cube(3, 3, 4)));
    b.addToArchive("items.kxd", "worldlp.cfg", "[worldsound]\r\nname=mainmenu\r\natten=-600\r\n");
    b.addToArchive("items.kxd", "worldsnd.cfg",
                   "[ambientlevels]\r\ngroup=happy\r\n\r\n[happy]\r\nchance=3\r\nsound=uiclick\r\nprob=1\r\n"
                   "sound=biplane\r\nprob=2\r\n");
}

} // namespace kx1::sample
