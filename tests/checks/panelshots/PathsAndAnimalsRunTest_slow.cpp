// The default sequence's path, walkway and animal blocks, run as the program on the sample game: their verdict
// lines and pictures, and the animal checks failing on a map without an exhibit.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class PathsAndAnimalsRun : public testkit::PanelShotsRun {
protected:
    bool has(const std::string& verdict) const {
        const std::vector<std::string> v = verdicts();
        return std::find(v.begin(), v.end(), verdict) != v.end();
    }
    bool decodes(const std::string& name) const {
        SDL_Surface* s = SDL_LoadBMP((fs::path(out) / (name + ".bmp")).string().c_str());
        const bool ok = s && s->w > 0 && s->h > 0;
        if (s)
            SDL_FreeSurface(s);
        return ok;
    }
};

TEST_F(PathsAndAnimalsRun, ThePathWalkwayAndAnimalBlocksRecordTheirVerdicts) {
    const platform::ProcessResult r = run("samplewalled", {});
    ASSERT_FALSE(verdicts().empty()) << r.err;
    for (const char* verdict : {
             "ground for a test path ok",
             "path follows the drag: an L of 11 tiles ok",
             "path cost $110 ok",
             "a right click mid path drag takes it back: nothing laid, nothing spent ok",
             "a right click with no drag lets the tool go ok",
             "a right click with the bulldozer out and no drag puts it away (0x509870) ok",
             "bulldozer over a path tile: Dirt Path $8 ok",
             "bulldozer lifts a path tile (+$8) ok",
             "walkway climbs then runs level (heights 123333333) ok",
             "walkway cost $475 ok",
             "a path drawn up to a raised block gets stairs (pppppp12pppp) ok",
             "a ground path dragged corner to corner bends once ok",
             "a walkway dragged corner to corner bends, level at the turn ok",
             "paths: the walkway arrows show for Concrete ok",
             "the arrow raises the walkway (+2) ok",
             "not for Dirt Path ok",
             "bulldozer over a walkway: Concrete $40 ok",
             "a worker at the foot of the walkway ok",
             "sounds play (uiclick.wav) ok",
             "animal types loaded (110) ok", // the sample's own species and the scenario set's
             "an exhibit to put animals in ok",
             "the male button takes the zebra ok",
             "over the exhibit: green, -$800 ok",
             "an acacia to buy ok",
             // The plaque opens, follows, and a tab, its button and closing shut it (the sample has no orca,
             // allosaurus or jellyfish, so no letters).
             "Adopt Animals: the info plaque for the animal held, follows picks, shut by a tab, the button and "
             "closing (#283; 1111111) ok",
             // Open ground outside every exhibit refuses the ghost and the click.
             "off the exhibit: red, $0 ok",
             "off the exhibit: the original's message ok",
             "two zebras adopted, $1600 paid ok",
             "named Plains Zebra 1, Plains Zebra 2 ok",
             "bare grass exhibit, two zebras: suitability 48 ok",
             "and the original's recommendations ok",
             "and with Full exhibit advice, the missing native objects first ok",
             "and play their animations: eat stand walk  ok",
             "hungry, it eats the food put down (food 1000 -> 980) ok",
             "the exhibit bar is red, yellow or green by the animal's own limits (0x4673b5: 48 012) ok",
             "Zookeeper Recommendations open ok",
             "Zookeeper Recommendations clicked again close (0x48330d), and open again ok",
             "a bottom list shuts Zoo Status; the Staff List the Recommendations too, the Animal List not "
             "(0x469fc4, 0x469627; 11) ok",
             "ESC closes the recommendations, then Animal Information ok",
             "moved to another spot ok",
             "acacia placed for $120 (shown 120) ok",
             "placing it: the zebra smiles or frowns, with its sound ok",
             "where it stands now: red, $0 ok",
             "bulldozing the acacia in the exhibit: gone, $96 back ok",
             "a zebra in an exhibit to test walls with ok",
             "the zebra is loose ok",
             "chain link: an elephant can't get out, a climber can ok",
             "a keeper darts the loose zebra and crates it ok",
             "the wall back: an exhibit again (1 made), the zebra in it ok",
         })
        EXPECT_TRUE(has(verdict)) << verdict;
    // The park's rock is bulldozed for its share of its price; the path tile after it.
    EXPECT_TRUE(has("a rock on the map ok"));
    EXPECT_TRUE(has("bulldozer over a rock (parkrock): Park Rock $32 ok"));
    EXPECT_TRUE(has("bulldozed: the rock gone, $32 back ok"));
    EXPECT_TRUE(has("bulldozer lifts a path tile (+$8) ok"));
    // Walkways laid by two clicks, and a worker routed over the deck and walking up on it.
    EXPECT_TRUE(has("click, click: up and down to the path (122221) ok"));
    EXPECT_TRUE(has("route over the walkway (12 deck points) ok"));
    EXPECT_TRUE(has("worker walked up on the deck (+3) ok"));
    for (const char* name : {"path_drag_preview", "bulldoze_path", "walkway_preview", "smart_block_r0",
                             "smart_block_r3", "rot_walk_seq0", "rot_walk_seq11", "walkway_hidden", "animals_adopted",
                             "adopt_plaque", "animal_advice", "animal_eating", "keeper_darting", "wall_back"})
        EXPECT_TRUE(decodes(name)) << name;
}

// The small map, where the opening builds no exhibit: the animal block's exhibit check fails, the adoption steps
// are left out, and the acacia and wall checks give their own FAILED lines while the sequence goes on to its end.
TEST_F(PathsAndAnimalsRun, WithoutAnExhibitTheAnimalChecksFailAndTheSequenceGoesOn) {
    const platform::ProcessResult r = run("samplesmall", {});
    ASSERT_FALSE(verdicts().empty()) << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(has("an exhibit to put animals in FAILED"));
    EXPECT_FALSE(has("the male button takes the zebra ok"));
    EXPECT_FALSE(has("the male button takes the zebra FAILED"));
    EXPECT_TRUE(has("an acacia to buy FAILED"));
    EXPECT_TRUE(has("a zebra in an exhibit to test walls with FAILED"));
    EXPECT_TRUE(timings().back().ends_with(" FAILED")) << timings().back();
}

} // namespace

} // namespace kx1
