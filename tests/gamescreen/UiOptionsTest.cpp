// The options window: its generated layout text (section count, the stored golden texts of both places it
// opens from, the tab slots), opening and closing, the Escape rule, dragging and the lock, the wheel and the
// page scroll, the page flow of hidden rows, the help line's wrapping and a stored place off the screen.

#include "OptionsFixture.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "updates/Updater.h"
#include "updates/UpdaterShared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kx1 {

namespace {

using namespace optionstest;

std::string layoutFor(bool fromGame) {
    UiOptions::openingFromGame = fromGame;
    std::string text = UiOptions::layoutText();
    UiOptions::openingFromGame = false;
    return text;
}

int sectionCount(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '[')
            ++n;
    return n;
}

// A stored text; with KX1_UPDATE_GOLDEN set it is written from `text` first.
std::string golden(const std::string& name, const std::string& text) {
    const std::string path = std::string(KX1_SOURCE_DIR) + "/tests/gamescreen/golden/" + name;
    if (std::getenv("KX1_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OptionsLayout, TheTextHoldsEverySectionOnceAndMatchesItsGoldenTexts) {
    testkit::StateGuard guard;
    for (bool fromGame : {false, true}) {
        SCOPED_TRACE(fromGame);
        const std::string text = layoutFor(fromGame);
        // The 773 sections of the pages and the Mods page's three paging controls.
        EXPECT_EQ(sectionCount(text), 776);
        IniReader ini(text.data(), text.size());
        EXPECT_EQ(ini.sections().size(), 776u); // no name twice
        EXPECT_EQ(text, golden(fromGame ? "options-zoo.lyt" : "options-menu.lyt", text));
        EXPECT_EQ(ini.getIntOr("button9118", "y", -1), fromGame ? 312 : 278);
        EXPECT_EQ(ini.getIntOr("button9120", "y", -1), 341);
        EXPECT_EQ(ini.getIntOr("button9111", "y", -1), fromGame ? 74 : 40);
        EXPECT_EQ(ini.getIntOr("button9110", "y", -1), 40);
        // The Mods page's list starts below its three switch rows.
        EXPECT_EQ(ini.getIntOr("text17203", "y", -1), 178);
        EXPECT_EQ(ini.getIntOr("tick17300", "y", -1), 204);
        // CRLF line ends throughout, an empty line after every section but the fixed frame sections.
        EXPECT_NE(text.find("state=1\r\n[Title]"), std::string::npos);
        EXPECT_NE(text.find("justify=center\r\n[Button9110]"), std::string::npos);
        EXPECT_NE(text.find("state=4096\r\n\r\n[Button9111]"), std::string::npos);
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
    }
}

TEST(OptionsHelp, HelpLinesWrapAt54CharactersAndOnlyAPlainLetterIsUpperCased) {
    struct Case {
        std::string in, out;
    };
    const std::string word53(53, 'w'), word60(60, 'x');
    for (const Case& c : {
             Case{"short help", "Short help"},
             Case{"runs   of  spaces ", "Runs of spaces"},
             Case{"  leading blanks", "leading blanks"},
             Case{std::string(27, 'a') + " " + std::string(26, 'b'),
                  std::string(1, 'A').append(26, 'a').append(" ").append(26, 'b')},
             Case{std::string(27, 'a') + " " + std::string(27, 'b'),
                  std::string(1, 'A').append(26, 'a').append("\n").append(27, 'b')},
             Case{std::string("a ").append(word60).append(" b"), std::string("A\n").append(word60).append("\nb")},
             Case{word53, std::string(1, 'W').append(word53, 1)},
             Case{"\xc3\xa9t\xc3\xa9 long", "\xc3\xa9t\xc3\xa9 long"},
             Case{"", ""},
         })
        EXPECT_EQ(wrapHelpText(c.in), c.out) << c.in;
}

using OptionsWindow = OptionsTest;

TEST_F(OptionsWindow, OpensOnTheDisplayPageFromTheMenuAndOnTheGamePageFromAZoo) {
    open(false, -1);
    EXPECT_EQ(window->shownPage(), 1);
    EXPECT_EQ(text(9103), "Display");
    EXPECT_TRUE(button(9110)->hidden);
    window->showPage(0);
    EXPECT_EQ(window->shownPage(), 1);
    window->close();

    open(true, -1);
    EXPECT_EQ(window->shownPage(), 0);
    EXPECT_FALSE(button(9110)->hidden);
    EXPECT_FALSE(button(9201)->hidden);
    EXPECT_TRUE(button(10202)->hidden);
    window->showPage(9);
    EXPECT_EQ(text(9103), "Mod settings");
    EXPECT_TRUE(button(9118)->isSelected());
}

TEST_F(OptionsWindow, EscapeInTheOpeningFrameIsIgnoredAndClosesInTheNextWithThePendingAction) {
    open(true, -1);
    EXPECT_EQ(send({key(InputKind::Escape)}), 0);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(send({key(InputKind::Escape)}), 0);
    EXPECT_FALSE(window->isOpen());

    open(true, -1);
    draw();
    send({});
    click(9202);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->pendingAction, 0);

    // The action is answered by the input call that closes the window.
    open(true, -1);
    draw();
    send({});
    SDL_Rect r = button(9203)->bounds();
    EXPECT_EQ(send({mouse(InputKind::LeftDown, r.x + 2, r.y + 2)}), UiAction::ExitToMenu);
}

TEST_F(OptionsWindow, ReviewUpdateMakesWayOnlyForAnUpdateWindowThatItCanOpen) {
    Updater::reset();
    int opened = 0;
    for (int status : {Updater::Available, Updater::Ready}) {
        SCOPED_TRACE(status);
        {
            Updater::Shared& shared = Updater::shared();
            std::lock_guard<std::mutex> lock(shared.lock);
            shared.status = status;
        }
        // From the main menu without an update window to open, the window stays.
        window->onOpenUpdateWindow = nullptr;
        open(false, 10);
        ASSERT_NE(button(19212), nullptr);
        button(19212)->onPress();
        EXPECT_FALSE(window->closeRequested);
        window->onOpenUpdateWindow = [&] { ++opened; };
        button(19212)->onPress();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(window->closeRequested);
        window->close();
        opened = 0;
        // Inside a zoo nothing happens, the hook set or not.
        open(true, 10);
        button(19212)->onPress();
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(window->closeRequested);
        EXPECT_EQ(Updater::status(), status);
        window->close();
    }
    Updater::reset();
}

TEST_F(OptionsWindow, WithoutAStoredLockTheWindowIsLockedUntilItsGlyphIsClicked) {
    ExtraFlags::dragwindows = true;
    open();
    draw();
    send({});
    ASSERT_TRUE(window->locked);
    ASSERT_GT(window->lockRect.w, 0);
    const SDL_Rect start = window->windowRect;
    const int tx = start.x + 300, ty = start.y + 10;
    send({mouse(InputKind::LeftDown, tx, ty), mouse(InputKind::Motion, tx + 40, ty + 30),
          mouse(InputKind::LeftUp, tx + 40, ty + 30)});
    draw();
    EXPECT_EQ(window->windowRect.x, start.x);

    // Press and release on the glyph; a release away from it changes nothing.
    SDL_Rect g = window->lockRect;
    send({mouse(InputKind::LeftDown, g.x + 2, g.y + 2)});
    send({mouse(InputKind::LeftUp, g.x - 50, g.y + 2)});
    EXPECT_TRUE(window->locked);
    EXPECT_EQ(setting("Windows", "lOptions"), "<none>");
    send({mouse(InputKind::LeftDown, g.x + 2, g.y + 2)});
    send({mouse(InputKind::LeftUp, g.x + 2, g.y + 2)});
    EXPECT_FALSE(window->locked);
    EXPECT_EQ(setting("Windows", "lOptions"), "0");

    // Three pixels is no drag and writes nothing; more moves the window and stores its offset.
    send({mouse(InputKind::LeftDown, tx, ty), mouse(InputKind::Motion, tx + 3, ty - 3),
          mouse(InputKind::LeftUp, tx + 3, ty - 3)});
    EXPECT_EQ(setting("Windows", "wOptions"), "<none>");
    EXPECT_FALSE(window->dragging);
    send({mouse(InputKind::LeftDown, tx, ty), mouse(InputKind::Motion, tx + 4, ty + 10)});
    EXPECT_EQ(send({mouse(InputKind::LeftUp, tx + 4, ty + 10)}), 0);
    EXPECT_EQ(setting("Windows", "wOptions"), "4,10");
    draw();
    EXPECT_EQ(window->windowRect.x, start.x + 4);
    EXPECT_EQ(window->windowRect.y, start.y + 10);
}

TEST_F(OptionsWindow, AStoredPlaceOffTheScreenIsPulledBackAndWithoutDraggingItStaysCentred) {
    writeSetting("Windows", "wOptions", "5000,-700");
    ExtraFlags::dragwindows = true;
    open();
    draw();
    EXPECT_EQ(window->windowRect.x, 800 - 60);
    EXPECT_EQ(window->windowRect.y, 0);
    EXPECT_EQ(window->offsetX, 800 - 60 - 80);
    EXPECT_EQ(window->offsetY, -80);

    ExtraFlags::dragwindows = false;
    draw();
    EXPECT_EQ(window->windowRect.x, 80);
    EXPECT_EQ(window->windowRect.y, 80);
    EXPECT_EQ(window->lockRect.w, 0);
}

TEST_F(OptionsWindow, TheWheelOverThePageScrollsBy30WithinItsRange) {
    ExtraFlags::dragwindows = false;
    open(false, 7); // the Gameplay page is taller than its area
    draw();
    ASSERT_GT(window->pageScroll.maxScroll(), 3);
    const int inside = window->windowRect.x + 300, y = window->windowRect.y + 200;
    std::vector<Input> wheel{mouse(InputKind::Motion, inside, y), mouse(InputKind::WheelDown, inside, y)};
    window->input(wheel);
    EXPECT_EQ(window->scrollY, 30);
    EXPECT_EQ(wheel[1].kind, 0);
    send({mouse(InputKind::WheelUp, inside, y), mouse(InputKind::WheelUp, inside, y)});
    EXPECT_EQ(window->scrollY, 0);
    for (int i = 0; i < 100; ++i)
        send({mouse(InputKind::WheelDown, inside, y)});
    EXPECT_EQ(window->scrollY, window->pageScroll.maxScroll() * 10);

    std::vector<Input> outside{mouse(InputKind::Motion, 20, 20), mouse(InputKind::WheelUp, 20, 20)};
    window->input(outside);
    EXPECT_EQ(window->scrollY, window->pageScroll.maxScroll() * 10);
    EXPECT_EQ(outside[1].kind, InputKind::WheelUp);

    for (auto [height, rows] : {std::pair{330, 0}, {331, 1}, {340, 1}, {341, 2}}) {
        window->contentHeight = height;
        EXPECT_EQ(window->pageScroll.maxScroll(), rows) << height;
    }
}

TEST_F(OptionsWindow, RowsCloserThan18PixelsFlowAsOneAndHiddenRowsTakeNoSpace) {
    open(false, 5);
    draw();
    const auto& rows = window->pageScroll.rowsByPage.at(5);
    // Accessibility: the colour filter's two lines (58 and 82 with its label at 65) are rows of their own
    // where 18 pixels or more apart, and a tick 4 below its label joins it.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].y, 62);
    EXPECT_EQ((std::vector<int>(rows[0].ids.begin(), rows[0].ids.end())),
              (std::vector<int>{14202, 14204, 14201, 14203, 14205}));
    EXPECT_EQ(rows[1].y, 86);
    IniReader* ini = window->pageScroll.layoutIni;
    // The filter strength row is hidden while no filter is chosen: the pointer row moves up into its place.
    ASSERT_EQ(Display::colorFilter(), 0);
    EXPECT_TRUE(window->hiddenIds.count(14212));
    EXPECT_EQ(ini->getIntOr(button(14214)->name(), "y", -1), 154 - 40);
    Display::setColorFilter(1);
    draw();
    EXPECT_FALSE(window->hiddenIds.count(14212));
    EXPECT_EQ(ini->getIntOr(button(14214)->name(), "y", -1), 154);
    EXPECT_EQ(ini->getIntOr(button(14214)->name(), "y0", -1), 154);
}

} // namespace

} // namespace kx1

namespace kx1 {

namespace {

using namespace optionstest;

std::string describe(const SDL_Rect& r) {
    std::string out = "(";
    out += std::to_string(r.x);
    out += ", ";
    out += std::to_string(r.y);
    out += ", ";
    out += std::to_string(r.w);
    out += " x ";
    out += std::to_string(r.h);
    out += ")";
    return out;
}

std::string nameOf(const UiElement* e) {
    auto* text = dynamic_cast<const UiText*>(e);
    return e->name() + " #" + std::to_string(e->id) + (text ? " \"" + text->getText() + "\"" : std::string());
}

// Every page of the window, opened from the menu and from a zoo, drawn as the program draws it at three window
// sizes: no two texts of a page overlap (headings included), no text lies on a button, and the tabs down the
// left keep apart.
TEST_F(OptionsWindow, NoTextOverlapsAnotherOrAButtonAndTheTabsKeepApartAtEveryWindowSize) {
    rendertest::Canvas big(1920, 1080);
    for (bool fromGame : {false, true}) {
        window = std::make_unique<UiOptions>(&sample.resources);
        open(fromGame);
        for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
            const float s = uiScale(w, h);
            const SDL_Rect parent{0, 0, static_cast<int>(std::ceil(w / s)), static_cast<int>(std::ceil(h / s))};
            auto drawPage = [&] {
                big.clear();
                for (int pass = 0; pass < 2; ++pass)
                    drawAtUiScale(big.renderer, &sample.resources, s,
                                  [&](SDL_Renderer* r) { window->draw(r, &parent, 0.0f, 0.0f); });
            };
            for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
                if (page == 0 && !fromGame)
                    continue;
                SCOPED_TRACE(std::string(fromGame ? "from a zoo" : "from the menu") + " " + std::to_string(w) + "x" +
                             std::to_string(h) + " page " + std::to_string(page));
                window->showPage(page);
                // The longest resolution line: a borderless window, where the row has no slider.
                if (auto* line = dynamic_cast<UiText*>(element(10209)); line && page == 1 && element(10210)->hidden)
                    line->setText("Resolution: 1920 x 1080 (the monitor's)");
                drawPage();
                std::vector<const UiText*> texts;
                std::vector<const UiButton*> buttons;
                for (UiElement* e : window->pageControls()) {
                    if (auto* t = dynamic_cast<const UiText*>(e); t && t->textBounds.w > 0 && t->textBounds.h > 0)
                        texts.push_back(t);
                    if (auto* b = dynamic_cast<const UiButton*>(e); b && b->drawRect.w > 0)
                        buttons.push_back(b);
                }
                for (size_t i = 0; i < texts.size(); ++i) {
                    for (size_t j = i + 1; j < texts.size(); ++j)
                        EXPECT_FALSE(SDL_HasIntersection(&texts[i]->textBounds, &texts[j]->textBounds))
                            << nameOf(texts[i]) << " " << describe(texts[i]->textBounds) << " and " << nameOf(texts[j])
                            << " " << describe(texts[j]->textBounds) << " overlap";
                    for (const UiButton* b : buttons)
                        EXPECT_FALSE(SDL_HasIntersection(&texts[i]->textBounds, &b->drawRect))
                            << nameOf(texts[i]) << " " << describe(texts[i]->textBounds) << " lies on " << nameOf(b)
                            << " " << describe(b->drawRect);
                }
            }
            std::vector<SDL_Rect> tabs;
            for (int id = 9110; id <= 9120; ++id)
                if (UiButton* tab = button(id); tab && !tab->hidden && tab->drawRect.h > 0)
                    tabs.push_back(tab->drawRect);
            tabs.push_back(button(9105)->drawRect);
            std::sort(tabs.begin(), tabs.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
            EXPECT_EQ(tabs.size(), fromGame ? 11u : 10u);
            for (size_t i = 1; i < tabs.size(); ++i)
                EXPECT_GE(tabs[i].y - (tabs[i - 1].y + tabs[i - 1].h), 6)
                    << describe(tabs[i - 1]) << " and " << describe(tabs[i]) << " sit too close together";
        }
    }
}

} // namespace

} // namespace kx1
