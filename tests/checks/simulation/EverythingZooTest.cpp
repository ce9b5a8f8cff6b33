// The everything zoo's building blocks: the first-fit tile allocation, the path spots, the text routines, the
// footer of a shared zoo, the registry lines, the shared-id lines and the JSON summary.

#include "checks/simulation/EverythingZoo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kx1 {

namespace {

using namespace everything;

TEST(EverythingGrid, FirstFitMarksOnlyTheBlockAndNeighboursShareTheirMargin) {
    Grid small(3, 3, 0);
    int x = -1, y = -1;
    ASSERT_TRUE(small.reserve(1, 1, 1, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1, 1));
    EXPECT_EQ(std::count(small.cells.begin(), small.cells.end(), 1), 1);
    EXPECT_EQ(small.at(1, 1), 1);
    EXPECT_FALSE(small.reserve(1, 1, 1, x, y));

    // Two blocks in a row share the free column between them; a used cell in a margin moves the block on.
    Grid row(6, 3, 0);
    ASSERT_TRUE(row.reserve(1, 1, 1, x, y));
    ASSERT_TRUE(row.reserve(1, 1, 1, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 1));
    EXPECT_EQ(row.at(2, 1), 0);
    Grid blocked(6, 3, 0);
    blocked.at(0, 0) = 1;
    ASSERT_TRUE(blocked.reserve(1, 1, 1, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(2, 1));

    // Inside an area there is no margin: four 2 x 2 blocks fill a 4 x 4 exhibit, rows first.
    Area area{10, 20, 4, 4, 7, {}};
    std::vector<std::pair<int, int>> blocks;
    while (area.reserve(2, 2, x, y))
        blocks.push_back({x, y});
    EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{10, 20}, {12, 20}, {10, 22}, {12, 22}}));
}

TEST(EverythingGrid, PathSpotsLayRunsOfThirtyWithTheMarginBetweenThem) {
    Grid grid(100, 10, 0);
    std::vector<Tile> spots, laid;
    layPathSpots(grid, 65, spots, [&](int x, int y) { laid.push_back({x, y}); });
    ASSERT_EQ(spots.size(), 65u);
    EXPECT_EQ(laid, spots);
    std::vector<Tile> expected;
    for (const auto& [from, to] : {std::pair{1, 30}, {32, 61}, {63, 67}})
        for (int x = from; x <= to; ++x)
            expected.push_back({x, 1});
    EXPECT_EQ(spots, expected);

    // Rows too narrow for the run (a run of 30 needs 32 columns) lay nothing and say nothing.
    Grid narrow(31, 10, 0);
    std::vector<Tile> none;
    int calls = 0;
    layPathSpots(narrow, 40, none, [&](int, int) { ++calls; });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(std::count(narrow.cells.begin(), narrow.cells.end(), 1), 0);
}

TEST(EverythingText, StemsTrimmingAndJsonStrings) {
    for (const auto& [path, stem] : std::vector<std::pair<std::string, std::string>>{
             {"freeform/ff01.scn", "ff01"},
             {"animals/orca.ai", "orca"},
             {"sampleflat", "sampleflat"},
             {"maps.v2/flat", "flat"},
             {"a/b.c.d", "b.c"},
         })
        EXPECT_EQ(mapStem(path), stem) << path;

    std::string text = " \t Key Name\r ";
    trim(text);
    EXPECT_EQ(text, "Key Name");
    EXPECT_EQ(everything::lower("TankWal2"), "tankwal2");

    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"maps/\"flat\".scn", "maps/\\\"flat\\\".scn"},
             {"a\\b", "a\\\\b"},
             {std::string("tab\there\nnul\0.", 14), "tabherenul."},
             {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},        // whole sequences stay
             {"bad \xE9 byte", "bad \xEF\xBF\xBD byte"},                      // a stray Latin-1 byte
             {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},                // a sequence cut short
             {"sur \xED\xA0\x80", "sur \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"} // no surrogates
         })
        EXPECT_EQ(jsonEscape(in), out) << in;
}

std::vector<uint8_t> sharedZoo(size_t archive, size_t own, uint64_t footerLength) {
    std::vector<uint8_t> bytes(archive + own, 'a');
    for (char c : std::string_view("KX1EXTRA"))
        bytes.push_back(uint8_t(c));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(i == 0 ? 1 : 0); // format 1
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(footerLength >> (8 * i)));
    bytes.resize(bytes.size() + 16, 0); // own length and the two sums: not read here
    return bytes;
}

TEST(EverythingFooter, TheOriginalPartIsWhatTheFooterSaysAndNeverMore) {
    bool footer = true, overlong = true;
    EXPECT_EQ(originalPartLength(sharedZoo(100, 20, 100), footer, overlong), 100u);
    EXPECT_TRUE(footer);
    EXPECT_FALSE(overlong);

    const std::vector<uint8_t> plain(200, 'x');
    EXPECT_EQ(originalPartLength(plain, footer, overlong), 200u);
    EXPECT_FALSE(footer);
    EXPECT_EQ(originalPartLength(std::vector<uint8_t>(36, 'x'), footer, overlong), 36u);
    EXPECT_FALSE(footer);

    // A length past the bytes in front of the footer is cut to those bytes and said so.
    EXPECT_EQ(originalPartLength(sharedZoo(100, 20, 5000), footer, overlong), 120u);
    EXPECT_TRUE(footer);
    EXPECT_TRUE(overlong);
    EXPECT_EQ(originalPartLength(sharedZoo(100, 20, 120), footer, overlong), 120u);
    EXPECT_FALSE(overlong);
}

TEST(EverythingRegistry, KeysTakeTheirSectionWhateverTheCaseAndBlanks) {
    Registry registry;
    readRegistryText("[ANIMALS]\r\n"
                     "  Orca  =  Animals/Orca.AI \r\n"
                     "notes = animals/readme.txt\r\n"
                     "ai = .ai\r\n"
                     "x [late] = animals/late.ai\r\n"
                     "[orca/subtypes]\r\n"
                     "shadow = animals/shadow.ai\r\n"
                     "\t[Building]\n"
                     "snack=scenery/building/snack.ai\n"
                     "[other]\n"
                     "snack = scenery/other/snack.ai\n",
                     registry);
    EXPECT_EQ(registry, (Registry{{"orca", {"animals"}}, {"x [late]", {"animals"}}, {"snack", {"building", "other"}}}));
    // Lines before any section are not registry lines.
    Registry none;
    readRegistryText("lion = animals/lion.ai\n", none);
    EXPECT_TRUE(none.empty());
}

TEST(EverythingSharedIds, TwentyLinesThenTheCountOfAll) {
    for (const int n : {20, 21}) {
        std::map<uint32_t, std::vector<std::string>> byId{{1, {"objects/other/lone"}}};
        for (int i = 0; i < n; ++i)
            byId[uint32_t(100 + i)] = {"objects/other/a", "fences/chainlnk/f"};
        const std::vector<std::string> lines = sharedIdLines(byId);
        ASSERT_EQ(lines.size(), n == 20 ? 20u : 21u) << n;
        EXPECT_EQ(lines.front(), "id 100 shared by objects/other/a, fences/chainlnk/f");
        EXPECT_EQ(lines[19], "id 119 shared by objects/other/a, fences/chainlnk/f");
        if (n == 21) {
            EXPECT_EQ(lines.back(), "21 ids shared in all");
        }
    }
}

TEST(EverythingSummary, OneLineOfJsonWithEveryTextEscaped) {
    Summary s;
    s.map = "freeform/\"odd\".scn";
    s.version = 106;
    s.width = 96;
    s.height = 80;
    s.records = {{"animals/orca/f", 1}, {"fences/chainlnk/f", 12}};
    s.skips = {"building/other/zoogate"};
    s.didNotFit = 3;
    s.failures = 2;
    EXPECT_EQ(summaryJson(s), "{\"writer\":\"\",\"map\":\"freeform/\\\"odd\\\".scn\",\"version\":106,\"width\":96,"
                              "\"height\":80,\"records\":{\"animals/orca/f\":1,\"fences/chainlnk/f\":12},"
                              "\"originalSkips\":[\"building/other/zoogate\"],\"didNotFit\":3,\"failures\":2}\n");
    Summary empty;
    empty.writer = "ci";
    EXPECT_EQ(summaryJson(empty), "{\"writer\":\"ci\",\"map\":\"\",\"version\":0,\"width\":0,\"height\":0,"
                                  "\"records\":{},\"originalSkips\":[],\"didNotFit\":0,\"failures\":0}\n");
}

} // namespace

} // namespace kx1
