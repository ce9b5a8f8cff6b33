// The art of the beacon checks: the recovery team's pad, a landing deck on a control building whose blue guide
// lenses glow and whose red roof beacon blinks through the nine frames of its used animation; the helicopter in
// five actions (parked, warm-up, flying, level flight and firing) with a light pod at each of its position
// markers and its beacon; and a cinema and an arcade whose used art runs chasing bulbs round their fronts.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ArtFile;

const char* const kViews[] = {"NE", "SE", "SW", "NW"};
const char* const kEightWays[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

struct Box {
    int x0, y0, x1, y1;
};

// The pad's lenses and beacon per view, from the anchor, y downwards; where the lighting looks for them.
const Box kLenses[4][4] = {{{58, -90, 62, -86}, {-9, -88, -5, -84}, {59, -54, 62, -50}, {-15, -54, -11, -50}},
                           {{11, -53, 14, -50}, {-61, -90, -57, -86}, {7, -87, 10, -83}, {-60, -53, -57, -49}},
                           {{11, -112, 15, -109}, {-61, -77, -58, -73}, {5, -79, 8, -75}, {-62, -113, -59, -109}},
                           {{57, -114, 60, -110}, {57, -76, 60, -73}, {-10, -80, -7, -76}, {-15, -113, -11, -110}}};
const Box kBeacons[4] = {{-56, -86, -50, -81}, {48, -88, 55, -81}, {50, -36, 58, -29}, {-54, -35, -48, -28}};

// The aircraft's marker pods per view: the white marker, the coloured one and the beacon.
const int kPods[4][3][2] = {{{-39, -5}, {19, -14}, {-5, -31}},
                            {{-32, -42}, {21, -1}, {4, -38}},
                            {{32, -42}, {-24, -4}, {-3, -39}},
                            {{39, -5}, {-23, -15}, {-5, -31}}};

using Paint = std::function<void(Picture&, int view, int frame)>;

// "<folder>/<name>.ani" and one graphic per direction, each of `frames` frames of w x h anchored at (ax, ay).
void animation(SampleGameBuilder& b, const std::string& archive, const std::string& folder,
               const std::vector<const char*>& directions, int w, int h, int ax, int ay, int frames, uint32_t ms,
               const Paint& paint) {
    addViewAnimation(b, archive, folder, {directions.begin(), directions.end()}, w, h, ax, ay, frames, ms,
                     kInterfacePalette, paint);
}

constexpr int kPadW = 136, kPadH = 128, kPadX = 68, kPadY = 124;

void box(Picture& p, const Box& r, int index) {
    p.rect(r.x0 + kPadX, r.y0 + kPadY, r.x1 + kPadX, r.y1 + kPadY, index);
}

// The control building under the deck, the deck with its yellow ring, the lenses lit and the beacon when on.
void pad(Picture& p, int view, bool beaconOn) {
    p.ellipse(kPadX, kPadY - 4, 60, 6, kShadow);
    p.rect(kPadX - 58, kPadY - 60, kPadX + 58, kPadY - 2, grey(12));
    p.rect(kPadX - 58, kPadY - 60, kPadX + 58, kPadY - 56, grey(18));
    for (int x = kPadX - 50; x < kPadX + 50; x += 14)
        p.rect(x, kPadY - 46, x + 8, kPadY - 30, cube(1, 1, 2));
    p.ellipse(kPadX, kPadY - 82, 66, 38, grey(16));
    p.ring(kPadX, kPadY - 82, 50, 28, 3, cube(5, 5, 0));
    p.rect(kPadX - 3, kPadY - 96, kPadX + 3, kPadY - 68, kWhite);
    for (const Box& lens : kLenses[view]) {
        box(p, {lens.x0 - 1, lens.y0 - 1, lens.x1 + 1, lens.y1 + 1}, grey(4));
        box(p, lens, cube(1, 2, 5));
    }
    const Box& b = kBeacons[view];
    box(p, {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}, grey(4));
    box(p, b, beaconOn ? cube(5, 0, 0) : cube(1, 0, 0));
}

constexpr int kHeliW = 88, kHeliH = 52, kHeliX = 44, kHeliY = 48;

// The helicopter seen from a view: body, tail and struts out to the light pods, and the rotor turning.
void helicopter(Picture& p, int view, int frame, bool flying) {
    const int cx = kHeliX, cy = kHeliY - 20;
    if (!flying)
        p.ellipse(cx, kHeliY - 2, 26, 4, kShadow);
    for (const auto& pod : kPods[view]) {
        p.line(cx, cy, pod[0] + kHeliX, pod[1] + kHeliY, grey(10), 3);
        p.rect(pod[0] + kHeliX - 2, pod[1] + kHeliY - 2, pod[0] + kHeliX + 3, pod[1] + kHeliY + 3, grey(20));
    }
    p.ellipse(cx, cy, 16, 10, cube(4, 1, 1));
    p.ellipse(cx + (view % 2 ? -6 : 6), cy - 2, 6, 5, cube(2, 4, 5));
    const int sweep = (frame % 4) * 7 - 10;
    p.line(cx - 30 + sweep, cy - 13, cx + 30 - sweep, cy - 11, grey(6), 2);
}

// A building front strung with chasing bulbs over its whole face; lit bulbs move on with each frame.
void bulbFront(Picture& p, int w, int h, int foot, int frame, bool used, int body, int trim) {
    p.ellipse(w / 2, foot - 2, w / 2 - 4, 8, kShadow);
    p.rect(6, 8, w - 6, foot - 2, body);
    p.rect(6, 8, w - 6, 14, trim);
    for (int y = 16; y < foot - 6; y += 4)
        for (int x = 8; x < w - 8; x += 4) {
            const bool lit = used && ((x / 4 + y / 4 + frame) % 2 == 0);
            p.rect(x, y, x + 2, y + 2, lit ? cube(5, 5, 4) : grey(6));
        }
    p.rect(w / 2 - 14, foot - 30, w / 2 + 14, foot - 2, grey(2));
}

std::string building(const std::string& name, const std::string& title) {
    return "; Sample building written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
           "\r\n[Member]\r\nbuilding\r\nstructures\r\n\r\n[Characteristics/Integers]\r\ncNameID = 0\r\n"
           "cPurchaseCost = 1500\r\ncFootprintX = 4\r\ncFootprintY = 4\r\ncCapacity = 10\r\n"
           "\r\n[Animations]\r\nidle = objects/" +
           name + "/idle/idle\r\nused = objects/" + name + "/used/used\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n" +
           "[1033]\r\ncName = " + title + "\r\n";
}

const char kRegistry[] = "; The night scene of the beacon checks\r\n"
                         "[building]\r\n"
                         "cinema = scenery/building/cinema.ai\r\n"
                         "dkarcade = scenery/building/dkarcade.ai\r\n";

} // namespace

void addBeaconArt(SampleGameBuilder& b) {
    const std::vector<const char*> views(std::begin(kViews), std::end(kViews));
    animation(b, "items.kxd", "objects/helibase/idle", views, kPadW, kPadH, kPadX, kPadY, 1, 110,
              [](Picture& p, int view, int) { pad(p, view, false); });
    // The beacon is on for one frame in three.
    animation(b, "items.kxd", "objects/helibase/used", views, kPadW, kPadH, kPadX, kPadY, 9, 110,
              [](Picture& p, int view, int frame) { pad(p, view, frame % 3 == 0); });

    const std::vector<const char*> eight(std::begin(kEightWays), std::end(kEightWays));
    for (const char* action : {"idle", "warmup", "fly", "level", "fire"}) {
        const bool flying = std::string(action) != "idle" && std::string(action) != "warmup";
        animation(b, "items.kxd", std::string("staff/brt/") + action, eight, kHeliW, kHeliH, kHeliX, kHeliY,
                  std::string(action) == "idle" ? 1 : 4, 100, [flying](Picture& p, int d, int frame) {
                      // N, E, S and W show the aircraft as the view after them does.
                      helicopter(p, d / 2, frame, flying);
                  });
    }

    // The team's palette, and its picture in the Hire Staff list: a pilot in the helicopter's red.
    const std::string heliPal = "staff/brt/brt.pal";
    b.addToArchive("items.kxd", heliPal, staffPalette(200, 60, 40));
    addStaffIcon(b, "brt", heliPal);

    b.addToArchive("items.kxd", "zoobeacons.cfg", kRegistry);
    const struct {
        const char* name;
        const char* title;
        int w, h, foot, body, trim;
    } fronts[] = {{"cinema", "Cinema", 260, 150, 140, cube(2, 0, 1), cube(5, 4, 0)},
                  {"dkarcade", "Arcade", 260, 150, 140, cube(0, 1, 2), cube(0, 4, 5)}};
    for (const auto& f : fronts) {
        b.addToArchive("scenery.kxd", std::string("scenery/building/") + f.name + ".ai", building(f.name, f.title));
        for (const bool used : {false, true})
            animation(b, "objects.kxd", std::string("objects/") + f.name + (used ? "/used" : "/idle"), views, f.w, f.h,
                      f.w / 2, f.foot, used ? 4 : 1, 180, [f, used](Picture& p, int, int frame) {
                          bulbFront(p, f.w, f.h, f.foot, frame, used, f.body, f.trim);
                      });
    }
}

} // namespace kx1::sample
