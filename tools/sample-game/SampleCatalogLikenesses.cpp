// The standing poses of the buy list's first species (heron, fox, lizard, seal and otter), male and female in
// eight directions, so that each has a picture to place and to show in the panels. Each is drawn with a
// silhouette of its own: the heron tall on thin legs, the fox with its brush, the lizard low and long, the seal a
// grey body on its flippers, the otter long and brown.

#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

struct Likeness {
    const char* file;    // the species' definition
    const char* species; // its art folder below animals/
    int width, height;
};

const Likeness kLikenesses[] = {
    {"animals/heron/heron.ai", "heron", 32, 44},    {"animals/fox/fox.ai", "fox", 36, 26},
    {"animals/lizard/lizard.ai", "lizard", 40, 18}, {"animals/seal/seal.ai", "seal", 40, 22},
    {"animals/otter/otter.uca", "otter", 40, 20},
};

// How far the body reaches across the view in direction d: all of it seen from the side, less facing the viewer
// or away; and the side the head is on (0 facing the viewer or away).
int across(int length, int d) {
    return d % 4 == 2 ? length : d % 2 == 1 ? length * 3 / 4 : length / 2;
}
int ahead(int d) {
    return d == 0 || d == 4 ? 0 : d < 4 ? 1 : -1;
}

void paint(Picture& p, const std::string& species, int d, bool female) {
    const int cx = p.w / 2, ground = p.h - 4, head = ahead(d);
    if (species == "heron") {
        const int side = across(8, d), back = ground - 16;
        const int body = cube(2, 3, 4), beak = cube(5, 4, 0);
        p.line(cx - 1, back, cx - 1, ground, grey(10));
        p.line(cx + 2, back, cx + 2, ground, grey(10));
        p.ellipse(cx, back, side, 5, body);
        const int nx = cx + head * side;
        p.line(nx, back - 2, nx, back - (female ? 14 : 16), body, 2);
        p.ellipse(nx, back - (female ? 15 : 17), 3, 2, kWhite);
        p.line(nx + head * 2, back - (female ? 15 : 17), nx + head * 7, back - (female ? 15 : 17), beak);
    } else if (species == "fox") {
        const int side = across(11, d), back = ground - 8;
        const int fur = cube(5, 2, 0);
        p.ellipse(cx - head * (side + 4), back - 1, 5, 3, fur); // the brush behind it
        p.set(cx - head * (side + 8), back - 1, kWhite);
        p.ellipse(cx, back, side, 4, fur);
        for (int leg : {-side + 2, side - 3})
            p.rect(cx + leg, back, cx + leg + 2, ground, cube(1, 0, 0));
        const int hx = cx + head * side;
        p.ellipse(hx, back - 4, female ? 3 : 4, 3, fur);
        p.set(hx - 2, back - 8, fur), p.set(hx + 2, back - 8, fur); // ears
        p.set(hx + head * 3, back - 3, kWhite);
    } else if (species == "lizard") {
        const int side = across(14, d), back = ground - 3;
        const int scales = female ? cube(1, 4, 1) : cube(1, 5, 0);
        p.line(cx - head * side, back + 1, cx - head * (side + 6), back + 2, scales, 2); // the tail
        p.ellipse(cx, back, side, 3, scales);
        for (int leg : {-side + 3, side - 4})
            p.rect(cx + leg, back, cx + leg + 2, ground + 1, cube(0, 2, 0));
        p.ellipse(cx + head * side, back - 1, 3, 2, scales);
        p.set(cx + head * (side + 1), back - 2, kShadow);
    } else if (species == "seal") {
        const int side = across(14, d), back = ground - 5;
        const int skin = female ? grey(16) : grey(11);
        p.ellipse(cx, back, side, 5, skin);
        p.ellipse(cx - head * side, back + 3, 3, 2, grey(6)); // the rear flippers
        p.ellipse(cx + head * (side / 2), ground, 3, 1, grey(6));
        const int hx = cx + head * side;
        p.ellipse(hx, back - 5, 4, 3, skin);
        p.set(hx + head * 2, back - 6, kShadow);
    } else { // otter
        const int side = across(13, d), back = ground - 5;
        const int fur = female ? cube(3, 2, 1) : cube(2, 1, 0);
        p.line(cx - head * side, back + 1, cx - head * (side + 7), back + 3, fur, 2);
        p.ellipse(cx, back, side, 4, fur);
        for (int leg : {-side + 2, side - 3})
            p.rect(cx + leg, back, cx + leg + 2, ground, cube(1, 0, 0));
        const int hx = cx + head * side;
        p.ellipse(hx, back - 3, 3, 3, fur);
        p.set(hx + head * 2, back - 2, kWhite);
    }
}

} // namespace

std::string catalogLikeness(const std::string& file) {
    for (const Likeness& l : kLikenesses)
        if (file == l.file) {
            const std::string folder = std::string("animals/") + l.species;
            return "\r\n[m]\r\nanimPath = " + folder + "/m\r\n\r\n[f]\r\nanimPath = " + folder +
                   "/f\r\n\r\n[m/Animations]\r\nstand = stand\r\n\r\n[f/Animations]\r\nstand = stand\r\n";
        }
    return "";
}

void addCatalogLikenesses(SampleGameBuilder& b) {
    for (const Likeness& l : kLikenesses)
        for (const char* form : {"m", "f"})
            addSpeciesPose(b, l.species, form, "stand", l.width, l.height, kInterfacePalette,
                           [&](Picture& p, int d) { paint(p, l.species, d, form[0] == 'f'); });
}

} // namespace kx1::sample
