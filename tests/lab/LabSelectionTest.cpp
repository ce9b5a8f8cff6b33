// The Lab's selection and its edits on the sample game's lab zoo: the details of each kind of thing, the
// outline, the editing commands, actions, pins, the script's watches, plots and checks, and the watched
// animals' rows, read as the connected app receives them.

#include "../foundation/ResourceFixtures.h"
#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/LabTrace.h"
#include "foundation/Paths.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Both statics are set up by the first call only, so the tests in one run share a single sample
// game and must not write into it. The spare folder is declared before the path and lasts until
// the program ends. An empty path means that no game could be had, which SetUp turns into a
// failure.
fs::path sampleGame() {
    static testkit::TempDir spare;
    std::string error;
    static const fs::path game = testkit::sampleGameToRead(spare.path(), &error);
    return game;
}

Json request(const std::string& text) {
    return Json::parse(text);
}

class LabSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sampleGame().empty());
        ASSERT_TRUE(lab.setupZoo("blank:32x32"));
        // Places given to the Lab's animal and object calls count from this corner: an object
        // asked for at 2,2 stands at 12,12 in the zoo. The exhibit of 4 by 4 is the one whose
        // details report 16 tiles.
        lab.exhibitX = 10;
        lab.exhibitY = 10;
        exhibit = lab.exhibit(4, 4, nullptr);
        ASSERT_GE(exhibit, 0);
    }
    // The app's end of a host the Lab speaks through.
    void connect() {
        // The host has to listen before the client is made, or there would be nothing to connect
        // to. The frame command gives the host something to receive; the loop then waits up to ten
        // seconds for the Lab to count itself connected, and the inbox is emptied so that this
        // first command is not left over for the test.
        const int port = labtest::freePort();
        lab.host = std::make_unique<LabHost>(port);
        ASSERT_TRUE(lab.host->listening);
        app = std::make_unique<labtest::Client>(port);
        ASSERT_TRUE(app->ok());
        ASSERT_TRUE(app->send("{\"cmd\":\"frame\"}\n"));
        const long long deadline = labtest::nowMs() + 10000;
        while (!lab.connected() && labtest::nowMs() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(lab.connected());
        lab.host->takeInbox();
    }
    // The next message of that kind the app receives.
    std::string next(const std::string& kind) { return app->waitFor("{\"t\":\"" + kind + "\"", 10000); }
    // Commands skip the socket and are carried out before this returns, so a test can look at the
    // world on the next line. Only the answers travel over the connection, and next() needs
    // connect() to have been called.
    void send(const std::string& text) { lab.dispatch(request(text)); }
    // The whole line has to match, not a part of it.
    bool logged(const std::string& line) {
        for (const std::string& l : lab.logSnapshot())
            if (l == line)
                return true;
        return false;
    }
    // The reference leads to the guest stored in the zoo, not to the local copy, so changes
    // through it count. Use it before adding another guest, as the growing list may move its
    // items.
    Guests::Guest& addGuest(int id, const std::string& name) {
        Guests::Guest g;
        g.id = id;
        g.name = name;
        g.x = 5.5f;
        g.y = 6.5f;
        world.guests.guests.push_back(g);
        return world.guests.guests.back();
    }

    // Members are built in the order they are declared, and that order matters: the folder is
    // changed first, then the paths and resources are read from it, and the world and the lab come
    // after the resources whose addresses they take. Destruction runs backwards, so the app's
    // client closes before the lab it talks to.
    testkit::ScopedCwd cwd{sampleGame()};
    bool paths = Paths::init();
    testkit::LoadedResources loaded{sampleGame() / "zoo.ini"};
    // The comma expression throws away what loadStrings returns and stores true. Its purpose is to
    // have the texts loaded at this point of the construction order, before the members below are
    // built.
    bool texts = (loaded.resources.loadStrings(&loaded.progress, 100), true);
    ScenarioManager scenarios{&loaded.resources};
    World world{&loaded.resources};
    LabApp lab{nullptr, nullptr, &loaded.resources, &scenarios, &world};
    std::unique_ptr<labtest::Client> app;
    int exhibit = -1;
};

// One golden text per kind; ids are written in plain decimal, whatever their size.
TEST_F(LabSelection, DetailsOfEachKind) {
    const int zebra = lab.animal("zebra", true);
    ASSERT_GE(zebra, 0);
    Guests::Guest& g = addGuest(1234567, "Gus");
    g.state = 9; // past the last state word: "caught"
    // Eight thoughts go in and the golden text lists a to f, so the details show the first six.
    g.thoughts = {"a", "b", "c", "d", "e", "f", "g", "h"};
    Staff::Member guide;
    guide.id = 1234568;
    guide.type = world.staff.typeIndex("staff/guide/guide.ai");
    guide.name = "Gwen";
    guide.x = 3.5f;
    guide.y = 4.5f;
    guide.statusText = 10512;
    guide.placeName = "the gate";
    guide.task = 42;
    guide.group = {1234567};
    // No exhibit has the id 77. It keeps its place in the list with an empty name, which is why
    // the golden text reads "Lab Exhibit" and then "".
    guide.exhibits = {exhibit, 77};
    world.staff.members.push_back(guide);
    const int birch = lab.object("scenery/foliage/birch.ai", 2, 2);
    ASSERT_GE(birch, 0);
    world.objects.objects[size_t(birch)].facing = 3;

    // Each text is compared whole, so the order of the keys and the way numbers are written count
    // as well as the values. For an object the id is its index in the world's list, while a tile
    // is found by its x and y and merely hands back the id it was given.
    const std::pair<LabSelectionState::Selection, std::string> cases[] = {
        {{"animal", zebra, 0, 0},
         R"({"kind":"animal","id":1,"name":"Plains Zebra 1","species":"animal","speciesName":"Plains Zebra",)"
         R"("file":"animals/zebra.ai","female":true,"baby":false,"exhibit":1,"exhibitName":"Lab Exhibit","egg":false,)"
         R"("hatchIn":0,"x":11.5,"y":12,"doing":"stand","happiness":50,"pending":0,"hunger":0,"food":100,)"
         R"("health":500,"energy":0,"dirty":0,"sick":false,"sleeping":false,"escaped":false,"suitability":48,)"
         R"("carer":"zookeeper","recommendations":[)"
         R"("! There are not enough native objects in the exhibit to make Plains Zebra 1 happy.",)"
         R"("! There is too much grass terrain in the exhibit for Plains Zebra 1.",)"
         R"("! There is not enough savannah grass terrain in the exhibit for Plains Zebra 1.",)"
         R"("More animals of the same type would make Plains Zebra 1 happier.",)"
         R"("Plains Zebra 1 needs more foliage in its exhibit to keep it happy.",)"
         R"("Plains Zebra 1 would be happier with more rocks in the exhibit.",)"
         R"("There is not enough fresh water in the exhibit for Plains Zebra 1.",)"
         R"("There are not enough shelters in this exhibit."],)"
         R"("route":{"going":false},"anims":["eat","idle","lie_down","stand","walk"],)"
         R"("sets":["bdie","beat","bfindkeeperfood","bfindotherfood","bgraze","brest"]})"},
        {{"guest", 1234567, 0, 0},
         R"({"kind":"guest","id":1234567,"name":"Gus","type":"man","state":"caught","need":"","watching":"",)"
         R"("x":5.5,"y":6.5,"doing":"stand","happiness":50,"hunger":0,"thirst":0,"bathroom":0,"tired":0,)"
         R"("souvenir":false,"trash":false,"leaving":false,"seen":0,"visitCount":0,)"
         R"("thoughts":["a","b","c","d","e","f"],"guide":-1,"tourHeard":false,"route":{"going":false},)"
         R"("anims":["boat","camera","gsclap","gssit","idle","run_terror","stand","walk"]})"},
        {{"staff", 1234568, 0, 0},
         R"({"kind":"staff","id":1234568,"name":"Gwen","type":"Guide","file":"staff/guide/guide.ai",)"
         R"("female":false,"duty":"Rubble of the gate","job":"raking dung","exhibits":["Lab Exhibit",""],)"
         R"("x":3.5,"y":4.5,"doing":"idle","followers":1,"speaking":false,"route":{"going":false},)"
         R"("anims":["idle","walk"]})"},
        {{"object", birch, 0, 0},
         R"({"kind":"object","id":0,"name":"Birch","file":"scenery/foliage/birch.ai","class":"objects",)"
         R"("type":"birch","x":12,"y":12,"z":0,"facing":3,"bought":true,"cost":70,"exhibitName":"Lab Exhibit",)"
         R"("footprint":{"x":0,"y":0,"from":"none","turned":true}})"},
        {{"exhibit", exhibit, 0, 0},
         R"({"kind":"exhibit","id":1,"name":"Lab Exhibit","tank":false,"tiles":16,)"
         R"("animals":[{"id":1,"species":"Plains Zebra","happiness":50,"suitability":48}],"fakeAnimals":0,"food":0,"dung":0})"},
        {{"tile", 7, 10, 20},
         R"({"kind":"tile","id":7,"x":10,"y":20,"terrain":0,"terrainName":"grass","corners":[4,4,4,4],"path":"",)"
         R"("exhibitName":"","inZoo":true,"objects":0})"},
    };
    for (const auto& [selection, golden] : cases) {
        // The selection is assigned directly, without the select command. selectionJson clears a
        // selection whose thing it can't find, so the second expectation shows that the thing was
        // found.
        lab.selection = selection;
        const std::string text = lab.selectionJson();
        EXPECT_EQ(text, golden) << selection.kind;
        EXPECT_EQ(lab.selection.kind, selection.kind);
    }

    // A unit under way shows its goal and the legs left; a keeper has no tour group to show.
    Animals::Member* a = world.animals.member(zebra);
    a->route = {{11.5f, 12}, {12.5f, 12}, {13.5f, 11.5f}};
    // The route has three points and the unit heads for index 1, so 3 - 1 = 2 legs are left. The
    // goal is the last point, 13.5,11.5, and not the next one.
    a->routeIndex = 1;
    lab.selection = {"animal", zebra, 0, 0};
    EXPECT_NE(lab.selectionJson().find(R"("route":{"going":true,"goalX":13.5,"goalY":11.5,"legsLeft":2})"),
              std::string::npos);
    // Only the type changes here. The member still has a guest in its group, so the missing keys
    // prove that the type decides and not an empty group.
    world.staff.members.back().type = world.staff.typeIndex("staff/keeper/keeper.ai");
    lab.selection = {"staff", 1234568, 0, 0};
    const std::string keeper = lab.selectionJson();
    EXPECT_EQ(keeper.find("followers"), std::string::npos) << keeper;
    EXPECT_EQ(keeper.find("speaking"), std::string::npos) << keeper;
    // A building with a name of its own shows its books; facing 4 lays its footprint unturned.
    PlacedObjects::Object shop;
    shop.entityClass = "building";
    shop.subtype = "building";
    shop.typeName = "restrant";
    // The object's own name goes before any name that belongs to its file. The file is put
    // together from the subtype as folder and the type name: scenery/building/restrant.ai.
    shop.displayName = "Gift Shop";
    shop.facing = 4;
    shop.price = 2.5f;
    shop.income = 120;
    shop.upkeepPaid = 30;
    shop.usersTotal = 9;
    world.objects.objects.push_back(shop);
    lab.selection = {"object", static_cast<int>(world.objects.objects.size()) - 1, 0, 0};
    const std::string building = lab.selectionJson();
    EXPECT_NE(building.find(R"("name":"Gift Shop","file":"scenery/building/restrant.ai","class":"building",)"),
              std::string::npos)
        << building;
    EXPECT_NE(building.find(R"("price":2.5,"income":120,"upkeep":30,"visitors":9,"footprint":{)"), std::string::npos)
        << building;
    EXPECT_NE(building.find(R"("footprint":{"x":6,"y":6,"from":"scenery/building/restrant.ai","turned":false}})"),
              std::string::npos)
        << building;
    // An animal outside any exhibit still has its carer and advice; its suitability is -1.
    world.animals.member(zebra)->exhibit = -1;
    lab.selection = {"animal", zebra, 0, 0};
    const std::string loose = lab.selectionJson();
    EXPECT_NE(loose.find(R"("exhibit":-1,"exhibitName":"",)"), std::string::npos) << loose;
    EXPECT_NE(loose.find(R"("suitability":-1,"carer":"zookeeper","recommendations":[)"), std::string::npos) << loose;
    // The exhibit is put back before the next case. Without it the suitability would be -1 merely
    // because the animal is loose, and the halted case would prove nothing.
    world.animals.member(zebra)->exhibit = exhibit;
    // While a trace pause holds the zoo the rating is not asked.
    lab.traceHalted = true;
    lab.selection = {"animal", zebra, 0, 0};
    const std::string halted = lab.selectionJson();
    // The route follows directly on the suitability here, so the carer and the recommendations are
    // left out altogether while the zoo is halted, unlike for a loose animal, which keeps both.
    EXPECT_NE(halted.find(R"("suitability":-1,"route")"), std::string::npos) << halted;
    lab.selection = {"exhibit", exhibit, 0, 0};
    EXPECT_NE(lab.selectionJson().find(R"("suitability":-1})"), std::string::npos);
}

// Whatever the kind, a selection whose thing has gone answers null from then on and is cleared; a kind the
// details don't know answers null and stays.
TEST_F(LabSelection, ASelectionWhoseThingIsGoneIsCleared) {
    const int zebra = lab.animal("zebra", false);
    ASSERT_GE(zebra, 0);
    send(R"({"cmd":"select","kind":"animal","id":)" + std::to_string(zebra) + "}");
    ASSERT_NE(lab.selectionJson(), "null");
    // The animal is taken out of the world without telling the Lab. The next request for the
    // details is what notices, answers null and resets the selection to no kind and id -1; asking
    // once more with nothing selected gives null again.
    world.removeAnimal(zebra);
    EXPECT_EQ(lab.selectionJson(), "null");
    EXPECT_EQ(lab.selection.kind, "");
    EXPECT_EQ(lab.selection.id, -1);
    EXPECT_EQ(lab.selectionJson(), "null");

    const int objects = static_cast<int>(world.objects.objects.size());
    // The edges are tried as well as unknown ids: the object index equal to the list's size is one
    // past the last, and in a zoo of 32 by 32 the tiles run from 0 to 31, so x 32 and y -1 both
    // lie just outside.
    const LabSelectionState::Selection gone[] = {
        {"guest", 5, 0, 0},    {"staff", 5, 0, 0}, {"object", objects, 0, 0}, {"object", -1, 0, 0},
        {"exhibit", 99, 0, 0}, {"tile", 1, 32, 0}, {"tile", 1, 0, -1},
    };
    for (const LabSelectionState::Selection& s : gone) {
        lab.selection = s;
        EXPECT_EQ(lab.selectionJson(), "null") << s.kind << " " << s.id;
        EXPECT_EQ(lab.selection.kind, "") << s.kind;
        // The tile at x 32 makes this more than a formality: the coordinates are reset along with
        // the kind.
        EXPECT_EQ(lab.selection.x, 0) << s.kind;
    }
    lab.selection = {"rock", 3, 1, 2};
    EXPECT_EQ(lab.selectionJson(), "null");
    EXPECT_EQ(lab.selection.kind, "rock");
}

// Fields left out of a request take the defaults of the first case and not the values of the tool
// before. Facing is brought into 0 to 3, so 5 becomes 1 and -1 becomes 3. A size of 7.9 loses its
// fraction and becomes 7. Painting is off only for a real false; null and 0 both leave it on,
// whereas a 1 is enough to switch female on.
TEST_F(LabSelection, TheToolRequest) {
    struct Case {
        const char* request;
        LabSelectionState::Tool tool;
    } cases[] = {
        {R"({"cmd":"tool"})", {"select", "", false, 0, true, 0, 2, 0}},
        {R"({"cmd":"tool","kind":"object","item":"scenery/foliage/birch.ai","facing":5,"painting":null})",
         {"object", "scenery/foliage/birch.ai", false, 1, true, 0, 2, 0}},
        {R"({"cmd":"tool","kind":"terrain","facing":-1,"painting":0,"terrainType":9,"size":7.9,"mode":1})",
         {"terrain", "", false, 3, true, 9, 7, 1}},
        {R"({"cmd":"tool","kind":"terrain","painting":false,"female":1})", {"terrain", "", true, 0, false, 0, 2, 0}},
        // A word no tool has is the select tool.
        {R"({"cmd":"tool","kind":"juggle"})", {"select", "", false, 0, true, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        // Both marks are set before each request, so finding them cleared afterwards shows that
        // even a tool request without any fields drops them.
        lab.searchCaptured = lab.routeStartSet = true;
        send(c.request);
        const LabSelectionState::Tool& t = lab.tool;
        EXPECT_EQ(t.kind, c.tool.kind) << c.request;
        EXPECT_EQ(t.item, c.tool.item) << c.request;
        EXPECT_EQ(t.female, c.tool.female) << c.request;
        EXPECT_EQ(t.facing, c.tool.facing) << c.request;
        EXPECT_EQ(t.painting, c.tool.painting) << c.request;
        EXPECT_EQ(t.terrainType, c.tool.terrainType) << c.request;
        EXPECT_EQ(t.size, c.tool.size) << c.request;
        EXPECT_EQ(t.mode, c.tool.mode) << c.request;
        EXPECT_FALSE(lab.searchCaptured || lab.routeStartSet) << c.request;
    }
    // The world takes the tool: the terrain brush with its size kept to 1..5, then a path by its file's stem.
    send(R"({"cmd":"tool","kind":"terrain","painting":true,"terrainType":3,"size":9})");
    EXPECT_TRUE(world.terrainTool().active);
    // Taking up another tool has to put the last one down: the path tool ends the terrain brush,
    // and the bulldozer below empties the path type again.
    send(R"({"cmd":"tool","kind":"path","item":"paths/tarmac.ai"})");
    EXPECT_FALSE(world.terrainTool().active);
    EXPECT_EQ(world.pathType, "tarmac");
    send(R"({"cmd":"tool","kind":"bulldoze"})");
    EXPECT_EQ(world.pathType, "");
    EXPECT_TRUE(world.bulldozerMode());
}

// The shapes form a ring, and a shape asked for by name is reached by stepping round it until the
// name fits. The rebuild list records the shape arrived at, so a replay ends on the same shape
// whatever it starts from.
TEST_F(LabSelection, LineShapesByNameAndByStep) {
    send(R"({"cmd":"tool","kind":"path"})");
    // Each of the three starting shapes is tried, the last being Straight itself, which must stay
    // where it is.
    for (int start = 0; start < 3; ++start) {
        world.pathShape = start;
        send(R"({"cmd":"lineMode","set":"Straight"})");
        EXPECT_EQ(world.pathShape, 2) << start;
    }
    // No path shape is called "Rectangle": four cycles on, and a stop.
    world.pathShape = 0;
    send(R"({"cmd":"lineMode","set":"Rectangle"})");
    // Starting from 0, four steps round a ring of three give 1, 2, 0, 1. The limit on the steps is
    // what keeps an unknown name from going round for ever.
    EXPECT_EQ(world.pathShape, 1);
    // A step is replayed as the shape it reached.
    send(R"({"cmd":"lineMode","step":-1})");
    // One step back from 1 is 0, which is called Bend, and that name is what the rebuild list
    // receives in place of the step.
    EXPECT_EQ(world.pathShape, 0);
    EXPECT_EQ(jsonText(lab.rebuildCommands.back()), R"({"cmd":"lineMode","set":"Bend"})");
    // The fence tool's shapes go up to the rectangle.
    send(R"({"cmd":"tool","kind":"fence","item":"chainlnk"})");
    world.fenceShape = 0;
    send(R"({"cmd":"lineMode","set":"Rectangle"})");
    EXPECT_EQ(world.fenceShape, 3);
    // Without a name or a step the command moves one shape on, and from 3, the last fence shape,
    // that wraps round to 0.
    send(R"({"cmd":"lineMode"})");
    EXPECT_EQ(world.fenceShape, 0);
    EXPECT_EQ(jsonText(lab.rebuildCommands.back()), R"({"cmd":"lineMode","set":"Bend"})");
}

TEST_F(LabSelection, PinsHoldAFieldUntilTheUnitGoes) {
    const int zebra = lab.animal("zebra", false);
    ASSERT_GE(zebra, 0);
    addGuest(40, "Gil");
    send(R"({"cmd":"select","kind":"animal","id":)" + std::to_string(zebra) + "}");
    send(R"({"cmd":"pin","field":"hunger","on":true,"value":10})");
    send(R"({"cmd":"pin","field":"hunger","on":true,"value":20})");
    // A second pin on the same field of the same animal replaces the value of the first. Two
    // entries would compete for the field at each pass.
    ASSERT_EQ(lab.pins.size(), 1u);
    EXPECT_EQ(lab.pins[0].value, 20);
    EXPECT_EQ(world.animals.member(zebra)->hunger, 20);
    // The value is pushed away from the pin behind the Lab's back; advancing the world has to
    // bring it back to exactly 20.
    world.animals.member(zebra)->hunger = 70;
    lab.advanceWorld(0.1f);
    EXPECT_EQ(world.animals.member(zebra)->hunger, 20);
    send(R"({"cmd":"select","kind":"guest","id":40})");
    send(R"({"cmd":"pin","field":"thirst","on":true,"value":33})");
    // The pin takes hold with the command itself, as no time has passed since it was sent.
    EXPECT_EQ(world.guests.guest(40)->thirst, 33);
    // Staff take no pins; "on" false only takes one away.
    send(R"({"cmd":"select","kind":"staff","id":1})");
    send(R"({"cmd":"pin","field":"hunger","on":true,"value":1})");
    // The two are the zebra's hunger and the guest's thirst; the request for the staff member
    // added none.
    EXPECT_EQ(lab.pins.size(), 2u);
    send(R"({"cmd":"select","kind":"guest","id":40})");
    send(R"({"cmd":"pin","field":"thirst","on":false})");
    ASSERT_EQ(lab.pins.size(), 1u);
    // The pinned animal is removed: its pin goes at the next pass.
    world.removeAnimal(zebra);
    lab.applyPins();
    EXPECT_TRUE(lab.pins.empty());
}

TEST_F(LabSelection, EditsOfTheSelectedThing) {
    const int birch = lab.object("scenery/foliage/birch.ai", 2, 2);
    ASSERT_GE(birch, 0);
    send(R"({"cmd":"select","kind":"object","id":)" + std::to_string(birch) + "}");
    // An object's facing wraps round a ring of eight: -1 becomes 7, 10 becomes 10 - 8 = 2, and 3
    // stays. The facing of the tool request wraps round four instead.
    for (auto [value, facing] : {std::pair{-1, 7}, std::pair{10, 2}, std::pair{3, 3}}) {
        send(R"({"cmd":"set","field":"facing","value":)" + std::to_string(value) + "}");
        EXPECT_EQ(world.objects.objects[size_t(birch)].facing, facing) << value;
    }
    // Selecting with "focus" centres the view on the thing.
    const auto camera = world.getCamera();
    send(R"({"cmd":"select","kind":"tile","x":25,"y":3,"focus":1})");
    EXPECT_NE(world.getCamera(), camera);
    send(R"({"cmd":"select","kind":"exhibit","id":)" + std::to_string(exhibit) + "}");
    // A name has to be text, so the number 5 is ignored and the old name stays.
    send(R"({"cmd":"set","field":"name","value":5})");
    EXPECT_EQ(world.fences.exhibit(exhibit)->name, "Lab Exhibit");
    send(R"({"cmd":"set","field":"name","value":"Zebra Plains"})");
    EXPECT_EQ(world.fences.exhibit(exhibit)->name, "Zebra Plains");
    addGuest(8, "Gia");
    send(R"({"cmd":"select","kind":"guest","id":8})");
    send(R"({"cmd":"set","field":"tired","value":61})");
    // The reverse case: text for a number field is ignored and doesn't count as a value, so hunger
    // keeps its 0.
    send(R"({"cmd":"set","field":"hunger","value":"x"})");
    EXPECT_EQ(world.guests.guest(8)->tired, 61);
    EXPECT_EQ(world.guests.guest(8)->hunger, 0);

    // Removal: an object index past the list changes nothing; a real one goes and clears the selection.
    const size_t objects = world.objects.objects.size();
    // The list's size is one past its last index. The selection keeps its kind here because no
    // details are asked for in between; selectionJson would have cleared it.
    send(R"({"cmd":"select","kind":"object","id":)" + std::to_string(objects) + "}");
    send(R"({"cmd":"remove"})");
    EXPECT_EQ(world.objects.objects.size(), objects);
    EXPECT_EQ(lab.selection.kind, "object");
    send(R"({"cmd":"select","kind":"object","id":)" + std::to_string(birch) + "}");
    send(R"({"cmd":"remove"})");
    EXPECT_EQ(world.objects.objects.size(), objects - 1);
    EXPECT_EQ(lab.selection.kind, "");
    // A guest is not removed; a staff id that names nobody still clears the selection.
    send(R"({"cmd":"select","kind":"guest","id":8})");
    send(R"({"cmd":"remove"})");
    EXPECT_EQ(lab.selection.kind, "guest");
    send(R"({"cmd":"select","kind":"staff","id":404})");
    send(R"({"cmd":"remove"})");
    EXPECT_EQ(lab.selection.kind, "");

    // A "no" to the question deletes nothing and forgets it.
    const size_t pieces = world.fences.pieces.size();
    // The question is put in place by hand, as if a removal were waiting for its answer.
    lab.pendingConfirm = "remove";
    send(R"({"cmd":"confirm","yes":false})");
    EXPECT_EQ(lab.pendingConfirm, "");
    EXPECT_EQ(world.fences.pieces.size(), pieces);
    send(R"({"cmd":"undo"})"); // nothing to undo
    EXPECT_EQ(world.fences.pieces.size(), pieces);
}

TEST_F(LabSelection, ActionsOnTheSelection) {
    const int zebra = lab.animal("zebra", false);
    ASSERT_GE(zebra, 0);
    Animals::Member* a = world.animals.member(zebra);
    send(R"({"cmd":"select","kind":"animal","id":)" + std::to_string(zebra) + "}");
    send(R"({"cmd":"act","action":"tired"})");
    // The expected energy is read from the animal's own type, so the test holds for whatever
    // threshold the sample file sets.
    EXPECT_EQ(a->energy, world.animals.types[size_t(a->type)].cenergythreshold);
    send(R"({"cmd":"act","action":"sick"})");
    EXPECT_TRUE(a->sick);
    EXPECT_EQ(a->health, 0);
    // Piles are counted before and after, so the check doesn't depend on the exhibit having none
    // at the start.
    const size_t dung = world.piles.idsOf(1, exhibit).size();
    send(R"({"cmd":"act","action":"dung"})");
    EXPECT_EQ(world.piles.idsOf(1, exhibit).size(), dung + 1);
    send(R"({"cmd":"act","action":"unhappy"})");
    EXPECT_EQ(a->happiness, -100);
    // With tracing on, each action is one step at the Lab's own place, done by "the tool".
    struct Seen {
        std::string file, description, who, fields;
        int line;
    };
    // The callback below writes into this local list through a reference while LabTrace keeps the
    // callback beyond the test. Nothing between here and the reset may leave the test early, so no
    // ASSERT belongs in that stretch.
    std::vector<Seen> steps;
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        if (std::string(step.file) != "src/Lab")
            return; // the simulation's own steps
        // The name of whoever acts can be null, and a std::string must not be built from null, so
        // an empty text takes its place.
        Seen seen{step.file, step.description, LabTrace::currentWho().name ? LabTrace::currentWho().name : "", "",
                  step.line};
        for (const LabTrace::Field& f : step.fields)
            seen.fields += std::string(f.key) + "=" + f.text + ";";
        steps.push_back(seen);
    };
    send(R"({"cmd":"act","action":"anim","arg":"walk"})");
    world.removeAnimal(zebra);
    send(R"({"cmd":"act","action":"happy"})"); // no animal: nothing, and no step
    send(R"({"cmd":"select","kind":"staff","id":3})");
    send(R"({"cmd":"act","action":"wave"})"); // no such staff member: still a step
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    // Three actions were sent and two steps are expected: anim on the zebra and wave on the
    // missing staff member. The happy sent after the removal leaves no trace.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].file, "src/Lab");
    EXPECT_EQ(steps[0].line, 4277);
    EXPECT_EQ(steps[0].description, "The Lab: an action on an animal");
    EXPECT_EQ(steps[0].who, "tool");
    EXPECT_EQ(steps[0].fields, "action=anim;arg=walk;animal=" + std::string("Plains Zebra 1") + ";");
    EXPECT_EQ(steps[1].line, 4290);
    // There is no third field here, since no staff member has the id 3 and so there is nobody to
    // name.
    EXPECT_EQ(steps[1].fields, "action=wave;arg=;");

    addGuest(9, "Gil");
    send(R"({"cmd":"select","kind":"guest","id":9})");
    send(R"({"cmd":"act","action":"hungry"})");
    EXPECT_EQ(world.guests.guest(9)->hunger, 100);

    // An exhibit's action goes to the console with the number the console knows the exhibit by.
    std::vector<std::vector<std::string>> calls;
    std::string answer;
    // The console is replaced by one that notes the words it is given. It takes answer by
    // reference, so changing that variable later changes the reply of the calls that follow.
    lab.console = [&](const std::vector<std::string>& words) {
        calls.push_back(words);
        return answer;
    };
    // The id is 51, but the exhibit stands second in the list after the fixture's own, and the
    // console is handed that position, 2, and not the id.
    Fences::Exhibit second;
    second.id = 51;
    second.enclosed = true;
    world.fences.exhibits.push_back(second);
    send(R"({"cmd":"select","kind":"exhibit","id":51})");
    send(R"({"cmd":"act","action":"dung","arg":"3"})");
    send(R"({"cmd":"act","action":"food"})");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"dung", "2", "3"}));
    // An action without an argument passes two words only; no empty third word is added.
    EXPECT_EQ(calls[1], (std::vector<std::string>{"food", "2"}));
    // An empty reply from the console is logged as the action's name and "done", while a reply
    // with text, as below, is logged as it stands.
    EXPECT_TRUE(logged("dung: done"));
    answer = "Food put down.";
    send(R"({"cmd":"act","action":"food"})");
    EXPECT_TRUE(logged("Food put down."));
    // Any other word is refused, never run as a console command.
    send(R"({"cmd":"act","action":"money","arg":"99999"})");
    // The count of three comes from one dung and two food calls, so the refused word never got to
    // the console.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(logged("No exhibit action called money"));
    // An area not yet made an exhibit takes no action, and the console, which counts it, is handed the
    // number that finds the selected exhibit.
    Fences::Exhibit open;
    open.id = 50;
    // Placed at the front, the open area moves the selected exhibit from second to third. The
    // number has to be worked out afresh for each action; one remembered from the time of
    // selection would now name another exhibit.
    world.fences.exhibits.insert(world.fences.exhibits.begin(), open);
    send(R"({"cmd":"act","action":"food"})");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], (std::vector<std::string>{"food", "3"}));
    send(R"({"cmd":"select","kind":"exhibit","id":50})");
    send(R"({"cmd":"act","action":"food"})");
    // The selected area was never marked as enclosed, so the count stays at four.
    EXPECT_EQ(calls.size(), 4u);
    // Without a console nothing happens.
    lab.console = nullptr;
    send(R"({"cmd":"select","kind":"exhibit","id":51})");
    // Calling an empty std::function throws, so getting past this line shows that the missing
    // console is checked for first.
    send(R"({"cmd":"act","action":"food"})");
}

TEST_F(LabSelection, TheScriptsWatchesPlotsAndChecks) {
    // A label names one watch: the second call replaces the value and the place, and a null place
    // is kept as empty text.
    lab.watch("speed", 1, "here");
    lab.watch("speed", 2, nullptr);
    ASSERT_EQ(lab.watches.size(), 1u);
    EXPECT_EQ(lab.watches[0].value, 2);
    EXPECT_EQ(lab.watches[0].where, "");
    // The values run from 1.1 to 2001.1, one more than a plot holds. The oldest is dropped, which
    // leaves 2000 values from 2.1 to 2001.1.
    for (int i = 1; i <= 2001; ++i)
        lab.plot("n", i + 0.1);
    const std::vector<float>& series = lab.plots["n"];
    ASSERT_EQ(series.size(), 2000u);
    EXPECT_EQ(series.front(), 2.1f);
    EXPECT_EQ(series.back(), 2001.1f);
    for (bool ok : {true, false, true})
        lab.expect("fed", ok);
    // The same label is counted in one entry: three times asked, one failure, and the last answer
    // true in spite of the failure before it.
    ASSERT_EQ(lab.checks.size(), 1u);
    EXPECT_TRUE(lab.checks[0].lastOk);
    EXPECT_EQ(lab.checks[0].times, 3);
    EXPECT_EQ(lab.checks[0].fails, 1);
}

TEST_F(LabSelection, WatchedAnimalsRows) {
    connect();
    const int zebra = lab.animal("zebra", false);
    ASSERT_GE(zebra, 0);
    Animals::Member* a = world.animals.member(zebra);
    send(R"({"cmd":"watch","id":)" + std::to_string(zebra) + R"(,"on":true})");
    EXPECT_EQ(next("watch"),
              R"({"t":"watch","rows":[{"t":0,"id":1,"what":"Plains Zebra 1","doing":"stand","x":11.5,"y":12}],)"
              R"("watching":[{"id":1,"what":"Plains Zebra 1"}]})");
    // Standing still doing the same thing adds nothing; half a tile twice adds one row.
    for (int i = 0; i < 20; ++i)
        lab.sampleWatches();
    EXPECT_EQ(lab.watchRows.size(), 1u);
    // Distance is measured from the last row written and not from the last sample. The first half
    // tile is too little, and the second makes a full tile from that row. Compared sample by
    // sample, a slow walker would never get a new row.
    a->x += 0.5f;
    lab.sampleWatches();
    EXPECT_EQ(lab.watchRows.size(), 1u);
    a->x += 0.5f;
    lab.sampleWatches();
    EXPECT_EQ(lab.watchRows.size(), 2u);
    // An id that never was: one row and no more watching.
    send(R"({"cmd":"watch","id":77,"on":true})");
    EXPECT_NE(next("watch"), "");
    EXPECT_EQ(lab.watchRows.back().name, "#77");
    EXPECT_EQ(lab.watchRows.back().doing, "(gone)");
    EXPECT_EQ(lab.watchedAnimals.count(77), 0u);
    // A bare request changes nothing but still answers.
    send(R"({"cmd":"watch","id":-1,"on":true})");
    EXPECT_NE(next("watch"), "");

    // The 3001st row drops the oldest 1000; the message carries the last 500.
    lab.watchRows.assign(2999, {});
    // Each blank row carries its index as its time, so the front row tells later how many were
    // dropped.
    for (size_t i = 0; i < lab.watchRows.size(); ++i)
        lab.watchRows[i].time = double(i);
    // A move of two tiles is well over the one that calls for a row, so each of these samples adds
    // exactly one: 2999 become 3000, which is still allowed, and the next makes 3001, which is cut
    // to 2001 starting at time 1000.
    a->x += 2;
    lab.sampleWatches();
    EXPECT_EQ(lab.watchRows.size(), 3000u);
    a->x += 2;
    lab.sampleWatches();
    ASSERT_EQ(lab.watchRows.size(), 2001u);
    EXPECT_EQ(lab.watchRows.front().time, 1000);
    // The watched animal goes: its rows stay, it is no longer watched.
    world.removeAnimal(zebra);
    // Answering the request takes a sample too. It finds the animal missing and adds the row
    // marked "(gone)", which makes 2002 rows. After the cut the row at index 1502 is the one made
    // with time 1502 + 1000 = 2502.
    send(R"({"cmd":"watch"})");
    const std::string message = next("watch");
    EXPECT_NE(message.find(R"(,"watching":[]})"), std::string::npos);
    const Json parsed = Json::parse(message);
    ASSERT_EQ(parsed["rows"].items.size(), 500u);
    EXPECT_EQ(parsed["rows"][0]["t"].num(0), 2502); // rows 1502 to 2001 of the 2002 kept
    EXPECT_EQ(parsed["rows"][499]["doing"].str(""), "(gone)");
    EXPECT_EQ(parsed["rows"][499]["what"].str(""), "Plains Zebra 1");
    // Clearing empties the rows.
    send(R"({"cmd":"watch","clear":true})");
    EXPECT_TRUE(lab.watchRows.empty());
}

TEST_F(LabSelection, TheOutline) {
    connect();
    // The zoo is set up again without the fixture's exhibit, so each list in the first answer has
    // to be empty.
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    send(R"({"cmd":"outline"})");
    EXPECT_EQ(next("outline"), R"({"t":"outline","exhibits":[],"animals":[],"staff":[],"guests":[],"guestCount":0,)"
                               R"("buildings":[],"scenery":[]})");

    // An enclosed area that is not yet an exhibit is left out; one without animals counts 0.
    Fences::Exhibit open, empty;
    open.id = 3;
    empty.id = 4;
    empty.enclosed = true;
    empty.name = "Empty";
    world.fences.exhibits = {open, empty};
    // More guests than the outline lists: 400 are written out, while guestCount still gives all
    // 450, so the app can tell that some are left out.
    for (int i = 0; i < 450; ++i)
        addGuest(1000 + i, std::to_string(i));
    // Scenery by file: fences a base-game map placed as objects are not listed but keep their places.
    auto put = [&](const std::string& cls, const std::string& folder, const std::string& type,
                   const std::string& name = "") {
        PlacedObjects::Object o;
        o.entityClass = cls;
        o.subtype = folder;
        o.typeName = type;
        o.displayName = name;
        world.objects.objects.push_back(o);
    };
    // These five take the indexes 0 to 4. The outline leaves them out but doesn't renumber what
    // follows, so the first birch is 5; an index from the outline can be used directly to select
    // the object.
    for (int i = 0; i < 5; ++i)
        put("fences", "fence", "wall");
    put("objects", "foliage", "birch");              // 5
    put("building", "building", "restrant");         // 6
    put("objects", "other", "nocatalog");            // 7
    // The class says objects, yet the folder is building, and that is enough for the shop to be
    // listed among the buildings under its own name.
    put("objects", "building", "shop", "Gift Shop"); // 8
    put("objects", "foliage", "birch");              // 9
    put("objects", "other", "nocatalog");            // 10
    put("objects", "other", ".hidden");              // 11
    put("objects", "foliage", "birch");              // 12
    // The 250 objects take the indexes 13 to 262. One file lists at most 200 of them, so the last
    // index written is 13 + 199 = 212.
    for (int i = 0; i < 250; ++i)
        put("objects", "other", "many");
    send(R"({"cmd":"outline"})");
    const std::string outline = next("outline");
    const Json o = Json::parse(outline);
    EXPECT_NE(outline.find(R"({"t":"outline","exhibits":[{"id":4,"name":"Empty","tank":false,"animals":0}],)"),
              std::string::npos)
        << outline.substr(0, 200);
    EXPECT_EQ(o["guests"].items.size(), 400u);
    EXPECT_NE(outline.find(R"("guestCount":450,)"), std::string::npos);
    EXPECT_NE(outline.find(R"("buildings":[{"i":6,"name":"Sample Restaurant"},{"i":8,"name":"Gift Shop"}],)"),
              std::string::npos)
        << outline.substr(outline.find("buildings"), 200);
    const size_t scenery = outline.find(R"("scenery":[)");
    ASSERT_NE(scenery, std::string::npos);
    // Eight kinds of thing are not expected here: the fences are left out and the two buildings
    // have a list of their own, so four scenery files remain, each with its objects gathered under
    // it.
    ASSERT_EQ(o["scenery"].items.size(), 4u);
    std::vector<std::string> files, names;
    for (const Json& g : o["scenery"].items) {
        files.push_back(g["file"].str(""));
        names.push_back(g["name"].str(""));
    }
    // The files come sorted by path and not in the order they were placed, and the dot of .hidden
    // sorts before the letters. Where no name is found for a file, the type name is shown, as for
    // many and nocatalog.
    EXPECT_EQ(files, (std::vector<std::string>{"scenery/foliage/birch.ai", "scenery/other/.hidden.ai",
                                               "scenery/other/many.ai", "scenery/other/nocatalog.ai"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Birch", ".hidden", "many", "nocatalog"}));
    EXPECT_EQ(jsonText(o["scenery"][0]["i"]), "[5,9,12]");
    EXPECT_EQ(jsonText(o["scenery"][3]["i"]), "[7,10]");
    ASSERT_EQ(o["scenery"][2]["i"].items.size(), 200u);
    EXPECT_EQ(o["scenery"][2]["i"][0].num(0), 13);
    EXPECT_EQ(o["scenery"][2]["i"][199].num(0), 212);
}

} // namespace

} // namespace kx1
