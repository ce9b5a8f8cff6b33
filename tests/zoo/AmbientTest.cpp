// The flyers: the clock and the allowed types, the edges they enter from, holidays, the flight sounds, the
// records of saved games, drawing and reading the types.

#include "zoo/Ambient.h"

#include "../assets/AnimationFixtures.h"
#include "TestFiles.h"
#include "ZooFixtures.h"
#include "foundation/Extras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kx1 {

namespace {

using kx1::Ambient;

// A default-constructed WorldMap has no size, and the tests pass one wherever a send must fail, so
// tests that want flyers to enter need a map from here.
WorldMap mapOf(int w, int h) {
    WorldMap map;
    map.makeBlank(w, h, 0);
    return map;
}

// Speed is in 64ths of a map unit per second, so the default 64 moves a flyer exactly 1 per
// update(1) and 48 moves it 0.75. A frequency of 0 keeps the clock from sending the type at all.
Ambient::FlyerType type(const std::string& name, int id, int frequency, float speed = 64) {
    Ambient::FlyerType t;
    t.name = name;
    t.id = id;
    t.frequency = frequency;
    t.speed = speed;
    return t;
}

// Every call to the sound hooks, as text.
struct SoundLog {
    // The hooks capture this, so the log must not be moved or copied while the Ambient can still
    // call them.
    explicit SoundLog(Ambient& a) {
        // Returns track numbers 1, 2, 3 and so on, in the order loops start, which lets the tests
        // predict the number in later "move" and "stop" lines. Only dx is logged, cut to a whole
        // number.
        a.sounds.playLoopAt = [this](const std::string& n, float dx, float, int att) {
            lines.push_back("loop " + n + " " + std::to_string(int(dx)) + " " + std::to_string(att));
            return next++;
        };
        // A one-shot has no track to follow, so it returns -1 and leaves next alone.
        a.sounds.playAt = [this](const std::string& n, float, float, int att) {
            lines.push_back("once " + n + " " + std::to_string(att));
            return -1;
        };
        // Setting keep to false plays a sound manager that has dropped the track.
        a.sounds.updateAt = [this](int track, float dx, float, int att) {
            lines.push_back("move " + std::to_string(track) + " " + std::to_string(int(dx)) + " " +
                            std::to_string(att));
            return keep;
        };
        a.sounds.stop = [this](int track) { lines.push_back("stop " + std::to_string(track)); };
    }
    // Swapping empties the log, so each check sees only the calls made since the previous take.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
    int next = 1;
    bool keep = true;
};

// Hears every point, offset by its x.
bool hearAll(float x, float, float& dx, float& dy) {
    dx = x;
    dy = 0;
    return true;
}

TEST(AmbientClock, EachTypeIsSentAtItsIntervalAndTheListDecidesWhichMay) {
    const WorldMap map = mapOf(100, 80);
    Ambient a;
    SoundLog sounds(a);
    // Gull at index 0 every 30 seconds, jet at index 1 every 20, kite at index 2 never by the
    // clock.
    a.types = {type("gull", 100, 30), type("jet", 5050, 20), type("kite", 7, 0)};
    for (int i = 0; i < 29; ++i)
        a.update(1, map);
    EXPECT_EQ(a.launched, 1); // the jet at 20
    a.update(1, map);
    EXPECT_EQ(a.launched, 2); // the gull once the clock passes 30
    EXPECT_EQ(a.types[0].lastLaunch, 30);
    for (int i = 0; i < 30; ++i)
        a.update(1, map);
    EXPECT_EQ(a.types[0].lastLaunch, 60);
    EXPECT_EQ(a.types[1].lastLaunch, 60);
    EXPECT_EQ(a.types[2].lastLaunch, 0);
    // By clock 60 the jet has gone at 20, 40 and 60 and the gull at 30 and 60, which makes five.
    EXPECT_EQ(a.launched, 5);

    // A listed scenario never has type 5050, even when it lists it.
    a.clear();
    // clear keeps the types but sets their launch times back too: the jet's 60 must be gone for
    // the later check that its time is still 0.
    EXPECT_EQ(a.clock, 0);
    EXPECT_EQ(a.launched, 0);
    EXPECT_TRUE(a.flyers.empty());
    // The list holds type ids, while allowed takes an index into types. Index 0 is id 100 and
    // passes, 1 is the barred 5050, 2 is id 7 and not listed, and 3 and -1 are out of range.
    a.allowedTypes = {5050, 100};
    EXPECT_FALSE(a.allowed(1));
    EXPECT_TRUE(a.allowed(0));
    EXPECT_FALSE(a.allowed(2));
    EXPECT_FALSE(a.allowed(3));
    EXPECT_FALSE(a.allowed(-1));
    // A type of -1 leaves the choice to spawn. It is repeated because a single pick could land on
    // the gull by luck.
    for (int i = 0; i < 50; ++i) {
        int index = a.spawn(map, -1);
        ASSERT_GE(index, 0);
        EXPECT_EQ(a.flyers[size_t(index)].type, 0);
    }
    // Forty seconds cover the jet's interval twice, yet a type that isn't allowed doesn't even
    // have its launch time moved.
    for (int i = 0; i < 40; ++i)
        a.update(1, map);
    EXPECT_EQ(a.types[1].lastLaunch, 0);

    // A send that fails still moves the type's time.
    const WorldMap none;
    a.clear();
    for (int i = 0; i < 30; ++i)
        a.update(1, none);
    EXPECT_EQ(a.types[0].lastLaunch, 30);
    EXPECT_EQ(a.launched, 0);
    // No type has id 42, so there is nothing to choose from. The next call names an index past the
    // end of types, and both give -1.
    a.allowedTypes = {42};
    EXPECT_EQ(a.spawn(map, -1), -1);
    EXPECT_EQ(a.spawn(map, 9), -1);
}

TEST(AmbientEdges, FlyersCrossTheMapFromAnEdgeAndLeaveAtItsFarSide) {
    const WorldMap map = mapOf(100, 80);
    Ambient a;
    a.types = {type("gull", 100, 0)};
    std::set<std::pair<int, int>> steps;
    int west = -1;
    for (int i = 0; i < 200; ++i) {
        const int index = a.spawn(map, 0);
        ASSERT_GE(index, 0);
        // This reference holds only until the next spawn, which may reallocate flyers. That is why
        // the loop remembers an index for the westbound flyer.
        const Ambient::Flyer& f = a.flyers[size_t(index)];
        steps.insert({int(f.vx), int(f.vy)});
        EXPECT_TRUE(f.x == 0 || f.x == 99 || f.y == 0 || f.y == 79) << f.x << " " << f.y;
        if (f.x == 99 && f.vy == 0 && west < 0)
            west = index;
    }
    // Eight steps means each diagonal moves a full 1 on both axes. If the speed were shared
    // between the axes, about 0.7 each, the casts would turn all four diagonals into (0, 0) and
    // leave five distinct steps.
    EXPECT_EQ(steps.size(), 8u); // diagonals cover the speed along each axis
    ASSERT_GE(west, 0);
    // A copy, since the flyers list is replaced below.
    Ambient::Flyer one = a.flyers[size_t(west)];
    EXPECT_EQ(one.vx, -1);
    // Width 100 at 1 per second gives 100 seconds: after 99 updates the flyer stands on x = 0 and
    // is still there, and the hundredth takes it off the map.
    EXPECT_EQ(one.timeLeft, 100);

    a.flyers = {one};
    for (int i = 0; i < 99; ++i)
        a.update(1, map);
    EXPECT_EQ(a.flyers.size(), 1u);
    a.update(1, map);
    EXPECT_TRUE(a.flyers.empty());

    // A type with only the four diagonal views flies straight across.
    Animation fourViews;
    fourViews.directionCount = 4;
    a.types[0].animation = &fourViews;
    for (int i = 0; i < 50; ++i) {
        const Ambient::Flyer& f = a.flyers[size_t(a.spawn(map, 0))];
        EXPECT_TRUE(f.vx == 0 || f.vy == 0);
    }
}

TEST(AmbientHolidays, OneWitchPerAdmissionOnHalloweenAndOneSleighAtChristmas) {
    const WorldMap map = mapOf(40, 40);
    Ambient a;
    SoundLog sounds(a);
    a.listener = hearAll;
    a.types = {type("plane", 5082, 0), type("sleigh", 5083, 0), type("witch", 5084, 0)};
    std::vector<std::string> items;
    a.unlockHook = [&](int32_t item, bool on) { items.push_back(std::to_string(item) + (on ? "+" : "-")); };

    // Months count from 0, so 9 is October, 11 is December and 8 is September.
    a.month = 9;
    a.day = 31;
    for (int i = 0; i < 3; ++i)
        a.holidays(map);
    // Each call to holidays is one admission and sends its own witch, but the item is unlocked
    // only the first time. No sound starts, although the listener hears everything.
    EXPECT_EQ(a.flyers.size(), 3u);
    EXPECT_EQ(items, std::vector<std::string>{"7078+"});
    EXPECT_TRUE(sounds.take().empty());

    a.flyers.clear();
    a.month = 11;
    a.day = 25;
    a.trioSeen = true;
    // The second admission on the same day must add neither a sleigh nor item changes.
    a.holidays(map);
    a.holidays(map);
    ASSERT_EQ(a.flyers.size(), 1u);
    // type is an index into types, not an id: 1 is the sleigh entry with id 5083.
    EXPECT_EQ(a.flyers[0].type, 1);
    EXPECT_EQ(a.flyers[0].soundName, "sounds/sleigh.wav");
    EXPECT_EQ(a.flyers[0].launchTrack, 1);
    // The entry edge varies, so the expected text is built from the flyer's own x, which hearAll
    // passes on as dx.
    EXPECT_EQ(sounds.take(),
              std::vector<std::string>{"loop sounds/sleigh.wav " + std::to_string(int(a.flyers[0].x)) + " 0"});
    // The order counts here. Christmas also takes back 7078, the item Halloween unlocked.
    EXPECT_EQ(items, (std::vector<std::string>{"7078+", "7079+", "7077+", "7078-", "9111+"}));

    // The next day's first admission clears the flag; the next Christmas sends the sleigh again.
    a.day = 26;
    a.holidays(map);
    EXPECT_FALSE(a.christmasDone);
    a.day = 25;
    a.holidays(map);
    EXPECT_EQ(a.flyers.size(), 2u);
    // The five changes so far and four more from the second Christmas.
    EXPECT_EQ(items.size(), 9u);

    a.month = 8;
    a.day = 15;
    a.holidays(map);
    a.holidays(map);
    // Two admissions on 15 September add one flyer between them, held back by septemberDone.
    EXPECT_EQ(a.flyers.size(), 3u);
    EXPECT_EQ(a.flyers.back().attenuation, 1000);
    EXPECT_TRUE(a.septemberDone);

    // Once the rename cheats' date check has fired, item 7078 is left to them.
    items.clear();
    a.halloweenCheatFired = [] { return true; };
    a.month = 9;
    a.day = 31;
    a.holidays(map);
    EXPECT_EQ(items, std::vector<std::string>{});
    // launch looks a type up by id and reports false when none has it.
    EXPECT_FALSE(a.launch(map, 1234, "", 0));
}

TEST(AmbientSounds, NothingPlaysWithoutAListenerAndTracksFollowTheFlyer) {
    const WorldMap map = mapOf(40, 40);
    Ambient a;
    SoundLog sounds(a);
    a.types = {type("engine", 1, 0), type("chirp", 2, 0)};
    a.types[0].soundLoop = true;
    a.types[0].sounds = {{"sounds/hum.wav", 100}};
    // The number beside each sound is its prob. With chance 1 the chirp sounds on every heard
    // update, and since a.wav has prob 0 it is always b.wav, so the expected lines are fixed.
    a.types[1].chance = 1;
    a.types[1].sounds = {{"sounds/a.wav", 0}, {"sounds/b.wav", 5}};
    // After the name come x, y, direction, speed and offset. Direction 2 is east, so this one
    // starts on the west edge and gains 1 in x per update.
    ASSERT_TRUE(a.addFlyer(map, "engine", 0, 10, 2, 64, 0));
    ASSERT_TRUE(a.addFlyer(map, "chirp", 0, 12, 2, 64, 0));
    ASSERT_TRUE(a.launch(map, 2, "sounds/siren.wav", 300));
    for (int i = 0; i < 3; ++i)
        a.update(1, map);
    EXPECT_TRUE(sounds.take().empty());
    EXPECT_EQ(a.flyers[0].x, 3); // they still fly

    a.listener = hearAll;
    // Removes the siren flyer, so that only the engine and the chirp write to the log.
    a.flyers.erase(a.flyers.begin() + 2);
    a.update(1, map);
    // The loop begins at 4, not 3: the flyer moves first and its sound is placed afterwards.
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"loop sounds/hum.wav 4 0", "once sounds/b.wav 0"}));
    a.update(1, map);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"move 1 5 0", "once sounds/b.wav 0"}));
    // A track the manager drops is forgotten and started again while heard.
    sounds.keep = false;
    a.update(1, map);
    EXPECT_EQ(a.flyers[0].loopTrack, -1);
    // With only a prob 0 sound left the chirp falls silent, which leaves the engine's loop alone
    // in the next check.
    a.types[1].sounds = {{"sounds/a.wav", 0}};
    sounds.take();
    a.update(1, map);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"loop sounds/hum.wav 7 0"});

    // Out of hearing the loop stops; leaving the map stops every track.
    a.listener = [](float, float, float&, float&) { return false; };
    a.update(1, map);
    // The restarted loop took track 2. Once it can't be heard it is stopped rather than moved.
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"stop 2"});
    a.listener = hearAll;
    sounds.keep = true;
    ASSERT_TRUE(a.launch(map, 1, "sounds/siren.wav", 300));
    Ambient::Flyer& launched = a.flyers.back();
    EXPECT_EQ(launched.launchTrack, 3);
    // Worked out before the update, because the update removes the flyer and leaves the reference
    // dangling.
    const float left = launched.timeLeft - launched.age;
    sounds.take();
    a.update(left + 1, map);
    std::vector<std::string> last = sounds.take();
    // Searched for rather than compared whole, as the other flyers may add lines of their own in
    // the same step.
    EXPECT_NE(std::find(last.begin(), last.end(), "stop 3"), last.end());
    EXPECT_TRUE(a.flyers.empty());
}

TEST(AmbientRecords, RecordsRoundTowardWhereTheFlyerCameFrom) {
    const WorldMap map = mapOf(40, 40);
    Ambient a;
    SoundLog sounds(a);
    a.types = {type("gull", 77, 0, 48)};
    struct Case {
        float x, vx;
        int xi, offset, direction;
    } cases[] = {{10.0078125f, -0.75f, 641, 500, 6}, {10.0078125f, 0.75f, 640, 500, 2}, {10.5f, 0.75f, 672, 0, 2}};
    for (const Case& c : cases) {
        Ambient::Flyer f;
        f.x = c.x;
        f.y = 20;
        f.vx = c.vx;
        f.timeLeft = 30;
        a.flyers = {f};
        const std::vector<Ambient::FlyerRecord> r = a.flyerRecords();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].xi, c.xi) << c.x << " " << c.vx;
        EXPECT_EQ(r[0].yi, 1280);
        EXPECT_EQ(r[0].offset, c.offset);
        // Directions count clockwise in eighths from north, so 2 is east and 6 is west.
        EXPECT_EQ(r[0].direction, c.direction);
        EXPECT_EQ(r[0].typeName, "gull");
        EXPECT_EQ(r[0].typeId, 77);
        EXPECT_EQ(r[0].speed, 48);
    }

    // Restoring drops records of types the game no longer has, and damaged ones.
    std::vector<Ambient::FlyerRecord> records = a.flyerRecords();
    records[0].soundName = "sounds/horn.wav";
    records[0].attenuation = 200;
    Ambient::FlyerRecord stranger = records[0];
    stranger.typeName = "dragon";
    Ambient::FlyerRecord broken = records[0];
    // A NaN makes every ordered comparison false, so a check such as "timeLeft <= 0" alone would
    // let this record through.
    broken.timeLeft = std::nanf("");
    records.push_back(stranger);
    records.push_back(broken);
    a.listener = hearAll;
    a.restore(records);
    // Restoring replaces the flyers already there, and starts the saved launch sound again at its
    // saved attenuation.
    ASSERT_EQ(a.flyers.size(), 1u);
    EXPECT_EQ(a.flyers[0].x, 10.5f);
    EXPECT_EQ(a.flyers[0].launchTrack, 1);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"loop sounds/horn.wav 10 200"});

    // A flyer put back by its record's direction, speed and offset.
    ASSERT_TRUE(a.addFlyer(map, "gull", 10, 20, 6, 0, 500));
    EXPECT_FLOAT_EQ(a.flyers.back().x, 10 - 0.5f / 64);
    EXPECT_FLOAT_EQ(a.flyers.back().vx, -0.75f);
    EXPECT_FALSE(a.addFlyer(map, "dragon", 10, 20, 6, 0, 0));
    EXPECT_FALSE(a.addFlyer(WorldMap{}, "gull", 10, 20, 6, 0, 0));
    EXPECT_FALSE(a.addFlyer(map, "gull", 60, 20, 2, 64, 0)); // already past the far side
    // Flyers put back by restore or addFlyer don't count as launched.
    EXPECT_EQ(a.launched, 0);

    a.types[0].lastLaunch = 90;
    const std::vector<Ambient::CountRecord> counts = a.saveCounts();
    a.resetCounts();
    EXPECT_EQ(a.types[0].lastLaunch, 0);
    // Counts are matched by type name, so the unknown dragon entry is passed over and the gull
    // still gets its 90.
    a.restoreCounts({{"dragon", 5}, counts[0]});
    EXPECT_EQ(a.types[0].lastLaunch, 90);
}

TEST(AmbientDrawing, FlyersAreDrawnAboveTheGroundFacingTheirScreenMotion) {
    animtest::Canvas canvas;
    const Pallet palette = animtest::ramp();
    std::vector<std::pair<std::string, AniFile::Direction*>> views;
    for (const char* name : {"N", "NE", "E", "SE", "S", "SW", "W", "NW"})
        views.push_back({name, animtest::direction({animtest::solid(1, 1, 5), animtest::solid(1, 1, 6)}, &palette)});
    std::unique_ptr<Animation> art = animtest::animation(views);
    // Frame time is in milliseconds and age in seconds: an age of 0.15 is 150 ms, which falls in
    // the second frame, number 1.
    art->frameTime = 100;
    WorldMap map = mapOf(10, 10);
    struct Seen {
        float x, y;
        CompassDirection direction;
        int frame;
    };
    std::vector<Seen> seen;
    // These flags are static and shared with other tests, so their values are kept and put back.
    const bool lighting = Animation::lightingActive, daynight = ExtraFlags::daynight;
    Animation::lightingActive = ExtraFlags::daynight = true;
    Animation::drawObserver = [&](SDL_Renderer*, Animation*, float x, float y, CompassDirection d, int frame) {
        seen.push_back({x, y, d, frame});
    };

    Ambient a;
    a.types = {type("gull", 1, 0)};
    a.types[0].animation = art.get();
    a.types[0].shadow = art.get();
    Ambient::Flyer f;
    f.x = 3.5f;
    f.y = 4.25f;
    f.vx = 1;
    f.age = 0.15f;
    f.timeLeft = 9;
    a.flyers = {f};
    // A plain projection: x across, y down, height raising the point.
    const Ambient::Projection flat = [](float x, float y, float h) { return SDL_FPoint{x * 10, y * 10 - h}; };
    EXPECT_EQ(Ambient::groundHeight(map, 3.5f, 4.25f), 0);
    EXPECT_EQ(Ambient::groundHeight(map, -1, 4), 0);
    a.draw(canvas.renderer, flat, map);
    a.drawShadows(canvas.renderer, flat, map);
    // Reset before the first ASSERT, which would leave the test early. The observer refers to the
    // local seen and must not outlive it.
    Animation::drawObserver = nullptr;
    Animation::lightingActive = lighting;
    ExtraFlags::daynight = daynight;

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].x, 35);
    // The flyer is drawn 9 above the ground, 42.5 - 9, while its shadow, drawn second, stays on
    // the ground at 42.5.
    EXPECT_FLOAT_EQ(seen[0].y, 42.5f - 9);
    EXPECT_EQ(seen[0].direction, CompassDirection::E);
    EXPECT_EQ(seen[0].frame, 1);
    EXPECT_FLOAT_EQ(seen[1].y, 42.5f);

    struct Case {
        float vx, vy;
        CompassDirection d;
    } cases[] = {{0, -1, CompassDirection::N},  {1, -1, CompassDirection::NE}, {0, 1, CompassDirection::S},
                 {-1, 1, CompassDirection::SW}, {-1, 0, CompassDirection::W},  {-1, -1, CompassDirection::NW}};
    // The facing comes from the motion as projected. Here map y runs down the screen, so a vy of
    // -1 faces north.
    for (const Case& c : cases) {
        Ambient::Flyer g;
        g.vx = c.vx;
        g.vy = c.vy;
        EXPECT_EQ(Ambient::screenDirection(flat, g), c.d) << c.vx << " " << c.vy;
    }
}

TEST(AmbientTypes, TypesAreReadFromTheListWithTheirSoundsAndShadows) {
    auto ani = [](const std::string& folder) {
        std::vector<std::string> parts;
        // Splits the path at each slash. When none is left, min turns npos into the length, the
        // last part is taken, and at then passes the end and stops the loop.
        for (size_t at = 0, next; at <= folder.size(); at = next + 1) {
            next = std::min(folder.find('/', at), folder.size());
            parts.push_back(folder.substr(at, next - at));
        }
        return testkit::aniFile({parts, {"N", "S"}, 0, 4, 0, 4});
    };
    testkit::ArtFile frame;
    frame.palette = "sky/p.pal";
    frame.frames = {animtest::solid(4, 4, 1)};
    const std::string view = testkit::graphicFile(frame);
    zootest::ZooGame game(
        {{"sky/p.pal", testkit::palFile({testkit::rgb(0, 0, 0), testkit::rgb(9, 9, 9)})},
         {"ambient.cfg", "[ambient]\r\nowl = sky/owl.cfg\r\nbat = sky/bat.cfg\r\nfog = sky/none.cfg\r\n"},
         {"sky/owl.cfg", "[characteristics/integers]\r\ncspeed = 70\r\ncfrequency = 40\r\ncnameid = 600\r\n"
                         "cforceshadowblack = 0\r\ncsoundloop = 2\r\nchasshadowimages = 1\r\n"
                         "[characteristics/strings]\r\ncsoundname = Sky/Owl.snd\r\n"
                         "[animations]\r\nidle = Sky/Owl/Idle.ani\r\nshadowidle = sky/owl/shade\r\n"},
         {"sky/owl.snd", "[ambientlevels]\r\ngroup = night\r\n[night]\r\nchance = 9\r\n"
                         "sound = Sounds/Hoot.wav\r\nsound = sounds/flap.wav\r\nprob = 3\r\n"},
         {"sky/owl/idle.ani", ani("sky/owl/idle")},
         {"sky/owl/idle/N", view},
         {"sky/owl/idle/S", view},
         {"sky/owl/shade.ani", ani("sky/owl/shade")},
         {"sky/owl/shade/N", view},
         {"sky/owl/shade/S", view},
         {"sky/bat.cfg", "[characteristics/integers]\r\ncnameid = 601\r\n[animations]\r\nidle = sky/bat\r\n"}});
    // The frames name sky/p.pal, so the palettes are registered before loadTypes reads the art.
    for (const std::string& key : game.resources().list("", ".pal"))
        game.resources().palletManager().setLocation(key, game.resources().locate(key));
    // Must exist before loadTypes runs in order to catch its line.
    testkit::LogCapture log;
    Ambient a;
    a.loadTypes(&game.resources());
    ASSERT_EQ(a.types.size(), 1u); // the bat has no animation, the fog no file
    const Ambient::FlyerType& owl = a.types[0];
    EXPECT_EQ(owl.name, "owl");
    EXPECT_EQ(owl.speed, 70);
    EXPECT_EQ(owl.frequency, 40);
    EXPECT_EQ(owl.id, 600);
    EXPECT_FALSE(owl.forceShadowBlack);
    // The file says 2, which doesn't count as on.
    EXPECT_FALSE(owl.soundLoop);
    EXPECT_NE(owl.animation, nullptr);
    EXPECT_NE(owl.shadow, nullptr);
    EXPECT_EQ(owl.chance, 9);
    ASSERT_EQ(owl.sounds.size(), 2u);
    // Names come out in lower case, though the file writes Sounds/Hoot.wav.
    EXPECT_EQ(owl.sounds[0].name, "sounds/hoot.wav");
    // Probs pair with sounds by order, not by the line they follow: the only prob stands after the
    // second sound but belongs to the first, and the second falls back to 100.
    EXPECT_EQ(owl.sounds[0].prob, 3);
    EXPECT_EQ(owl.sounds[1].prob, 100);
    EXPECT_TRUE(log.contains("[Ambient] 1 flyers"));

    // Types are read once per world.
    a.types[0].speed = 1;
    a.loadTypes(&game.resources());
    // A second read would have put 70 back.
    EXPECT_EQ(a.types[0].speed, 1);
}

} // namespace

} // namespace kx1
