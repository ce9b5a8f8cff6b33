/*
 * Serves layout texts from memory under the names the game screen loads, then builds a
 * UiGameScreen over them and binds three plain containers of animals, guests and objects. Tests
 * change those containers or the widgets directly and call frame(), which gives the screen one
 * step to follow. Requests that the screen makes about animals are collected in a vector for
 * comparison. The layouts must be served before the screen is constructed, and the containers must
 * outlive it. The economy and two flags are shared by the whole process, so they are reset or
 * restored around each test.
 */
#pragma once
// A game screen with the unit windows and lists loaded from layouts of the test's own, over a small game
// folder with the texts the windows show, and an animal, guest and placed-object system to bind.

#include "../ui/UiFixture.h"
#include "../zoo/ZooFixtures.h"
#include "LytWriter.h"
#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/KxdFile.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "guests/Guests.h"
#include "objects/PlacedObjects.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"
#include "zoo/Economy.h"

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace unittest {

using testkit::LytWriter;

// The type is the element's class name as a layout spells it, such as UIText.
struct Element {
    const char* type;
    int id;
};

// Makes a window whose id is the panel number that setPanel and isPanelOpen take. The elements are
// 16 high but only 2 apart, so they overlap; tests must reach them by id and not by position.
// Element 3102 gets the section name e3102, which keeps the names distinct as long as the ids are.
inline std::string windowLayout(int id, const std::vector<Element>& elements) {
    LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)}, {"x", "10"}, {"y", "10"}, {"dx", "300"}, {"dy", "300"}});
    int y = 0;
    for (const Element& e : elements) {
        lyt.element(std::string(1, 'e').append(std::to_string(e.id)), e.type, LytWriter::box(10, y, 200, 16),
                    {{"id", std::to_string(e.id)}});
        y += 2;
    }
    return lyt.text();
}

// Both ends are included: 3404 to 3412 gives nine elements.
inline std::vector<Element> range(const char* type, int first, int last) {
    std::vector<Element> out;
    for (int id = first; id <= last; ++id)
        out.push_back({type, id});
    return out;
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
inline std::vector<Element> join(std::vector<Element> a, const std::vector<Element>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct UnitWindows {
    // The numbered texts are the wordings that tests compare with, such as 3825 for the heading
    // "All animals" and 400 for the pause header. A window text missing from this table needs an
    // entry before a test can expect it.
    explicit UnitWindows(const zootest::Entries& entries = {})
        : game(entries, {{3116, u"ate lately"},
                         {3117, u"ate a while ago"},
                         {3118, u"ate long ago"},
                         {3119, u"slept lately"},
                         {3120, u"slept a while ago"},
                         {3121, u"slept long ago"},
                         {3420, u"just arrived"},
                         {400, u"Game paused"},
                         {3825, u"All animals"},
                         {3826, u"Unhappy animals"},
                         {3829, u"Poor habitat"},
                         {3727, u"All guests"}}) {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        int x = 0;
        // Each pair is a toolbar button and the panel it targets. The two must match the window
        // ids served below, since the tests check that a button follows its panel: 1006 goes with
        // the message list 29, for instance.
        for (auto [button, target] : {std::pair{1012, 12}, {1016, 16}, {1006, 29}, {1017, 31}, {1040, 803}}) {
            // x is advanced before it is used, so the buttons stand at 50, 100 and so on up to
            // 250.
            LytWriter::Keys keys = LytWriter::box(x += 50, 560, 40, 20);
            keys.insert(keys.end(),
                        {{"id", std::to_string(button)}, {"action", "3"}, {"target", std::to_string(target)}});
            hud.element("t" + std::to_string(button), "UIButton", keys);
        }
        // Has no action or target, so it opens no panel; the tests use it as a mode that other
        // actions switch off.
        hud.element("bulldozer", "UIButton", LytWriter::box(700, 560, 40, 20), {{"id", "1028"}});
        serve("ui/gamescrn.lyt", hud.text());
        LytWriter list;
        // Each name refers to a layout ui/<name>.lyt, so a window added here also needs a serve()
        // call below. The confirm layout is served without being listed.
        for (const char* name :
             {"animal", "guest", "commerce", "plain", "alist", "glist", "msgs", "advice", "slist", "goals"})
            list.element(name, "UILayout", {{"layout", std::string("ui/") + name + ".lyt"}});
        serve("ui/main.lyt", list.text());

        serve("ui/animal.lyt", windowLayout(6, {{"UIEditableText", 3102},
                                                {"UIButton", 3122},
                                                {"UIStatusImage", 3104},
                                                {"UIStatusImage", 3106},
                                                {"UIStatusImage", 3108},
                                                {"UIStatusImage", 3110},
                                                {"UIImage", 3172},
                                                {"UIListBox", 3125},
                                                {"UIText", 3177},
                                                {"UIText", 3179},
                                                {"UIButton", 3111},
                                                {"UIButton", 3115},
                                                {"UIButton", 3197}}));
        serve("ui/guest.lyt", windowLayout(9, join(range("UIStatusImage", 3404, 3412), {{"UIEditableText", 3402},
                                                                                        {"UIText", 3475},
                                                                                        {"UIText", 3476},
                                                                                        {"UIListBox", 3469},
                                                                                        {"UIButton", 3416}})));
        // Five texts and five images with consecutive ids form the rows of this window; the
        // remaining elements are listed one by one.
        serve("ui/commerce.lyt", windowLayout(21, join(join(range("UIText", 4531, 4535), range("UIImage", 4567, 4571)),
                                                       {{"UIEditableText", 4502},
                                                        {"UIEditableText", 4555},
                                                        {"UIButton", 4556},
                                                        {"UIButton", 4557},
                                                        {"UIText", 4559},
                                                        {"UIText", 4561},
                                                        {"UIText", 4591},
                                                        {"UIText", 4573},
                                                        {"UIButton", 4516}})));
        serve("ui/plain.lyt", windowLayout(20, {{"UIEditableText", 4602},
                                                {"UIText", 4668},
                                                {"UIText", 4696},
                                                {"UIText", 4666},
                                                {"UIText", 4664},
                                                {"UIText", 4662},
                                                {"UIButton", 4616}}));
        // From 3815 on, each category's button is followed by the text with its count, so pressing
        // 3823 concerns the count in 3824. 3835 is the heading that names the category shown.
        serve("ui/alist.lyt", windowLayout(16, {{"UIListBox", 3805},
                                                {"UIText", 3835},
                                                {"UIButton", 3815},
                                                {"UIText", 3816},
                                                {"UIButton", 3817},
                                                {"UIText", 3818},
                                                {"UIButton", 3819},
                                                {"UIText", 3820},
                                                {"UIButton", 3821},
                                                {"UIText", 3822},
                                                {"UIButton", 3823},
                                                {"UIText", 3824},
                                                {"UIButton", 3838},
                                                {"UIText", 3839}}));
        serve("ui/glist.lyt", windowLayout(12, {{"UIListBox", 3705}, {"UIText", 3727}}));
        serve("ui/msgs.lyt", windowLayout(29, {{"UIListBox", 7201}}));
        serve("ui/advice.lyt", windowLayout(28, {{"UIListBox", 26002}}));
        serve("ui/confirm.lyt", windowLayout(0, {{"UIText", 45006}, {"UIButton", 45010}, {"UIButton", 45011}}));
        serve("ui/slist.lyt", windowLayout(31, {{"UIListBox", 4205}}));
        serve("ui/goals.lyt", windowLayout(803, {{"UIText", 4142}, {"UIText", 4143}, {"UIListBox", 4145}}));

        // A non-fatal check, because a fatal one returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(writeSettingInt("UI", "confirmSell", 0));
        economy = Economy{};
        // Comes after every serve() call above, so the hooks are in place when the screen asks for
        // its layouts.
        screen = std::make_unique<UiGameScreen>(&game.resources());
        // The callback captures this, so the fixture must stay where it was built and not be
        // copied or moved.
        screen->setAnimals(&animals, [this](UiGameScreen::AnimalRequest request, int id) {
            requests.push_back({static_cast<int>(request), id});
        });
        screen->setGuests(&guests);
        screen->setObjects(&objects);
        // Type 0 is what addAnimal gives each animal, so it must exist before the first one is
        // added.
        animals.types.resize(1);
        animals.types[0].speciesName = "Heron";
    }
    ~UnitWindows() {
        // The folder's archives go with it: their indexes are not to serve a later folder at the same names.
        KxdFile::forgetIndexes();
        // Restored here and not at the end of a test, so the flags are put back even when a fatal
        // check leaves the test early.
        ExtraFlags::smartstack = savedSmart;
        ExtraFlags::infocloseslists = savedLists;
        economy = Economy{};
    }
    void serve(const std::string& name, const std::string& text) {
        // The text is captured by value, because the hook is kept after this call has returned.
        game.resources().setTextHook(name, [text](ResourceManager*) { return text; });
    }
    // The reference points into the vector and may dangle after the next addAnimal, so change the
    // animal at once. Ids are not checked for duplicates. By default the animal stands in exhibit
    // 1, and a test sets -1 to place it outside.
    Animals::Member& addAnimal(int id, const std::string& name = "Rex") {
        Animals::Member m;
        m.id = id;
        m.type = 0;
        m.name = name;
        m.exhibit = 1;
        animals.members.push_back(m);
        return animals.members.back();
    }
    // The position (5, 6) is what a test expects when the view is centred on a guest; the returned
    // reference has the same short life as in addAnimal.
    Guests::Guest& addGuest(int id, const std::string& name = "Ann") {
        Guests::Guest g;
        g.id = id;
        g.name = name;
        g.x = 5;
        g.y = 6;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    // The class and subtype stay fixed, so tests vary the id, price and type name alone.
    PlacedObjects::Object& addBuilding(int id, float price, const std::string& type = "stall") {
        PlacedObjects::Object o;
        o.id = id;
        o.entityClass = "scenery";
        o.subtype = "building";
        o.typeName = type;
        o.displayName = "Stall 1";
        o.price = price;
        objects.objects.push_back(o);
        return objects.objects.back();
    }
    // An empty batch of input still runs the screen's step, in which lists are rebuilt and a
    // changed selection is acted on.
    void frame() { screen->input({}); }
    // What a press of the button does.
    void press(int id) {
        auto* button = at<UiButton>(id);
        // On failure this returns from press() alone; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(button && button->onPress) << id;
        button->onPress();
    }
    template <class T> T* at(int id) { return dynamic_cast<T*>(screen->find(id)); }
    std::string text(int id) {
        auto* t = at<UiText>(id);
        return t ? t->getText() : "<none>";
    }
    int bar(int id) {
        auto* b = at<UiStatusImage>(id);
        // -1 stands for a bar that does not exist.
        return b ? b->value : -1;
    }

    uitest::FakeDevice device;
    zootest::ZooGame game;
    Animals animals;
    Guests guests;
    PlacedObjects objects;
    // Declared after the systems it points to, so it is destroyed before them.
    std::unique_ptr<UiGameScreen> screen;
    std::vector<std::pair<int, int>> requests;
    // Initialised before the constructor's body runs, so these hold the values from before the
    // test.
    bool savedSmart = ExtraFlags::smartstack;
    bool savedLists = ExtraFlags::infocloseslists;
};

} // namespace unittest

} // namespace kx1
