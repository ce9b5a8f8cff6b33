/*
 * Sets up a UiGameScreen with its windows, fences, staff, animals and guests, all held in one
 * object that a test can change directly. The constructor serves each layout as a text hook, fills
 * the map, fence types and grids, then makes the screen and hands it the addresses of those
 * members. A test adds exhibits or staff, works the windows through press(), toggle(), commit()
 * and choose(), and reads the result with text(), rows(), disabled() and hidden(). What the screen
 * asks of the game is recorded in requests and centred. Global state is reset on the way in and
 * restored on the way out.
 */
#pragma once
// A game screen with the exhibit, tank filter, staff, helicopter and staff list windows loaded from layouts
// of the test's own, over a small game folder with the texts they show, and fences (on a small blank map,
// so real tanks can be walled in), staff, animals, guests and books to bind.

#include "../ui/UiFixture.h"
#include "../zoo/ZooFixtures.h"
#include "LytWriter.h"
#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/KxdFile.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "worldcore/WorldMap.h"
#include "zoo/Economy.h"
#include "zoo/ZooSim.h"

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace exwintest {

using testkit::LytWriter;

// One element of a test window: its class, id and, for buttons, its state flags.
struct Element {
    const char* type;
    int id;
    int state = 0;
};

inline std::string windowLayout(int id, const std::vector<Element>& elements,
                                const std::vector<std::vector<int>>& radioSets = {}) {
    // Elements are placed 2 apart but are 16 high, so they overlap. That does no harm to the
    // helpers below, which find an element by its id and call its callback without a mouse
    // position.
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "10"}, {"y", "10"}, {"dx", "300"}, {"dy", "300"}});
    int y = 0;
    for (const Element& e : elements) {
        LytWriter::Keys keys{{"id", std::to_string(e.id)}};
        // The state key is left out when it is 0, so such an element has just its class's default.
        if (e.state)
            keys.push_back({"state", std::to_string(e.state)});
        // The element's name is 'e' and its id, such as e4305; two elements with the same id in
        // one window would share a name.
        lyt.element(std::string(1, 'e').append(std::to_string(e.id)), e.type, LytWriter::box(10, y, 200, 16), keys);
        y += 2;
    }
    int n = 0;
    for (const auto& set : radioSets)
        lyt.radioSet("radio" + std::to_string(n++), set);
    return lyt.text();
}

// Bits for Element::state. 0x800 is 2048, the value that hudText writes for its toggles.
constexpr int kToggle = 0x800;
constexpr int kRadio = 0x1000;

// Makes elements of any one class, in spite of the name: with "UIButton" as `type` it lists plain
// buttons.
inline std::vector<Element> texts(std::initializer_list<int> ids, const char* type = "UIText") {
    std::vector<Element> out;
    for (int id : ids)
        out.push_back({type, id});
    return out;
}

// Joins the parts of a window's list. The left operand must be spelled std::vector<Element>{...},
// because a bare braced list cannot stand next to an operator.
inline std::vector<Element> operator+(std::vector<Element> a, const std::vector<Element>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Indexes into fences.types, so they must keep the order in which the constructor fills that list.
enum : int { Wood, Glass };

// Needs no start call: a constructed object has its screen ready. Tests may change the public
// members afterwards, since the screen was given their addresses and not copies.
struct ExhibitWindows {
    // The texts are part of the game before the constructor's body runs, and the layouts are
    // served before the screen is made. A test's own files come in through `entries`.
    explicit ExhibitWindows(const zootest::Entries& entries = {})
        : game(entries, {{4360, u"A keeper looks after it"},
                         {4361, u"No keeper"},
                         {4888, u"Salt water"},
                         {4889, u"Fresh water"},
                         {22101, u"January"},
                         {22102, u"February"},
                         {22103, u"March"},
                         {10002, u"Not enough money"},
                         {10551, u"Animals are inside"},
                         {4913, u"Working"},
                         {4914, u"Decayed"},
                         {4999, u"Broken"},
                         {4916, u"Serviced %s months ago"},
                         {155, u"Dismiss %s? It cost "},
                         {4232, u"All staff"},
                         {4233, u"Keepers"}}) {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        int x = 0;
        for (auto [button, target] : {std::pair{1030, 30}, {1031, 31}, {1012, 12}}) {
            // x grows before it is used, so the three buttons stand at 50, 100 and 150. As in the
            // panels' fixture, a button's id is its target plus 1000.
            LytWriter::Keys keys = LytWriter::box(x += 50, 560, 40, 20);
            keys.insert(keys.end(),
                        {{"id", std::to_string(button)}, {"action", "3"}, {"target", std::to_string(target)}});
            hud.element("t" + std::to_string(button), "UIButton", keys);
        }
        hud.element("bulldozer", "UIButton", LytWriter::box(700, 560, 40, 20), {{"id", "1028"}});
        serve("ui/gamescrn.lyt", hud.text());
        LytWriter list;
        // The names become ui/exhibit.lyt and so on, and each must have a serve() call below. A
        // new window needs an entry here and its layout there.
        for (const char* name : {"exhibit", "filter", "staff", "heli", "slist", "animal", "guest"})
            list.element(name, "UILayout", {{"layout", std::string("ui/") + name + ".lyt"}});
        serve("ui/main.lyt", list.text());

        // The five buttons flagged kRadio are the same five ids as in the radio set at the end; a
        // button added to one has to be added to the other.
        serve("ui/exhibit.lyt",
              windowLayout(30,
                           std::vector<Element>{{"UIListBox", 4305},
                                                {"UIButton", 4310, kRadio},
                                                {"UIButton", 4311, kRadio},
                                                {"UIButton", 4312, kRadio},
                                                {"UIButton", 4313, kRadio},
                                                {"UIButton", 4365, kRadio},
                                                {"UIEditableText", 4304},
                                                {"UIListBox", 4326},
                                                {"UIListBox", 4330}} +
                               texts({4349, 4317, 4319, 4321, 4323, 4325, 4347, 4364, 4877, 4882, 4868, 4871, 4872}) +
                               texts({4874, 4875, 4879, 4880, 4885, 4869, 4870}, "UIButton"),
                           {{4310, 4311, 4312, 4313, 4365}}));
        serve("ui/filter.lyt", windowLayout(46, std::vector<Element>{{"UIEditableText", 4904},
                                                                     {"UIImage", 4903},
                                                                     {"UIButton", 4906},
                                                                     {"UIButton", 4909, kRadio}} +
                                                    texts({4913, 4916, 4918, 4921, 4923, 4925})));
        // Two kinds of button are mixed here: 3578 and 3515 flip on their own, while 3562 and 3564
        // form a radio set.
        serve("ui/staff.lyt", windowLayout(17,
                                           std::vector<Element>{{"UIEditableText", 3502},
                                                                {"UIButton", 3578, kToggle},
                                                                {"UIButton", 3515, kToggle},
                                                                {"UIButton", 3562, kRadio},
                                                                {"UIButton", 3564, kRadio},
                                                                {"UIListBox", 3587},
                                                                {"UIListBox", 3569}} +
                                               texts({3503, 3505, 3565}) + texts({3570, 3606, 3579, 3580}, "UIButton"),
                                           {{3562, 3564}}));
        serve("ui/heli.lyt", windowLayout(1400, std::vector<Element>{{"UIEditableText", 1403},
                                                                     {"UIButton", 1405, kToggle},
                                                                     {"UIButton", 1419}} +
                                                    texts({1407, 1409, 1411})));
        serve("ui/slist.lyt",
              windowLayout(31, std::vector<Element>{{"UIListBox", 4205}} +
                                   texts({4235, 4216, 4218, 4241, 4245, 4222, 4243, 4220, 4224, 4226}) +
                                   texts({4215, 4217, 4240, 4244, 4221, 4242, 4219, 4223, 4225}, "UIButton")));
        serve("ui/animal.lyt", windowLayout(6, {{"UIEditableText", 3102}}));
        serve("ui/guest.lyt", windowLayout(9, {{"UIEditableText", 3402}}));
        // This layout is served by name but is not in the list of ui/main.lyt, unlike the seven
        // windows above.
        serve("ui/confirm.lyt", windowLayout(0, {{"UIText", 45006}, {"UIButton", 45010}, {"UIButton", 45011}}));

        // Written for each test, so that a value left by an earlier one does not carry over.
        EXPECT_TRUE(writeSettingInt("UI", "confirmSell", 0));
        // economy is a global, so it starts from its defaults here and is reset again in the
        // destructor.
        economy = Economy{};
        map.makeBlank(8, 8, 0);
        FenceType wood;
        wood.name = wood.key = "wood";
        wood.price = 50;
        FenceType glass;
        glass.name = glass.key = "glass";
        glass.price = 100;
        glass.tankWall = glass.indestructible = true;
        // Wood is type 0 and Glass type 1, as in the enum. Only glass is marked as a tank wall.
        fences.types = {wood, glass};
        fences.width = fences.height = 8;
        // Both grids hold one value per tile of the 8 by 8 map, hence 64: every tile is inside and
        // none is reserved. Another map size means changing width, height and both grids together.
        fences.insideGrid.assign(64, 1);
        fences.reservedGrid.assign(64, 0);
        fences.map = &map;
        fences.worldPaused = false;

        screen = std::make_unique<UiGameScreen>(&game.resources());
        // The callback only notes the position asked for; nothing moves, and a test reads centred
        // instead.
        screen->setFences(&fences, [this](float x, float y) { centred.push_back({x, y}); });
        // Requests are recorded, not carried out, so the staff list stays as it was. A test that
        // needs the effect has to apply it itself.
        screen->setStaff(&staff, [this](UiGameScreen::StaffRequest request, int id) {
            requests.push_back({static_cast<int>(request), id});
        });
        screen->setAnimals(&animals, {});
        screen->setGuests(&guests);
        // Six types, each with a kind equal to its index, so the `kind` passed to addMember, which
        // is stored as the type, fits both. It must be 0 to 5.
        staff.types.resize(6);
        for (int kind = 0; kind < 6; ++kind) {
            staff.types[size_t(kind)].kind = kind;
            staff.types[size_t(kind)].purchaseCost = 1500;
        }
    }
    ~ExhibitWindows() {
        // The archive indexes and the two flags belong to the process, not to this object, so they
        // are cleared or put back for the next test.
        KxdFile::forgetIndexes();
        ExtraFlags::smartstack = savedSmart;
        ExtraFlags::infocloseslists = savedLists;
        economy = Economy{};
    }
    void serve(const std::string& name, const std::string& text) {
        // The lambda keeps its own copy of the text, because the hook is called long after the
        // argument is gone. Serving a name again later only matters to what is read after that.
        game.resources().setTextHook(name, [text](ResourceManager*) { return text; });
    }

    // A ring of fence pieces around the tiles x0..x1, y0..y1, walled in as one exhibit; its id.
    int walledExhibit(int x0, int y0, int x1, int y1, int type, const std::string& name = "E") {
        // A piece is placed by direction and tile, and the far sides use the tile one past the
        // end. For 2,2 to 3,3 the rows are y = 2 and y = 4 and the columns x = 2 and x = 4, eight
        // pieces in all. With x1 and y1 at most 6, all of them have tile numbers within 0..7.
        for (int x = x0; x <= x1; ++x) {
            fences.place({1, x, y0}, type, 1, map);
            fences.place({1, x, y1 + 1}, type, 1, map);
        }
        for (int y = y0; y <= y1; ++y) {
            fences.place({0, x0, y}, type, 1, map);
            fences.place({0, x1 + 1, y}, type, 1, map);
        }
        std::vector<int> ids;
        // The exhibits are worked out only after the ring is closed. The call fills ids with the
        // new ones, and finishExhibit then gives them their name.
        fences.updateExhibits(ids, map, 1, 0, 1, false);
        for (int id : ids)
            fences.finishExhibit(id, name, map);
        // One call must give one new exhibit. If there is none, the failure is reported and -1
        // comes back, so the test can go on.
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? -1 : ids[0];
    }
    // An exhibit record of the list without fences around it.
    Fences::Exhibit& addExhibit(int id, const std::string& name, bool tank = false) {
        // Skips the fence code: isTank and enclosed are set by hand and do not follow from any
        // wall. The id is not checked against those in use.
        Fences::Exhibit e;
        e.id = id;
        e.name = name;
        e.isTank = tank;
        e.enclosed = true;
        fences.exhibits.push_back(e);
        // Use the reference before the next record is added, since push_back may move the earlier
        // ones.
        return fences.exhibits.back();
    }
    Staff::Member& addMember(int id, int kind, const std::string& name = "Pat") {
        // The caller picks the id, and nothing here stops two members from sharing one. The
        // returned reference has the same limit as addExhibit's.
        Staff::Member m;
        m.id = id;
        m.type = kind;
        m.name = name;
        staff.members.push_back(m);
        return staff.members.back();
    }
    // One pass of the screen with default input, for changes that show only after the screen has
    // run.
    void frame() { screen->input({}); }
    void press(int id) {
        // Calls the callback directly, so a hidden or disabled button reacts too; check that state
        // separately. A missing button or callback fails the test, but the ASSERT leaves only this
        // helper.
        auto* button = at<UiButton>(id);
        ASSERT_TRUE(button && button->onPress) << id;
        button->onPress();
    }
    // A toggle button pressed by the player: its state flips, then its callback runs.
    void toggle(int id) {
        auto* button = at<UiButton>(id);
        ASSERT_TRUE(button) << id;
        // The state flips first because the callback may read it; press() alone would run the
        // callback with the old state.
        button->setSelected(!button->isSelected());
        press(id);
    }
    void commit(int id, const std::string& typed) {
        auto* t = at<UiText>(id);
        ASSERT_TRUE(t && t->onCommit) << id;
        // The typed text goes only to the callback. The element's own text is not set here, so
        // what text() gives afterwards is the work of the callback or the screen.
        t->onCommit(typed);
    }
    void choose(int listId, int row) {
        auto* list = at<UiListBox>(listId);
        ASSERT_TRUE(list) << listId;
        // The row is selected before the callback runs, so both the argument and the list's
        // selection name the new row. Unlike press(), a list without a callback is accepted.
        list->setSelected(row);
        if (list->onSelect)
            list->onSelect(row);
    }
    // Null both for an id that does not exist and for an element of another class, so the callers
    // need only one check.
    template <class T> T* at(int id) { return dynamic_cast<T*>(screen->find(id)); }
    std::string text(int id) {
        auto* t = at<UiText>(id);
        return t ? t->getText() : "<none>";
    }
    std::vector<std::string> rows(int listId) {
        std::vector<std::string> out;
        // A missing list gives no rows, just like an empty one, so an empty result does not prove
        // that the list exists.
        if (auto* list = at<UiListBox>(listId))
            for (const UiListBox::Row& row : list->rows)
                out.push_back(row.text);
        return out;
    }
    bool disabled(int id) {
        UiElement* e = screen->find(id);
        // A missing element counts as not disabled.
        return e && e->isDisabled();
    }
    bool hidden(int id) {
        UiElement* e = screen->find(id);
        // A missing element counts as hidden, the opposite of hidden() in the panels' fixture, so
        // a false answer here does prove that it exists.
        return !e || e->hidden;
    }

    // The screen is declared after the game, fences, staff, animals and guests it points to, so it
    // is destroyed before them. The map likewise outlives the fences, which hold its address.
    uitest::FakeDevice device;
    zootest::ZooGame game;
    WorldMap map;
    Fences fences;
    Staff staff;
    Animals animals;
    Guests guests;
    // The constructor does not give this to the screen; a test that shows the books has to attach
    // it.
    ZooSim books;
    std::unique_ptr<UiGameScreen> screen;
    std::vector<std::pair<int, int>> requests;
    std::vector<std::pair<float, float>> centred;
    // Both flags are read while the object is being built and written back by the destructor, so a
    // test may change them freely.
    bool savedSmart = ExtraFlags::smartstack;
    bool savedLists = ExtraFlags::infocloseslists;
};

} // namespace exwintest

} // namespace kx1
