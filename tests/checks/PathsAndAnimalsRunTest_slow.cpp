// The default sequence's path, walkway and animal blocks, run as the program on the sample game: their verdict
// lines and pictures, and the animal checks failing on a map without an exhibit.

#include "PanelShotsRun.h"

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
             "animal types loaded (44) ok",
             "an exhibit to put animals in ok",
             "the male button takes the zebra ok",
             "over the exhibit: green, -$800 ok",
             "an acacia to buy ok",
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
                             "smart_block_r3", "rot_walk_seq0", "rot_walk_seq11", "walkway_hidden", "animals_adopted"})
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
