// The menu layouts of the sample game folder, built and drawn as the shell shows them.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "foundation/IniReader.h"
#include "foundation/Paths.h"
#include "render/RenderScale.h"
#include "shell/Pickers.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace kx1 {

namespace {

// Fixture that runs each test inside a copy of the sample game with resources loaded afresh. The
// copy is made once and shared, whereas the other members are built again for each test. Their
// order matters: the working directory moves to the copy before Config gets the relative name
// zoo.ini, the mods are set up before the resource manager exists, and the manager receives the
// address of a config already built. Destruction runs backwards, so the manager goes before the
// things it was built on.
struct SampleLayouts : ::testing::Test {
    // Runs once, before the first fixture object is built, which is what lets the members
    // dereference the folder. A failed copy is a fatal failure that carries its reason in the
    // error text.
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*folder / "game", &error)) << error;
    }
    // Runs when the last test's fixture is gone, so no member refers to the copy any more. The
    // pointer goes back to null, as it was before the suite began.
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // Runs when the members exist and before each test body. The resource map is loaded first,
    // then strings, then palettes, with one progress value passed through all three. If
    // Paths::init fails, the ASSERT ends this method and GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(Paths::init());
        forgetLooseFiles();
        float progress = 0;
        resources.loadResourceMap(&progress, 33);
        resources.loadStrings(&progress, 66);
        resources.loadPalettes(&progress, 100);
    }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    testkit::ScopedCwd cwd{*folder / "game"};
    testkit::SwitchedOnMods mods{user / "mods.cfg", *folder / "game" / "mods", {}};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
};
testkit::TempDir* SampleLayouts::folder = nullptr;

// The sections of a layout text that the start-screen patch rewrites, line by line, must be there as written.
bool sectionHasLine(const std::string& text, const std::string& section, const std::string& line) {
    size_t start = text.find("[" + section + "]");
    if (start == std::string::npos)
        return false;
    // The section ends at the next line that opens with a bracket, or at the end of the text if it
    // is the last one. A bracket further along a line does not end it.
    size_t end = text.find("\n[", start);
    std::string body = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The line break in front ties the match to the beginning of a line, so id = 7114 is not found
    // inside textid = 7114. The end stays open: a key with its equals sign matches whatever value
    // follows, and a carriage return after the line does no harm.
    return body.find("\n" + line) != std::string::npos;
}

TEST_F(SampleLayouts, EveryLayoutBuildsAndDraws) {
    // The comparison is exact in content and order, so a layout added to the sample or removed
    // from it needs the same change here. Names stand in byte order, where a dot comes before a
    // slash: ui/bldginfo.lyt precedes ui/bldginfo/about.lyt.
    std::vector<std::string> names = resources.list("ui/", ".lyt");
    EXPECT_EQ(names, (std::vector<std::string>{"ui/adopt.lyt",
                                               "ui/animal.lyt",
                                               "ui/animlist.lyt",
                                               "ui/anmlinfo.lyt",
                                               "ui/bldginfo.lyt",
                                               "ui/bldginfo/about.lyt",
                                               "ui/bldginfo/research.lyt",
                                               "ui/bldgshop.lyt",
                                               "ui/buildngs.lyt",
                                               "ui/colours.lyt",
                                               "ui/confirm.lyt",
                                               "ui/confirml.lyt",
                                               "ui/confirmm.lyt",
                                               "ui/constrct.lyt",
                                               "ui/constrct/terrain.lyt",
                                               "ui/credits.lyt",
                                               "ui/credpage1.lyt",
                                               "ui/credpage2.lyt",
                                               "ui/credpage3.lyt",
                                               "ui/exhibits.lyt",
                                               "ui/exhibits/about.lyt",
                                               "ui/exhibits/animals.lyt",
                                               "ui/exhibits/money.lyt",
                                               "ui/exhibits/tank.lyt",
                                               "ui/exhibits/thoughts.lyt",
                                               "ui/gameopt1.lyt",
                                               "ui/gameopt2.lyt",
                                               "ui/gameopt3.lyt",
                                               "ui/gameoptg.lyt",
                                               "ui/gameopts.lyt",
                                               "ui/gamescrn.lyt",
                                               "ui/goals.lyt",
                                               "ui/guest.lyt",
                                               "ui/guest/needs.lyt",
                                               "ui/guest/thoughts.lyt",
                                               "ui/guestlst.lyt",
                                               "ui/helicopt.lyt",
                                               "ui/help.lyt",
                                               "ui/hire.lyt",
                                               "ui/kprinfo.lyt",
                                               "ui/main.lyt",
                                               "ui/mapselec.lyt",
                                               "ui/msglist.lyt",
                                               "ui/newname.lyt",
                                               "ui/paint.lyt",
                                               "ui/research.lyt",
                                               "ui/scenario.lyt",
                                               "ui/scenbtn.lyt",
                                               "ui/shows.lyt",
                                               "ui/staff.lyt",
                                               "ui/staff/areas.lyt",
                                               "ui/staff/duties.lyt",
                                               "ui/staff/work.lyt",
                                               "ui/stafflst.lyt",
                                               "ui/stafftype.lyt",
                                               "ui/startup.lyt",
                                               "ui/tankfilt.lyt",
                                               "ui/xpac.lyt",
                                               "ui/zoostat.lyt",
                                               "ui/zoostat/awards.lyt",
                                               "ui/zoostat/books.lyt",
                                               "ui/zoostat/donate.lyt",
                                               "ui/zoostat/graphs.lyt",
                                               "ui/zoostat/guests.lyt",
                                               "ui/zoostat/profit.lyt",
                                               "ui/zoostat/rating.lyt",
                                               "ui/zoostat/research.lyt",
                                               "ui/zoostat/shops.lyt",
                                               "ui/zoostat/zoo.lyt"}));
    std::filesystem::path artifacts = KX1_TEST_ARTIFACTS;
    std::filesystem::create_directories(artifacts);

    // The software renderer draws into this surface's own memory, so the test reads pixels
    // straight from it. One surface and one renderer serve all the layouts in turn.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const SDL_Rect screen{0, 0, 800, 600};
    for (const std::string& name : names) {
        // The game screen's list of its windows and its message line: a file of sections, no screen.
        if (name == "ui/main.lyt")
            continue;
        // Wipes the layout drawn before, so that the pixel count and the saved picture belong to
        // this one alone.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Made anew for each layout, so a message found below belongs to this one. It starts
        // before the layout is built, because building can log trouble as well as drawing.
        testkit::LogCapture log;
        IniReader* reader = resources.getIniReader(name);
        ASSERT_NE(reader, nullptr) << name;
        UiLayout layout(reader, &resources);
        EXPECT_FALSE(layout.children.empty()) << name;
        layout.draw(renderer, &screen);
        for (const char* trouble : {"Unknown UI element", "Could not determine", "was not found for element",
                                    "UiLayout: ", "SDL_RenderTexture failed"})
            EXPECT_FALSE(log.contains(trouble)) << name << ": " << trouble;

        // Something of every screen shows: the background picture or at least its texts and boxes.
        size_t lit = 0;
        SDL_LockSurface(surface);
        // The mask drops alpha, as the cleared background is opaque black, 0xFF000000, and must
        // count as unlit. A row of 800 four-byte pixels takes 3200 bytes with no padding, so a
        // single index runs over the whole surface.
        for (int i = 0; i < 800 * 600; ++i)
            lit += (static_cast<uint32_t*>(surface->pixels)[i] & 0xFFFFFF) != 0;
        SDL_UnlockSurface(surface);
        // 1000 of 480000 pixels is about 0.2 per cent, which rules out an empty frame and still
        // lets a small window pass.
        EXPECT_GT(lit, 1000u) << name;

        // Cuts the three characters of ui/ and the four of .lyt: ui/bldginfo/about.lyt has 21
        // characters, so 14 are kept from the third on, giving bldginfo/about.png. The slash then
        // becomes a hyphen, and the picture lands directly in the artifacts folder, where no
        // subfolders are made.
        std::string file = name.substr(3, name.size() - 7) + ".png";
        std::replace(file.begin(), file.end(), '/', '-');
        EXPECT_EQ(IMG_SavePNG(surface, (artifacts / file).string().c_str()), 0) << IMG_GetError();
    }
    // The renderer goes first, since it draws into the surface and must not outlive it.
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(std::filesystem::is_regular_file(artifacts / "startup.png"));
}

// Proves that a picture is drawn by comparing the same area of the screen before and after it is
// set. Whatever the layout draws there anyway is in both shots, so just the pixels the picture
// changes are counted.
TEST_F(SampleLayouts, ThePickersHaveTheirPictures) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const SDL_Rect screen{0, 0, 800, 600};
    // The pixels of the preview's place in the frame drawn.
    auto shot = [&](UiLayout& layout) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        layout.draw(renderer, &screen);
        // Presenting carries out any drawing SDL still holds in its queue, so the surface has the
        // whole frame when it is read.
        SDL_RenderPresent(renderer);
        std::vector<uint32_t> pixels;
        // The place is fixed for both layouts: 370 by 276 pixels from 404, 144. Each shot has
        // 102120 entries, and the same index means the same pixel in any two of them. If the
        // picture box moves in a layout file, these numbers have to follow.
        for (int y = 144; y < 144 + 276; ++y)
            for (int x = 404; x < 404 + 370; ++x)
                pixels.push_back(static_cast<uint32_t*>(surface->pixels)[y * 800 + x]);
        return pixels;
    };
    // Each picker's picture shows over its frame: a freeform map's preview, a locked scenario's padlock.
    struct Case {
        const char* layout;
        int id;
        const char* graphic;
        const char* palette;
    } cases[] = {
        {"ui/mapselec.lyt", 11501, "freeform/samplesmall/N", "freeform/samplesmall/samplesmall.pal"},
        {"ui/scenario.lyt", 50001, "ui/scenario/samplelock/N", "ui/scenario/samplelock/samplelock.pal"},
    };
    for (const Case& c : cases) {
        UiLayout layout(resources.getIniReader(c.layout), &resources);
        // The cast gives null for a missing id and also for an element of another kind, and the
        // ASSERT then stops the test before the pointer is used.
        auto* picture = dynamic_cast<UiImage*>(layout.findElement(c.id));
        ASSERT_NE(picture, nullptr) << c.layout;
        const std::vector<uint32_t> empty = shot(layout);
        picture->setPreview(c.graphic, c.palette);
        const std::vector<uint32_t> shown = shot(layout);
        size_t changed = 0;
        for (size_t i = 0; i < empty.size(); ++i)
            changed += empty[i] != shown[i];
        // About 2 per cent of the area, low enough for a picture that covers a part of the box.
        EXPECT_GT(changed, 2000u) << c.layout << ": the picture hardly shows";
    }
    // An open scenario of the sample's own shows its scene, as the picker's page puts it there.
    UiLayout picker(resources.getIniReader("ui/scenario.lyt"), &resources);
    auto* picture = dynamic_cast<UiImage*>(picker.findElement(50001));
    ASSERT_NE(picture, nullptr);
    // Taken once, before a scene is set, so each of the three files is compared with the empty box
    // and not with the scene before it.
    const std::vector<uint32_t> empty = shot(picker);
    for (const char* file : {"scenario/sample/lakeside.scn", "scenario/sample/ridge.scn", "scenario/sample/isle.scn"}) {
        picture->setImage("");
        setScenarioLockArt(picture, &resources, file, false, "A Zoo (Beginner)");
        const std::vector<uint32_t> shown = shot(picker);
        size_t changed = 0;
        for (size_t i = 0; i < empty.size(); ++i)
            changed += empty[i] != shown[i];
        // The limit is 20 times the one for the previews, about 39 per cent of the area, so a
        // scene has to fill a good part of the box.
        EXPECT_GT(changed, 40000u) << file << ": no scene in the picture box";
    }
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Looks at the layout twice: first as raw text, line by line, and then as built elements with the
// actions they answer.
TEST_F(SampleLayouts, TheStartScreenHasWhatTheShellWires) {
    std::string text = resources.getText("ui/startup.lyt");
    // The match is literal, spaces included: action and target are written without spaces round
    // the equals sign, the ids with them. Reformatting the file would fail here even if it still
    // built the same screen.
    for (const char* line : {"textid = 7114", "id = 7114", "helpid = 7124", "action=1", "target=35"})
        EXPECT_TRUE(sectionHasLine(text, "ZooItems", line)) << line;
    // The keys are given without values, so a position or font may change, but each key must stay
    // in both sections, spelled and spaced like this.
    for (const char* section : {"ZooItems", "Credits"})
        for (const char* key : {"x = ", "justify = ", "dx = ", "font = ", "fontsize = ", "y = "})
            EXPECT_TRUE(sectionHasLine(text, section, key)) << section << " " << key;
    EXPECT_TRUE(sectionHasLine(text, "Exit", "y = "));

    UiLayout start(resources.getIniReader("ui/startup.lyt"), &resources);
    EXPECT_NE(dynamic_cast<UiText*>(start.findElement(7119)), nullptr);
    auto* zooItems = dynamic_cast<UiButton*>(start.findElement(7114));
    ASSERT_NE(zooItems, nullptr);
    // The name is expected in lower case although the section is written ZooItems.
    EXPECT_EQ(zooItems->name(), "zooitems");
    EXPECT_EQ(zooItems->caption, "Mods");
    EXPECT_NE(dynamic_cast<UiButton*>(start.findElement(7113)), nullptr);

    // What the buttons answer, pressed in the middle of each.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    start.draw(renderer, nullptr);
    // Sends a single left press to the middle of the element and returns the action the layout
    // answers; no release follows. For a button at x 100 that is 64 wide, the press lands at x
    // 132. The id has to exist in the layout.
    auto answer = [&](int id) {
        SDL_Rect r = start.findElement(id)->bounds();
        Input in;
        in.category = InputCategory::Mouse;
        in.kind = InputKind::LeftDown;
        in.x = in.x2 = r.x + r.w / 2;
        in.y = in.y2 = r.y + r.h / 2;
        return start.input({in});
    };
    // All presses go to the same layout object one after the other, so no answer may depend on the
    // press before it.
    EXPECT_EQ(answer(7110), UiAction::FreeformPicker);
    EXPECT_EQ(answer(7111), UiAction::ScenarioPicker);
    EXPECT_EQ(answer(7112), UiAction::LoadChosenSave);
    EXPECT_EQ(answer(7113), UiAction::LoadLastSave);
    EXPECT_EQ(answer(7114), UiAction::ModsScreen);
    EXPECT_EQ(answer(7115), UiAction::Credits);
    EXPECT_EQ(answer(7116), UiAction::Quit);
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(SampleLayouts, CreditsPagesAndTheirLists) {
    UiLayout creditsScreen(resources.getIniReader("ui/credits.lyt"), &resources);
    for (int page : {7210, 7211, 7212})
        EXPECT_NE(dynamic_cast<UiLayout*>(creditsScreen.findElement(page)), nullptr) << page;
    // The pages share one screen, so at the beginning the first must show and the second must be
    // hidden.
    EXPECT_FALSE(creditsScreen.findElement(7210)->hidden);
    EXPECT_TRUE(creditsScreen.findElement(7211)->hidden);
    // The first argument works as the beginning of a path and not as a folder name, so both
    // credits.cfg and credits2.cfg come back.
    EXPECT_EQ(resources.list("ui/credits", ".cfg"), (std::vector<std::string>{"ui/credits.cfg", "ui/credits2.cfg"}));
    // This reader is not handed to a layout, so the test owns it and frees it through the
    // unique_ptr.
    std::unique_ptr<IniReader> first(resources.getIniReader("ui/credits.cfg"));
    // The default of 0 differs from both expected values, so a missing section or key fails here.
    // The 7210 read from the list is the id of the page that shows first.
    EXPECT_EQ(first->getIntOr("credits", "version", 0), 1);
    EXPECT_EQ(first->getIntOr("first", "layout", 0), 7210);

    // The pickers carry the elements their screens fill.
    UiLayout scenarios(resources.getIniReader("ui/scenario.lyt"), &resources);
    for (int id : {50001, 50002, 50003, 50004, 50005, 50006, 50008})
        EXPECT_NE(scenarios.findElement(id), nullptr) << id;
    UiLayout maps(resources.getIniReader("ui/mapselec.lyt"), &resources);
    for (int id : {11501, 11504, 11505, 11507, 11510, 11511, 11512, 11513, 11531})
        EXPECT_NE(maps.findElement(id), nullptr) << id;
}

// Buttons draw the views of their animation: the normal view at rest, the highlighted one under the mouse,
// and never the flat box of a button without art.
TEST_F(SampleLayouts, ButtonsDrawTheirAnimationViews) {
    // Two buttons in one small layout: the first has an animation and no size, the second a size
    // and no animation. The second supplies the flat face that the first must not show.
    const std::string text = "[layoutinfo]\r\nname=t\r\n[ok]\r\ntype=UIButton\r\nid=5\r\nx=100\r\ny=100\r\n"
                             "animation=ui/sample/okbutton\r\n[plain]\r\ntype=UIButton\r\nid=6\r\nx=300\r\n"
                             "y=100\r\ndx=64\r\ndy=24\r\n";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const SDL_Rect screen{0, 0, 800, 600};
    // The layout is read from memory by pointer and length, while its animation still comes from
    // the sample's resources.
    UiLayout layout(new IniReader(text.data(), text.size()), &resources);
    auto* ok = dynamic_cast<UiButton*>(layout.findElement(5));
    ASSERT_NE(ok, nullptr);
    auto pixelAt = [&](int x, int y) {
        SDL_LockSurface(surface);
        uint32_t p = static_cast<uint32_t*>(surface->pixels)[y * 800 + x] & 0xFFFFFF;
        SDL_UnlockSurface(surface);
        return p;
    };
    auto drawAll = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        layout.draw(renderer, &screen);
    };
    drawAll();
    const SDL_Rect box = ok->bounds();
    EXPECT_EQ(box.w, 64); // the animation's frame size
    EXPECT_EQ(box.h, 24);
    // Near the left edge and halfway down: with the box at 100, 100 and 64 by 24 in size, this is
    // 104, 112. The same point is read at rest and under the mouse.
    const int cx = box.x + 4, cy = box.y + box.h / 2;
    // 332, 112 is the middle of the plain button: 300 + 64 / 2 and 100 + 24 / 2. Of the two checks
    // below, the first rules out a button that drew nothing and the second one drawn as a flat
    // box.
    const uint32_t plainFace = pixelAt(332, 112), normal = pixelAt(cx, cy);
    EXPECT_NE(normal, 0u);
    EXPECT_NE(normal, plainFace);

    // Moving the mouse does not touch the surface by itself, so the layout is drawn again before
    // the pixel is compared.
    std::vector<Input> move(1);
    move[0].category = InputCategory::Mouse;
    move[0].kind = InputKind::Motion;
    move[0].x = move[0].x2 = cx;
    move[0].y = move[0].y2 = cy;
    layout.input(move);
    drawAll();
    EXPECT_NE(pixelAt(cx, cy), normal);

    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

} // namespace kx1
