// The default sequence's section, building and list blocks, run as the program on the sample game: the hot dog
// stand that the building and list blocks start from, their verdicts, and a map where no stand fits, which
// leaves every block that needs it out.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

class DefaultSequenceBuildingsRun : public testkit::PanelShotsRun {
protected:
    static bool has(const std::vector<std::string>& v, const std::string& verdict) {
        return std::find(v.begin(), v.end(), verdict) != v.end();
    }
    static bool startsAny(const std::vector<std::string>& v, const std::string& head) {
        return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; });
    }
    // A verdict that begins with `head` and passed; the figures after it follow the run.
    static bool passedStarting(const std::vector<std::string>& v, const std::string& head) {
        return std::any_of(v.begin(), v.end(),
                           [&](const std::string& s) { return s.rfind(head, 0) == 0 && s.ends_with(" ok"); });
    }
};

const char kStand[] = "a spot for a hot dog stand by the path, its door on it";

TEST_F(DefaultSequenceBuildingsRun, TheStandIsPlacedAndItsBlocksRecordTheirVerdicts) {
    const platform::ProcessResult r = run("samplewalled", {});
    const std::vector<std::string> v = verdicts();
    ASSERT_TRUE(has(v, std::string(kStand) + " ok")) << r.err;
    for (const char* verdict : {
             "guests know where the entrance is ok",
             "they keep to the paths ok",
             "Building Information's income cut and grouped ($1,234) ok",
             "its price up a step ($2.25) ok",
             "a typed price kept to the arrows' bounds: $3.50 -> 3.500000, $1,000 -> 6.000000, -5 -> 1.000000 "
             "(0x6176c1) ok",
             "a spot for a restroom by the path, its door on it ok",
             "a spot for a trash can ok",
             "the Commerce list's number columns: biggest first, smallest first when turned round ok",
             "the Commerce list's headers: the first click chooses, the next turn it round and back ok",
             "and closed again ok",
             "a popup with pause=1 paused the game until read ok",
         })
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    // A keeper fetched from the gate feeds and heals with its bills on the exhibit's books, guests pay the
    // admission price times the economy's multiple, compost pays for raked dung, and the list windows and the
    // Message List show what the zoo holds.
    for (const char* verdict : {
             "an unassigned keeper feeds the zebras (herbchow, $229) ok",
             "the gate swings open for the keeper (frame 11) ok",
             "the exhibit's upkeep: $229 ok",
             "a keeper heals the sick zebra and rakes the dung ($160) ok",
             "the vet bill on the exhibit's upkeep too ($389) ok",
             "compost: dung raked pays $50 (none without one: $0) ok",
             "clicking news about an animal opens it ok",
             "Message List open: 3 messages ok",
             "picking a guest opens Guest Information above the list ok",
             "Tour guide training: bonus 30 -> 40 ok",
             // The shop window's paint tab and the colour windows paint the stand's awning; the guest window's
             // thoughts tab stays pressed when it opens again.
             "paint tab, colours, objects/hdogstnd/pal/sky16.pal ok",
             "Guest Information: its last tab kept, renamed (blank: Guest 1, typed: Zoo Fan) (0x46a91b, 0x618a35) ok",
         })
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    // The stand, the restroom and the drink stand open onto the lane the guests walk: hungry, thirsty and
    // pressed guests use them and pay, a guide's group forms on it; the walled park's freeform goals grey the
    // adopt window's Animals tab while the animals are unhappy, and give award 1 and the donation for a
    // species' young.
    for (const char* verdict : {
             "a hungry guest buys a hot dog: $6 concessions ok",
             "a restroom's visitors: 1 this month ok",
             "a thirsty guest buys at the drink stand: $4 ok",
             "a happy guest buys a souvenir at the gift shop: $18 ok",
             "guests ride the carousel: $10 ok",
             "reptile house programs: Night-time reptiles $120.00 ok",
             "freeform goals loaded: 24 ok",
             "adopt lock: greyed under 25, back at 45 ok",
             "award 1 received and listed (1) ok",
             "a species' young: a donation of $50000 and its popup ok",
         })
        EXPECT_TRUE(has(v, verdict)) << verdict << "\n" << r.err;
    // The path laid beside the zebras' exhibit joins the walk: guests reach it and stop to look.
    for (const char* head : {"guests came in: ", "and stop to look at the zebras (",
                             "Animal List: ", "Delete on the Animal List does nothing",
                             "Guest List: ", "Building Information: Hot Dog Stand ", "tour guide: a group of "})
        EXPECT_TRUE(passedStarting(v, head)) << head << "\n" << r.err;
    // The lists count what the zoo holds: the stand is the one commercial building left.
    EXPECT_TRUE(has(v, "Commerce Building List: 1 of 1 ok")) << r.err;
    // Every block records its verdicts, failed or not, in the order of the sequence.
    const auto at = [&](const std::string& head) {
        return std::find_if(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; }) -
               v.begin();
    };
    EXPECT_LT(at("room beside the zebras' exhibit"), at(kStand));
    EXPECT_LT(at(kStand), at("a hungry guest buys a hot dog"));
    EXPECT_LT(at("Tour guide training: bonus"), at("Commerce Building List:"));
    EXPECT_TRUE(startsAny(v, "freeform goals loaded: "));
    EXPECT_EQ(
        timings().back(),
        std::to_string(std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.ends_with(" ok"); })) +
            " ok, " +
            std::to_string(
                std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.ends_with(" FAILED"); })) +
            " FAILED");
    for (const char* picture : {"building_panel_money.bmp", "restroom_panel.bmp", "zoo_commerce_sort.bmp"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out) / picture)) << picture;
}

// The twin of the small map has no zoo wall and no path a door could open onto: the stand fails, and none of
// the building, concession or list verdicts is recorded.
TEST_F(DefaultSequenceBuildingsRun, WithoutAStandTheBuildingAndListBlocksAreLeftOut) {
    const platform::ProcessResult r = run("samplesmall", {});
    const std::vector<std::string> v = verdicts();
    ASSERT_TRUE(has(v, std::string(kStand) + " FAILED")) << r.err;
    EXPECT_EQ(r.exitCode, 1);
    // The sequence goes on at the terrain tool of the closing blocks.
    const auto stand = std::find(v.begin(), v.end(), std::string(kStand) + " FAILED");
    ASSERT_NE(stand + 1, v.end());
    EXPECT_EQ((stand + 1)->rfind("open ground to terraform ", 0), 0u) << *(stand + 1);
    for (const char* head : {"a hungry guest buys", "Building Information", "a spot for a restroom", "compost:",
                             "Commerce Building List", "freeform goals loaded", "Snap Shot wrote", "Hide Foliage"})
        EXPECT_FALSE(startsAny(v, head)) << head;
}

} // namespace

} // namespace kx1
