// The animals as entries of the frame's draw list: frames, passes, the held animal, strips, signs, crates,
// and the art queries beside the drawing.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// Checks which entries the animals add to the frame's draw list and in what form, along with the
// art, water and sound lookups beside them. DrawZoo adds a renderer to the behaviour fixture: a
// test places animals, sets fields on zoo.animals such as the shown tank, the held or selected id
// or the crate art, and then calls collect(), which starts from an empty list each time. Entries
// are compared by position, so their order matters as much as their content. art() gives the
// pointer to expect for an action.
struct DrawZoo : BehaviourZoo {
    WorldRenderer view;
    std::vector<Drawable> collect() {
        std::vector<Drawable> out;
        animals.collect(view, map, out);
        return out;
    }
    // Goes from the action name to its key in animation table 0 and from there to the loaded art;
    // at() throws when either table has no entry.
    Animation* art(const std::string& action) { return animals.loadedArt.at(type().animations[0].at(action)); }
};

TEST(AnimalDraw, FramesRunOnceLoopPingPongAndReverse) {
    Animation four;
    four.maxFrames = 4;
    four.frameTime = 100;
    std::vector<int> pingPong, reverse, once, loop;
    for (int i = 0; i < 10; ++i) {
        // The extra 0.01 s keeps each sample clear of a frame boundary, where float rounding could
        // tip it either way: i = 3 samples 0.31 s, inside the fourth frame.
        float t = float(i) * 0.1f + 0.01f;
        pingPong.push_back(Animals::frameAt(&four, 2, t));
        reverse.push_back(Animals::frameAt(&four, 3, t));
        once.push_back(Animals::frameAt(&four, 0, t));
        loop.push_back(Animals::frameAt(&four, 1, t));
    }
    // Both end frames are shown twice at the turn, so a full swing of four frames takes eight
    // steps: steps 7 and 8 both give 0, and step 9 gives 1.
    EXPECT_EQ(pingPong, (std::vector<int>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1}));
    EXPECT_EQ(reverse, (std::vector<int>{3, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(once, (std::vector<int>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(loop, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    // A frame time of 0 counts as 100 ms; a huge time never overflows.
    four.frameTime = 0;
    EXPECT_EQ(Animals::frameAt(&four, 1, 0.25f), 2);
    EXPECT_EQ(Animals::frameAt(&four, 0, 1e30f), 3);
}

TEST(AnimalDraw, TankAnimalsAreDrawnOnlyInTheirTanksPass) {
    DrawZoo zoo;
    Animals::Member& land = zoo.add(5, 5);
    Animals::Member& swimmer = zoo.add(8, 8);
    swimmer.animation = "jump";
    zoo.anim("jump", 6, 100);
    // Anything with x above 7 is in tank 2, so the swimmer at 8 is in it while the animal at 5 is
    // on land, answered as -1.
    zoo.animals.tankAt = [](float x, float) { return x > 7 ? 2 : -1; };
    std::vector<Drawable> world = zoo.collect();
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].animation, zoo.art("stand"));
    EXPECT_FALSE(world[0].clip);
    EXPECT_EQ(world[0].direction, int(CompassDirection::N)); // the art has no directions of its own

    Animation under;
    // From here the pass is that of tank 2, so the land animal drops out of the list just as the
    // swimmer did before.
    zoo.animals.shownTank = 2;
    // Without an underwater variant the layer pass leaves it out, the main pass draws its art.
    zoo.animals.panelArt[zoo.art("jump")] = nullptr;
    zoo.animals.altArtOnly = true;
    EXPECT_TRUE(zoo.collect().empty());
    zoo.animals.altArtOnly = false;
    std::vector<Drawable> tank = zoo.collect();
    ASSERT_EQ(tank.size(), 1u);
    EXPECT_EQ(tank[0].animation, zoo.art("jump"));

    // With a variant present the main pass draws the underwater art, and the layer pass now has
    // the ordinary art to add, marked with showTrick.
    zoo.animals.panelArt[zoo.art("jump")] = &under;
    tank = zoo.collect();
    ASSERT_EQ(tank.size(), 1u);
    EXPECT_EQ(tank[0].animation, &under);
    zoo.animals.altArtOnly = true;
    tank = zoo.collect();
    ASSERT_EQ(tank.size(), 1u);
    EXPECT_EQ(tank[0].animation, zoo.art("jump"));
    EXPECT_TRUE(tank[0].showTrick);
    (void)land;
}

TEST(AnimalDraw, TheHeldAnimalIsTintedAndShowsNothingElse) {
    DrawZoo zoo;
    Animation smile;
    smile.maxFrames = 10;
    zoo.animals.smileArt = &smile;
    zoo.animals.selectionArt = &smile;
    Animals::Member& m = zoo.add(5, 5);
    // A reaction mark, 0.35 s of animation and the selection would each add an entry or move the
    // frame; being held has to override them all and leave one entry on frame 0.
    m.reactionMarks.push_back({1, 100});
    m.animElapsed = 0.35f;
    zoo.animals.held = m.id;
    zoo.animals.selected = m.id;
    for (bool fits : {true, false}) {
        zoo.animals.dropFits = fits;
        std::vector<Drawable> out = zoo.collect();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0].tinted);
        EXPECT_EQ(out[0].frame, 0);
        EXPECT_EQ(out[0].tint,
                  fits ? (std::array<uint8_t, 4>{0, 255, 0, 255}) : (std::array<uint8_t, 4>{255, 60, 60, 255}));
    }
}

TEST(AnimalDraw, SignsAndSelectionFollowTheBody) {
    DrawZoo zoo;
    Animation smile, shortFrown;
    smile.maxFrames = 10;
    shortFrown.maxFrames = 4;
    Animation select;
    zoo.animals.smileArt = &smile;
    zoo.animals.frownArt = &shortFrown;
    zoo.animals.selectionArt = &select;
    zoo.type().cfacesyoffset = 30;
    Animals::Member& m = zoo.add(5, 5);
    // The first number of a mark picks the sign, 1 for the smile and 0 for the frown, and the
    // signs follow the body in the order of the marks.
    m.reactionMarks = {{1, 500}, {0, 500}};
    zoo.animals.selected = m.id;
    zoo.animals.followed = m.id;
    std::vector<Drawable> out = zoo.collect();
    ASSERT_EQ(out.size(), 4u);
    const Drawable& body = out[0];
    EXPECT_TRUE(body.tinted);
    EXPECT_EQ(body.tint, (std::array<uint8_t, 4>{255, 255, 110, 255}));
    EXPECT_EQ(out[1].animation, &smile);
    // Both marks carry the same 500, which gives frame 6 of the ten; the four-frame art has no
    // such frame and stops at 4 - 1 = 3.
    EXPECT_EQ(out[1].frame, 6);
    EXPECT_FLOAT_EQ(out[1].y, body.y - 30);
    EXPECT_EQ(out[2].frame, 3); // held at the short art's last frame
    EXPECT_EQ(out[3].animation, &select);
    // The selection sits 36 above the body, six higher than the smile at 30.
    EXPECT_FLOAT_EQ(out[3].y, body.y - 36);
    EXPECT_GT(out[3].depth, out[1].depth);
    EXPECT_FALSE(out[1].tinted);
}

TEST(AnimalDraw, ALongBodyIsCutIntoStrips) {
    DrawZoo zoo;
    zoo.type().cfootprintx = 2;
    zoo.type().cfootprinty = 6;
    Animals::Member& m = zoo.add(6, 6);
    m.facingX = 1;
    m.facingY = 0;
    std::vector<Drawable> strips = zoo.collect();
    ASSERT_GE(strips.size(), 2u);
    // The outermost strips reach one unit past the body, so taking that unit off each end gives
    // the span P to Q that is cut up. A span of 40 would give ceil(40 / 16) = 3 strips, 17, 16 and
    // 9 wide.
    const float P = strips.front().clipLeft + 1, Q = strips.back().clipRight - 1;
    EXPECT_EQ(strips.size(), size_t(std::max(int(std::ceil((Q - P) / 16)), 1)));
    for (size_t i = 0; i < strips.size(); ++i) {
        const Drawable& s = strips[i];
        EXPECT_TRUE(s.clip && s.orderAgainstFences);
        // The strips keep the animal's own map position and differ in their clip range.
        EXPECT_FLOAT_EQ(s.worldX, 6);
        float width = s.clipRight - s.clipLeft;
        if (i == 0) {
            EXPECT_FLOAT_EQ(width, 17);
        } else if (i + 1 < strips.size()) {
            EXPECT_FLOAT_EQ(width, 16);
        } else {
            EXPECT_LE(width, 17);
        }
        if (i + 1 < strips.size()) {
            // Neighbours share an edge, so no part of the body between them is left out or drawn
            // twice.
            EXPECT_FLOAT_EQ(s.clipRight, strips[i + 1].clipLeft);
        }
    }
    // Crated, the same animal is one entry of the default crate.
    Animation crate;
    zoo.animals.crateArtDefault = &crate;
    m.crated = true;
    std::vector<Drawable> boxed = zoo.collect();
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0].animation, &crate);
    EXPECT_EQ(boxed[0].direction, int(CompassDirection::N));
}

TEST(AnimalDraw, CratesAndMissingArt) {
    DrawZoo zoo;
    Animation crate;
    zoo.animals.crateArtDefault = &crate;
    Animals::Member& m = zoo.add(5, 5);
    EXPECT_EQ(zoo.animals.crateArt(m), &crate);
    zoo.anim("box_idle", 2, 100);
    EXPECT_EQ(zoo.animals.crateArt(m), zoo.art("box_idle"));
    // Having the used-box art changes nothing yet; it takes over once boxAnimTime is set.
    zoo.anim("box_used", 2, 100);
    EXPECT_EQ(zoo.animals.crateArt(m), zoo.art("box_idle"));
    m.boxAnimTime = 0.5f;
    EXPECT_EQ(zoo.animals.crateArt(m), zoo.art("box_used"));
    // The copy leaves the zoo's own animal as it is. Type 9 is not in the type table, so the
    // default crate has to answer.
    Animals::Member stranger = m;
    stranger.type = 9;
    EXPECT_EQ(zoo.animals.crateArt(stranger), &crate);

    // An animal whose animation and stand are both missing is skipped.
    zoo.type().animations[0].clear();
    EXPECT_TRUE(zoo.collect().empty());
    EXPECT_EQ(zoo.animals.previewArt(0, false), nullptr);
    EXPECT_EQ(zoo.animals.previewArt(5, false), nullptr);
}

TEST(AnimalDraw, ThePreviewIsTintedByItsVerdict) {
    DrawZoo zoo;
    // No animal is added, so the single entry below can come from the preview alone.
    zoo.animals.preview.type = 0;
    zoo.animals.preview.x = 5;
    zoo.animals.preview.y = 5;
    std::vector<Drawable> out = zoo.collect();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].tint, (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(out[0].frame, -1);
    zoo.animals.preview.verdict = 1;
    EXPECT_EQ(zoo.collect()[0].tint, (std::array<uint8_t, 4>{255, 60, 60, 255}));
    zoo.animals.shownTank = 3; // not in that tank
    EXPECT_TRUE(zoo.collect().empty());
}

TEST(AnimalDraw, SubmergedBelowTheSurfaceOnly) {
    DrawZoo zoo;
    Animals::Member& m = zoo.add(5, 5);
    EXPECT_FALSE(zoo.animals.submerged(m)); // no hooks
    zoo.animals.tankAt = [](float x, float) { return x < 6 ? 2 : -1; };
    zoo.animals.tankWaterLevel = [](int) { return 2.0f; };
    // With the surface at 2, lying just under it is not enough: 0.02 below does not count as
    // submerged, 0.04 below does.
    m.height = 1.98f;
    EXPECT_FALSE(zoo.animals.submerged(m));
    m.height = 1.96f;
    EXPECT_TRUE(zoo.animals.submerged(m));
    // The height is still 1.96 here, so it is csurface that overrules the depth.
    zoo.type().csurface = true;
    EXPECT_FALSE(zoo.animals.submerged(m));
    zoo.type().csurface = false;
    m.x = 8;
    EXPECT_FALSE(zoo.animals.submerged(m));
}

TEST(AnimalArt, WarmingRemembersMissingArtAndSoundsAreLookedUp) {
    DrawZoo zoo;
    Config config{"missing-zoo.ini"};
    ResourceManager resources{&config};
    EXPECT_FALSE(zoo.animals.warmArt()); // no resources
    zoo.animals.resources = &resources;
    // One path cannot be loaded and the other is already in loadedArt. Both leave the queue, and
    // the failure is kept as a null entry, so a key that is present does not mean there is art.
    zoo.animals.artQueue = {"animals/none/m/walk/walk", "animals/tester/0/stand"};
    EXPECT_FALSE(zoo.animals.warmArt());
    ASSERT_TRUE(zoo.animals.loadedArt.count("animals/none/m/walk/walk"));
    EXPECT_EQ(zoo.animals.loadedArt.at("animals/none/m/walk/walk"), nullptr);
    EXPECT_NE(zoo.animals.loadedArt.at("animals/tester/0/stand"), nullptr); // kept as it was
    EXPECT_TRUE(zoo.animals.artQueue.empty());

    zoo.type().sounds["placesound"] = {"sounds/placed", 700};
    std::string name;
    int attenuation = 0;
    // The name is matched without regard to case against the lower-case key; an unknown sound or a
    // type index out of range answers false.
    EXPECT_TRUE(zoo.animals.sound(0, "PlaceSound", name, attenuation));
    EXPECT_EQ(name, "sounds/placed");
    EXPECT_EQ(attenuation, 700);
    EXPECT_FALSE(zoo.animals.sound(0, "pickupsound", name, attenuation));
    EXPECT_FALSE(zoo.animals.sound(3, "placesound", name, attenuation));
}

} // namespace
} // namespace kx1
