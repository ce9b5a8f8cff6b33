// The sample game's game screen as a player reads it, at 800x600, 1280x720 and 1920x1080: a freeform zoo is
// started as the program starts one, with animals, a keeper and guests, and every window is drawn alone, each
// page of it in turn. Each shown element lies inside its window, each window inside the screen, no two
// texts overlap, no text lies on a button, every button has a caption or a picture and a tooltip, and every
// list shows its rows with their pictures. The pictures go to the test artifacts. The HUD's date, which
// follows the zoo's calendar from day to day, is checked in a running zoo too.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "GameStartGuard.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "shell/GameStart.h"
#include "shell/HudTexts.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "shell/ZooBookkeepingShell.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiScale.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {
namespace {

// The sample game's freeform zoo started as the player starts it, with two animals in the pen, a keeper and
// a few minutes of play.
struct SampleZoo {
    SampleZoo() {
        world.mapDesignLoader = SaveGame::loadMapDesign;
        simulationFrame.resources = &game.resources;
        saved = gameWorld;
        gameWorld = &world;
        for (const std::string& key : game.resources.list("", ".pal"))
            game.resources.palletManager().setLocation(key, game.resources.locate(key));
        game.resources.loadPalettes(&game.progress, 100);
    }
    ~SampleZoo() {
        destroyHud();
        simulationFrame = SimulationFrame();
        gameWorld = saved;
        activeGoals = nullptr;
        economy = savedEconomy;
        ExtraFlags::optionswindow = optionsWindow;
        ExtraFlags::celebrations = celebrations;
    }
    bool start() {
        ScenarioManager::FreeformMap map;
        map.file = "freeform/samplesmall.scn";
        map.title = "Meadow";
        if (!startFreeform(&game.resources, map) || !currentHud)
            return false;
        const int ambler = world.animals.typeIndex("animals/ambler/ambler.ai");
        for (const auto& [x, y, female] : {std::tuple{21.5f, 21.5f, false}, std::tuple{24.5f, 23.5f, true}})
            if (world.animals.adopt(ambler, female, x, y, &world.map, &world.fenceAnswers, false, 0) < 0)
                return false;
        const int keeper = world.staff.typeIndex("staff/keeper/keeper.ai");
        if (world.staff.hire(keeper, 16.5f, 17.5f, world.map, world.fences, 0) < 0)
            return false;
        return true;
    }
    // Runs the zoo in one-second steps, with the books and counts kept after each as a frame keeps them.
    void play(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            simulationStep(1.0f, 1.0f);
            zooBookkeeping(&game.resources, world, *currentHud, static_cast<uint32_t>(s + 1) * 1000);
        }
    }
    testkit::GameStartGuard guard;
    Economy savedEconomy = economy;
    bool optionsWindow = ExtraFlags::optionswindow;
    bool celebrations = ExtraFlags::celebrations;
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    World* saved = nullptr;
};

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string describe(const SDL_Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return out.str();
}

std::string nameOf(const UiElement* e) {
    return e->name() + " #" + std::to_string(e->id);
}

// The rectangle an element shows in: a list's own rectangle, a text's lines, otherwise its bounds.
SDL_Rect shownRect(const UiElement* e) {
    if (auto* list = dynamic_cast<const UiListBox*>(e))
        return list->screenRect;
    if (auto* text = dynamic_cast<const UiText*>(e))
        return text->textBounds;
    return e->bounds();
}

// Every element that shows: not hidden, nor inside a hidden one.
void shownElements(const std::vector<std::unique_ptr<UiElement>>& children, std::vector<UiElement*>& out) {
    for (const auto& child : children) {
        if (!child || child->hidden)
            continue;
        out.push_back(child.get());
        shownElements(child->children, out);
    }
}

// The checks of one window as drawn, against its frame on the screen `area`.
void checkWindow(UiGameScreen& screen, const UiGameScreen::Panel& panel, const SDL_Rect& area,
                 const std::string& where) {
    SCOPED_TRACE(where);
    const SDL_Rect frame = panel.window ? panel.rect : area;
    if (panel.window) {
        EXPECT_TRUE(inside(frame, area)) << "the window " << describe(frame) << " leaves the screen " << describe(area);
    }
    std::vector<UiElement*> shown;
    shownElements(panel.layout->children, shown);
    std::vector<const UiText*> texts;
    std::vector<const UiButton*> buttons;
    for (UiElement* e : shown) {
        const SDL_Rect r = shownRect(e);
        if (r.w > 0 && r.h > 0) {
            EXPECT_TRUE(inside(r, frame))
                << nameOf(e) << " at " << describe(r) << " outside its window " << describe(frame);
        }
        if (auto* text = dynamic_cast<const UiText*>(e); text && text->textBounds.w > 0)
            texts.push_back(text);
        if (auto* button = dynamic_cast<UiButton*>(e)) {
            buttons.push_back(button);
            const bool plainFace =
                button->animationName().find("buttons/face") != std::string::npos || button->animationName().empty();
            EXPECT_TRUE(!button->caption.empty() || !plainFace || button->icon)
                << nameOf(e) << " has neither caption nor picture";
            const SDL_Rect b = button->drawRect;
            screen.lastMouseX = b.x + b.w / 2;
            screen.lastMouseY = b.y + b.h / 2;
            if (!screen.dialogOpen()) {
                EXPECT_FALSE(screen.tooltipText().empty()) << nameOf(e) << " has no tooltip";
            }
        }
        if (auto* list = dynamic_cast<UiListBox*>(e); list && !list->rows.empty()) {
            const int rows = static_cast<UiScrollable*>(list)->visibleRows();
            EXPECT_GE(rows, 1) << nameOf(e) << " shows no row";
            EXPECT_LE(list->textHeight, list->richRows || list->toggleSelect ? list->dy : list->rowHeight)
                << nameOf(e) << ": its text is taller than its rows";
            for (int i = list->scrollRow; i < list->scrollRow + rows && i < static_cast<int>(list->rows.size()); ++i) {
                const UiListBox::Row& row = list->rows[static_cast<size_t>(i)];
                if (!row.iconName.empty()) {
                    EXPECT_TRUE(row.icon || row.iconTexture)
                        << nameOf(e) << " row " << i << ": no picture " << row.iconName;
                }
            }
        }
        if (auto* region = dynamic_cast<UiScrollingRegion*>(e); region && !region->items.empty()) {
            EXPECT_GE(region->rows() * region->columns(), 1) << nameOf(e);
            const int first = region->scrollRow * region->columns();
            const int end = std::min<int>(first + region->rows() * region->columns(), region->items.size());
            for (int i = first; i < end; ++i) {
                EXPECT_TRUE(inside(region->cellRect(i), region->bounds())) << nameOf(e) << " cell " << i;
                EXPECT_TRUE(region->itemAnimations[static_cast<size_t>(i)])
                    << nameOf(e) << " cell " << i << ": no picture " << region->items[static_cast<size_t>(i)].icon;
            }
        }
    }
    // The HUD's view pad, the list pad and the buttons and guest meter above them stand over the windows at the
    // screen's lower right: no text or button of a window lies under them.
    if (panel.window)
        for (int id : {1034, 1036, 1013, 1075, 1099, 1066, 1067, 1068})
            if (const UiElement* pad = screen.find(id); pad && !pad->hidden) {
                const SDL_Rect p = pad->bounds();
                for (const UiText* t : texts)
                    EXPECT_FALSE(SDL_HasIntersection(&t->textBounds, &p))
                        << nameOf(t) << " \"" << t->text << "\" lies under the HUD's " << nameOf(pad);
                for (const UiButton* b : buttons)
                    EXPECT_FALSE(SDL_HasIntersection(&b->drawRect, &p))
                        << "the button " << nameOf(b) << " lies under the HUD's " << nameOf(pad);
            }
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(SDL_HasIntersection(&texts[i]->textBounds, &texts[j]->textBounds))
                << nameOf(texts[i]) << " \"" << texts[i]->text << "\" " << describe(texts[i]->textBounds) << " and "
                << nameOf(texts[j]) << " \"" << texts[j]->text << "\" " << describe(texts[j]->textBounds) << " overlap";
        for (const UiButton* b : buttons)
            EXPECT_FALSE(SDL_HasIntersection(&texts[i]->textBounds, &b->drawRect))
                << nameOf(texts[i]) << " \"" << texts[i]->text << "\" lies on the button " << nameOf(b);
    }
}

// The checks of the open dialog: its elements inside its frame, inside the screen, every button captioned.
void checkDialog(UiGameScreen& screen, const SDL_Rect& area, const std::string& where) {
    SCOPED_TRACE(where);
    UiLayout* dialog = screen.dialog.layout;
    ASSERT_NE(dialog, nullptr);
    const SDL_Rect frame = dialog->bounds();
    EXPECT_TRUE(inside(frame, area)) << "the dialog " << describe(frame);
    std::vector<UiElement*> shown;
    shownElements(dialog->children, shown);
    for (UiElement* e : shown) {
        const SDL_Rect r = shownRect(e);
        if (r.w > 0 && r.h > 0) {
            EXPECT_TRUE(inside(r, frame))
                << nameOf(e) << " at " << describe(r) << " outside the dialog " << describe(frame);
        }
        if (auto* button = dynamic_cast<UiButton*>(e)) {
            EXPECT_FALSE(button->caption.empty()) << nameOf(e) << " has no caption";
        }
        if (auto* text = dynamic_cast<UiText*>(e); text && text->id == dialog->id + 6) {
            EXPECT_GT(text->textBounds.w, 0) << "the dialog shows no text";
        }
    }
}

// A window of a size: the game screen drawn as the program draws it over the whole window, at the window's UI
// scale. One renderer serves every size (the screen's pictures belong to the renderer they were made for): it
// draws into the top left corner of a canvas as large as the largest window.
struct Screen {
    Screen(rendertest::Canvas& canvas, int w, int h)
        : canvas(canvas), w(w), h(h), name(std::to_string(w) + "x" + std::to_string(h)) {}
    SDL_Rect draw(UiGameScreen& screen) {
        canvas.clear();
        screen.lastMouseX = screen.lastMouseY = -1; // no tooltip of the checks over the pictures
        const float scale = uiScale(w, h);
        const SDL_Rect area{0, 0, static_cast<int>(std::lround(w / scale)), static_cast<int>(std::lround(h / scale))};
        SDL_Rect window{0, 0, w, h};
        SDL_RenderSetClipRect(canvas.renderer, &window);
        // Twice, as a running game draws every frame: windows are placed on each draw.
        for (int pass = 0; pass < 2; ++pass)
            drawAtUiScale(canvas.renderer, screen.resourceManager, scale, [&](SDL_Renderer* r) {
                screen.draw(r, &area);
                screen.drawDialog(r, area);
            });
        SDL_RenderSetClipRect(canvas.renderer, nullptr);
        return area;
    }
    void save(const std::string& what, const SDL_Rect* crop = nullptr) {
        const std::filesystem::path folder = std::filesystem::path(KX1_TEST_ARTIFACTS) / "game-screen";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / (name + "-" + what + ".png")).string();
        SDL_Rect r = crop ? *crop : SDL_Rect{0, 0, w, h};
        SDL_Rect all{0, 0, w, h};
        SDL_IntersectRect(&r, &all, &r);
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitSurface(canvas.surface, &r, part, nullptr);
        EXPECT_EQ(IMG_SavePNG(part, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(part);
    }
    rendertest::Canvas& canvas;
    int w, h;
    std::string name;
};

// The window's tabs that show now: its buttons that show one of its pages, in the order of its tree.
std::vector<UiButton*> shownTabs(UiLayout* layout) {
    std::vector<UiElement*> shown;
    shownElements(layout->children, shown);
    std::vector<UiButton*> tabs;
    for (UiElement* e : shown)
        if (auto* b = dynamic_cast<UiButton*>(e); b && b->action == 3 && b->target != 0 && !b->isDisabled())
            tabs.push_back(b);
    return tabs;
}

// Presses a button where the player would, after a draw placed it.
void press(UiGameScreen& screen, UiButton* button) {
    const SDL_Rect b = button->drawRect;
    Input down;
    down.category = InputCategory::Mouse;
    down.kind = InputKind::LeftDown;
    down.x = down.x2 = b.x + b.w / 2;
    down.y = down.y2 = b.y + b.h / 2;
    screen.input({down});
    screen.input({});
}

TEST(SampleGameScreenLayout, EveryWindowReadsAtEveryWindowSize) {
    SampleZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ExtraFlags::optionswindow = false; // the in-game menu is a window of the game screen
    ASSERT_TRUE(zoo.start());
    zoo.play(240);
    UiGameScreen& screen = *currentHud;
    World& world = zoo.world;
    ASSERT_FALSE(world.guests.guests.empty()) << "no guests came";
    // Research done and a placed building that sells, for the zoo status window's lists.
    for (Research::Branch& b : Research::instance().branches)
        for (Research::Category& c : b.categories)
            for (ResearchProgram& p : c.programs)
                p.done = true;
    int shop = -1, plain = -1;
    for (const PlacedObjects::Object& o : world.objects.objects) {
        if (o.typeName == "samplehut")
            shop = o.id;
        if (o.typeName == "samplefountain")
            plain = o.id;
    }
    // A snack stand, whose window shows the goods it sells.
    ASSERT_TRUE(world.objects.add("scenery/building/snack.ai", 15.0f, 16.0f, 0));
    const int stand = world.objects.objects.back().id;
    const int pen = world.fences.exhibits.front().id;
    const int animal = world.animals.members.front().id;
    const int guest = world.guests.guests.front().id;
    const int keeper = world.staff.members.front().id;
    auto hud = [&screen]() -> const UiGameScreen::Panel& {
        for (const UiGameScreen::Panel& p : screen.panels)
            if (!p.window)
                return p;
        return screen.panels.front();
    };

    // Each window opened alone as the player opens it; empty windows by their panel.
    const std::vector<std::pair<std::string, std::function<void()>>> windows = {
        {"hud", [] {}},
        {"adopt", [&] { screen.setPanel(3, true); }},
        {"buildings", [&] { screen.setPanel(4, true); }},
        {"construction", [&] { screen.setPanel(8, true); }},
        {"hire", [&] { screen.setPanel(10, true); }},
        {"menu", [&] { screen.setPanel(5, true); }},
        {"zoostatus",
         [&] {
             screen.setPanel(14, true);
             auto* animals = dynamic_cast<UiText*>(screen.find(4115));
             ASSERT_NE(animals, nullptr);
             EXPECT_EQ(animals->text, std::to_string(world.animals.members.size())) << "the zoo's animals";
         }},
        {"research", [&] { screen.setPanel(15, true); }},
        {"exhibits", [&] { screen.showExhibit(pen); }},
        {"stafflist", [&] { screen.setPanel(31, true); }},
        {"help", [&] { screen.openHelp(0); }},
        {"animal", [&] { screen.showAnimal(animal); }},
        {"guest", [&] { screen.showGuest(guest); }},
        {"staff", [&] { screen.showStaff(keeper); }},
        {"shop",
         [&] {
             // A price of its own makes it a shop: the commerce form.
             for (PlacedObjects::Object& o : world.objects.objects)
                 if (o.id == shop)
                     o.price = 2.5f;
             screen.showBuilding(shop);
         }},
        {"snackstand", [&] { screen.showBuilding(stand); }},
        {"building", [&] { screen.showBuilding(plain); }},
        {"tankfilter", [&] { screen.setPanel(46, true); }},
        {"helicopter", [&] { screen.setPanel(1400, true); }},
    };
    const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
        {"message", [&] { screen.tell("The keeper cannot reach the exhibit: its gate is blocked by a tree."); }},
        {"confirm", [&] { screen.askConfirm("Sell this animal for $650?", [] {}); }},
        {"question",
         [&] {
             screen.askYesNoCancel(
                 "Save your zoo before you quit?", [] {}, [] {});
         }},
        {"name", [&] { screen.askName(zoo.game.resources.getString(158), "Exhibit 1", [](const std::string&) {}); }},
        {"picture",
         [&] {
             screen.popupYesNo(
                 "Animals stand where the water goes. Fill the tank?", [] {}, [] {}, "");
         }},
    };

    rendertest::Canvas canvas(1920, 1080);
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Screen out(canvas, w, h);
        for (const auto& [name, open] : windows) {
            for (const UiGameScreen::Panel& p : screen.panels)
                if (p.window && p.open)
                    screen.setPanel(p.id, false);
            open();
            SDL_Rect area = out.draw(screen);
            const UiGameScreen::Panel* shown = nullptr;
            for (const UiGameScreen::Panel& p : screen.panels)
                if ((name == "hud" && !p.window) || (p.window && p.open))
                    shown = &p;
            ASSERT_NE(shown, nullptr) << name << " did not open";
            checkWindow(screen, hud(), area, out.name + " " + name + ": the HUD");
            checkWindow(screen, *shown, area, out.name + " " + name);
            // A buy window opens on a category, its rows shown.
            for (const UiGameScreen::ItemList& list : screen.itemLists)
                if (list.panel == shown->id) {
                    EXPECT_FALSE(list.entries.empty()) << out.name << " " << name << " opens on no rows";
                }
            out.save(name, shown->window ? &shown->rect : nullptr);
            if (!shown->window)
                continue;
            // Each page of the window in turn; a page's own tabs show once it does, and are taken first.
            std::set<UiButton*> seen;
            for (;;) {
                UiButton* next = nullptr;
                for (UiButton* tab : shownTabs(shown->layout))
                    if (!seen.count(tab))
                        next = tab;
                if (!next)
                    break;
                seen.insert(next);
                press(screen, next);
                area = out.draw(screen);
                const std::string page = name + "-" + std::to_string(next->target);
                checkWindow(screen, *shown, area, out.name + " " + page);
                out.save(page, &shown->rect);
            }
            // A buy window's categories, each shown in turn.
            for (const UiGameScreen::ItemList& list : screen.itemLists) {
                if (list.panel != shown->id)
                    continue;
                for (UiButton* category : list.categoryButtons) {
                    press(screen, category);
                    area = out.draw(screen);
                    const std::string page = name + "-" + category->stringData();
                    checkWindow(screen, *shown, area, out.name + " " + page);
                    EXPECT_EQ(list.category, category->stringData()) << page;
                    EXPECT_FALSE(list.entries.empty()) << page << " lists nothing";
                    out.save(page, &shown->rect);
                }
            }
        }
        for (const UiGameScreen::Panel& p : screen.panels)
            if (p.window && p.open)
                screen.setPanel(p.id, false);
        for (const auto& [name, open] : dialogs) {
            open();
            const SDL_Rect area = out.draw(screen);
            checkDialog(screen, area, out.name + " " + name);
            out.save("dialog-" + name);
            screen.closeDialog();
        }
    }

    // The snack stand's window shows a picture of each of the two goods it sells, and no more.
    screen.showBuilding(stand);
    Screen(canvas, 1280, 720).draw(screen);
    ASSERT_TRUE(screen.isPanelOpen(21));
    for (int i = 0; i < 5; ++i) {
        auto* good = dynamic_cast<UiImage*>(screen.find(4567 + i));
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->hidden, i >= 2) << "good " << i;
        int w = 0, h = 0;
        if (i < 2) {
            EXPECT_TRUE(good->naturalSize(&w, &h)) << "good " << i << " " << good->imageName;
        }
    }
}

// With the game speed control on, the widened date box pushes the cash box and the rating 20 pixels to the
// right: the rating stays clear of the zoo status button and its bar shows through its frame.
TEST(SampleGameScreenLayout, TheGameSpeedControlKeepsTheRatingReadable) {
    SampleZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.start());
    UiGameScreen& screen = *currentHud;
    const bool fastforward = ExtraFlags::fastforward;
    ExtraFlags::fastforward = true;
    updateDateText(); // the date and the clock, as every frame sets them
    rendertest::Canvas canvas(1280, 720);
    Screen(canvas, 1280, 720).draw(screen);
    const SDL_Rect speed = screen.speedControlBox();
    ExtraFlags::fastforward = fastforward;
    UiElement* frame = screen.hudLayout->findElement(1014);
    UiElement* bar = screen.hudLayout->findElement(1015);
    UiElement* status = screen.hudLayout->findElement(1046);
    ASSERT_TRUE(frame && bar && status);
    const SDL_Rect f = frame->bounds(), b = bar->bounds(), s = status->bounds();
    EXPECT_GT(speed.w, 0);
    EXPECT_LE(f.x + f.w, s.x) << "the rating covers the zoo status button";
    EXPECT_GE(b.x, f.x);
    EXPECT_LE(b.x + b.w, f.x + f.w);
    // The bar's first pixel is the bar's own colour, not the frame's.
    const std::vector<uint32_t> shown = canvas.pixels();
    const float scale = uiScale(1280, 720);
    auto at = [&](int x, int y) {
        return shown[static_cast<size_t>(std::lround(y * scale)) * 1280 + static_cast<size_t>(std::lround(x * scale))];
    };
    EXPECT_NE(at(b.x + 1, b.y + b.h / 2), at(f.x + 2, f.y + 2));
    // The caption moved with its frame and shows: light text pixels inside the frame, above the bar.
    UiElement* caption = nullptr;
    for (const auto& child : frame->children)
        if (dynamic_cast<UiText*>(child.get()))
            caption = child.get();
    ASSERT_NE(caption, nullptr);
    const SDL_Rect c = caption->bounds();
    EXPECT_GE(c.x, f.x);
    EXPECT_LE(c.y + c.h, b.y);
    int light = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
            light += ((at(x, y) >> 8) & 0xFF) > 160 ? 1 : 0;
    EXPECT_GT(light, 10) << "the rating's caption is covered";
}

TEST(SampleGameScreenLayout, TheHudsDateFollowsTheZoosDays) {
    SampleZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.start());
    UiGameScreen& screen = *currentHud;
    // The date names the month and the year; with celebrations on, the day first.
    auto date = [&] {
        updateDateText();
        return dynamic_cast<UiText*>(screen.hudLayout->findElement(1030))->getText();
    };
    EXPECT_EQ(date(), "January, Year 1");
    ExtraFlags::celebrations = true;
    const std::string first = date();
    EXPECT_EQ(first, "1 January, Year 1");
    // A zoo day later the day has moved on, and so has the screen's own date line.
    const int day = static_cast<int>(zooSim.dayOfMonth);
    for (int s = 0; s < 60 && static_cast<int>(zooSim.dayOfMonth) == day; ++s)
        zoo.play(1);
    const std::string next = date();
    EXPECT_EQ(next, "2 January, Year 1");
    ASSERT_NE(screen.dateText, nullptr);
    EXPECT_EQ(screen.dateText->getText(), next);
    // Into the next month the month name follows.
    ExtraFlags::celebrations = false;
    for (int s = 0; s < 3600 && zooSim.months.back().month == 0; ++s)
        zoo.play(1);
    EXPECT_EQ(date(), "February, Year 1");
}

} // namespace
} // namespace kx1
