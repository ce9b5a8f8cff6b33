// The language libraries and the cursor library: lang0.dll with the texts of the menus, the credits and the
// sample items, lang200.dll with the expansion's texts and the loading-screen picture, res0.dll with the
// mouse cursors. Every text is written here; the pictures are drawn by code.

#include "PeWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::PeWriter;

// Texts of the base library, by string id.
const std::map<uint32_t, std::u16string> kBaseStrings = {
    // Questions before a running zoo is left.
    {151, u"Save your zoo before you quit?"},
    {152, u"Save your zoo before you load another one?"},
    {153, u"Save your zoo before you go back to the main menu?"},
    // Start screen: the version label, then the captions and help of its buttons (element id = string id).
    {1526, u"Sample game %s"},
    {7110, u"New Freeform Zoo"},
    {7111, u"Scenarios"},
    {7112, u"Load a Zoo"},
    {7113, u"Continue the Last Zoo"},
    {7114, u"Mods"},
    {7115, u"Credits"},
    {7116, u"Exit"},
    {7124, u"Switch the mods of your game on and off."},
    // Captions and titles of the menu layouts, and the size of their titles.
    {7130, u"Back"},
    {7131, u"Start"},
    {7132, u"Play"},
    {7133, u"Choose a scenario"},
    {7134, u"Goals"},
    {7135, u"Choose a map"},
    {7136, u"Starting cash"},
    {7137, u"26"},
    {7138, u"+"},
    {7139, u"-"},
    // Fonts of the menus, the console and the lists: a face name and a size in points.
    {7100, u"Arial Bold"},
    {7101, u"14"},
    {4136, u"Consolas"},
    {4137, u"10"},
    {14002, u"Arial"},
    // The game screen's status line.
    {7002, u"Arial"},
    {7003, u"12"},
    {14003, u"10"},
    {11520, u"Arial"},
    {11521, u"10"},
    {14000, u"Arial Bold"},
    {14001, u"10"},
    // The game menu's four ways out, the options window's title and the fonts of its texts, buttons,
    // headings and title; the tabs and rows of the game's own options panel.
    {1501, u"Load a Zoo"},
    {1502, u"Save the Zoo"},
    {1503, u"Main Menu"},
    {1504, u"Quit the Game"},
    {1540, u"Game Options"},
    {3452, u"Arial"},
    {3453, u"10"},
    {25001, u"Arial Bold"},
    {25002, u"11"},
    {3270, u"Arial Bold"},
    {3271, u"13"},
    {1550, u"Game"},
    {1551, u"Sound"},
    {1552, u"Video"},
    {1553, u"Advanced"},
    {1554, u"Extras"},
    {1555, u"Volume"},
    {1556, u"Menu music"},
    {1557, u"Scroll speed"},
    {1558, u"Tip delay"},
    {1559, u"Tip duration"},
    {1560, u"Short tips"},
    {1561, u"Long tips"},
    {1562, u"Window"},
    {1563, u"Full screen"},
    {1564, u"800 x 600"},
    {1565, u"1024 x 768"},
    {1566, u"1280 x 1024"},
    {1567, u"Terrain"},
    {1568, u"Nothing more here."},
    // Names and texts of the sample scenarios and freeform maps.
    {18001, u"Lakeside Zoo (Beginner)"},
    {18002, u"Ridge Zoo (Intermediate)"},
    {18003, u"Isle Zoo"},
    {18004, u"Tidewell: Isle Zoo (Advanced)"},
    {18005, u"Meadow"},
    {18006, u"Valley"},
    {18007, u"Walled Park"},
    {18008, u"Basic Grass"},
    {18013, u"Bare Yard"},
    {18014, u"Cramped Yard"},
    {18015, u"Show Flats"},
    {18016, u"Dirt Flats"},
    {18010, u"Hold %d dollars"},
    {18012, u"Win the lakeside zoo to open the ridge."},
    // The in-game menu's buttons.
    {18040, u"Load a Zoo"},
    {18041, u"Save the Zoo"},
    {18042, u"Main Menu"},
    {18043, u"Quit"},
    // The answers of the game screen's questions.
    {18044, u"Yes"},
    {18045, u"No"},
    {18046, u"OK"},
    {18047, u"Cancel"},
    // The HUD's pause and play buttons.
    {18048, u"Pause"},
    {18049, u"Play"},
    // The lakeside scenario's time limit and goals.
    {18030, u"Finish within %d months"},
    {18031, u"Bring in %d guests"},
    {18032, u"Reach a zoo rating of %d"},
    {18033, u"Plant an oak tree"},
    {18034, u"Open a snack stand"},
    {18035, u"Adopt %d otters (optional)"},
    // Credits pages.
    {7200, u"Credits"},
    {7201, u"KX1-Engine sample game"},
    {7202, u"Made by the KX1-Engine developers"},
    {7203, u"Every picture drawn by code"},
    {7204, u"Every text written for this sample"},
    {7205, u"Thank you for playing"},
    // Screenshots and starting cash.
    {10507, u"Screenshot saved to %s"},
    {10508, u"The screenshot could not be saved."},
    {11536, u"Generous"},
    {11537, u"Comfortable"},
    {11538, u"Tight"},
    {22100, u"$"},
    // The months of the HUD's date.
    {22101, u"January"},
    {22102, u"February"},
    {22103, u"March"},
    {22104, u"April"},
    {22105, u"May"},
    {22106, u"June"},
    {22107, u"July"},
    {22108, u"August"},
    {22109, u"September"},
    {22110, u"October"},
    {22111, u"November"},
    {22112, u"December"},
    // Names of the sample items.
    {5001, u"Grey Heron"},
    {5002, u"Desert Fox"},
    {5003, u"Plated Lizard"},
    {5701, u"Harbour Seal"},
    {5005, u"River Otter"},
    {5101, u"Keeper"},
    {5102, u"Maintenance Worker"},
    {5103, u"Guide"},
    {5104, u"Marine Specialist"},
    {5105, u"Recovery Team"},
    {5106, u"Scientist"},
    {5111, u"Feeds the animals of the exhibits you give him and cleans up after them."},
    {5112, u"Sweeps up litter, empties the trash cans and mends broken fences."},
    {5113, u"Leads groups of guests from exhibit to exhibit and tells them about the animals."},
    {5114, u"Feeds and trains the sea animals of the tanks you give her and cleans their water."},
    {5115, u"Flies out to catch escaped animals and brings them back to their exhibits."},
    {5116, u"Cares for the dinosaurs of the exhibits you give him."},
    {5201, u"Snack Stand"},
    {5202, u"Zoo Gate"},
    {5203, u"Oak Tree"},
    {5204, u"Boulder"},
    {5205, u"Wooden Fence"},
    {5206, u"Glass Tank Wall"},
    {5207, u"Gravel Path"},
    {5208, u"Rubber Ball"},
    {5209, u"Hay Bale"},
    {5210, u"Park Bench"},
    {5211, u"Pebbles"},
    {5213, u"Hot Dog"},
    {5215, u"Burger"},
    {5216, u"Stuffed Panda"},
    {5214, u"Lemonade"},
    // The staff's messages about exhibits they cannot reach or tend.
    {11000, u"Keepers cannot get into %s."},
    {11001, u"The way into %s is blocked."},
    {11004, u"%s is in trouble: it cannot reach %s."},
    {10320, u"There are no animals here that a keeper may tend."},
    {10324, u"Only dinosaurs need a scientist."},
    {10328, u"A marine specialist only works in tanks."},
    {10329, u"This exhibit is empty: there are no animals in it."},
    // What the animals tell the player: an escape, their moods and health, and a death.
    {10007, u"%s has got out of its exhibit!"},
    {10010, u"An animal was taken away: no keeper looked after it."},
    {10028, u"%s is not happy."},
    {10029, u"%s is sick."},
    {10030, u"%s is hungry."},
    {10031, u"%s does not like its exhibit."},
    {10242, u"%s has died of old age."},
    {15000, u"%s has fallen ill."},
    {15001, u"%s caught an illness from another animal."},
};

// The expansion's library: later in name order, so its texts replace the base ones of the same id, except
// where it holds an empty string.
const std::map<uint32_t, std::u16string> kExpansionStrings = {
    {1526, u"Sample game %s with its expansion"},
    {7110, u"New Zoo (expansion)"},
    {7111, u""},
    {5003, u"Plated Lizard (expansion)"},
};

// A longer named text in code page 1252: quotation marks and a dash from the code page's upper half.
const char kStory[] = "\x93Welcome to the sample zoo.\x94\r\n"
                      "Build paths, buy a few animals and keep your guests happy \x96 the rest is up to you.\r\n";

struct Rgb {
    int r, g, b;
};

// An 800 x 600 picture in the base game's loading-screen format (24-bit device-independent bitmap, rows
// bottom-up): a sky, hills, a sun and a dark frame where the progress bar runs.
std::string loadingPicture() {
    const int width = 800, height = 600;
    std::string out;
    auto append16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8 & 0xFF);
    };
    auto append32 = [&](uint32_t v) {
        append16(v & 0xFFFF);
        append16(v >> 16);
    };
    append32(40);
    append32(width);
    append32(height);
    append16(1);
    append16(24);
    for (int i = 0; i < 6; ++i)
        append32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Rgb c;
            const double hill = 330 + 30 * std::sin(x / 90.0) + 15 * std::sin(x / 37.0 + 1.0);
            const double sunX = x - 620, sunY = y - 120;
            if (x >= 225 && x < 587 && y >= 413 && y < 444) {
                const bool inside = x >= 229 && x < 583 && y >= 417 && y < 440;
                c = inside ? Rgb{20, 20, 20} : Rgb{90, 70, 40};
            } else if (sunX * sunX + sunY * sunY < 50 * 50) {
                c = {255, 220, 90};
            } else if (y < hill) {
                c = {120 + y / 6, 170 + y / 8, 235};
            } else {
                const bool stripe = (x / 40 + y / 40) % 2 == 0;
                c = stripe ? Rgb{70, 150, 60} : Rgb{60, 135, 60};
            }
            out += static_cast<char>(c.b);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.r);
        }
        // 800 pixels of 3 bytes fill whole 4-byte rows.
    }
    return out;
}

} // namespace

void addLanguage(SampleGameBuilder& b) {
    PeWriter base;
    std::map<uint32_t, std::u16string> strings = kBaseStrings;
    std::map<std::string, std::string> texts;
    addHelpTexts(strings, texts);
    addGameTexts(strings);
    addScenarioCheckTexts(strings, texts);
    addStaffPlaqueTexts(texts);
    addLabTexts(strings);
    addImportZooTexts(strings);
    addFinanceTexts(strings);
    addParityTexts(strings);
    addShowWindowTexts(strings);
    addFreeformAwardTexts(strings);
    addAnimalAdviceTexts(strings, texts);
    addUnitListTexts(strings);
    for (const auto& [id, text] : layoutTexts())
        strings[id] = text;
    base.addStrings(strings);
    for (const auto& [name, text] : texts)
        base.addText(name, text);
    base.addText("SAMPLE_STORY", kStory);
    base.addText("SAMPLE_GOALS", "Reach a zoo rating of three stars.\r\n");
    // The scenarios' stories, as the scenario picker shows them.
    base.addText("SAMPLE_LAKESIDE", "A quiet zoo by the lake. Bring in guests and keep them happy.\r\n");
    base.addText("SAMPLE_RIDGE", "A zoo on a windy ridge waits for its keeper.\r\n");
    base.addText("SAMPLE_ISLE", "Build a bridge to the island and show its birds to your guests.\r\n");
    // Their welcomes, which name the goals that the Goals button lists.
    base.addText("SAMPLE_RIDGE_WELCOME", "Welcome to Ridge Zoo.\r\nThe zoo starts with $20,000: make it hold "
                                         "60000 dollars. The Goals button lists your goal.\r\n");
    base.addText("SAMPLE_ISLE_WELCOME", "Welcome to Isle Zoo.\r\nYou start with no money: bring in 60 guests to "
                                        "see the island. The Goals button lists your goal.\r\n");
    b.addFile("lang0.dll", base.bytes());

    PeWriter expansion(PeWriter::Format::Pe32Plus);
    expansion.addStrings(kExpansionStrings);
    // Named texts are taken from the first library that has them: this one loses to lang0.dll.
    expansion.addText("SAMPLE_STORY", "The expansion's welcome.\r\n");
    expansion.addText("SAMPLE_EXPANSION", "Tanks and dinosaurs are ready for your zoo.\r\n");
    expansion.add(2, 505, 1033, loadingPicture());
    b.addFile("lang200.dll", expansion.bytes());

    // The three mouse cursors the game makes, with their hot spots.
    PeWriter cursors;
    cursors.add(1, 9, 0, testkit::cursorResource(1, 2));
    cursors.add(1, 16, 0, testkit::cursorResource(2, 29));
    cursors.add(1, 13, 0, testkit::cursorResource(16, 23));
    b.addFile("res0.dll", cursors.bytes());
}

} // namespace sample

} // namespace kx1
