// What the Lab tells the app about the lab zoo's things: the details of the selected one (the scene's "sel")
// and the outline, which lists everything with the id or index the selection points at it by.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/World.h"
#include "worldcore/WorldIndex.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace kx1 {

namespace {

// Builds two JSON texts from the world: the details of one selected thing and the outline line
// sent to the app. The details branch on the selection's kind, add members to a growing string and
// wrap it into an object at the end. If the thing can't be found, the selection is cleared and the
// answer is the text null. Ratings and advice can move the world's lists, so the animal and
// exhibit branches look their subject up again by id once those calls are done. While the trace is
// halted the ratings aren't run and suitability goes out as -1.
const char* const kCarerWords[] = {"zookeeper", "scientist", "marine specialist"};
// The guest's state is the index here, so the order carries the meaning. The lookup clamps to
// 0..6, a bound that has to change together with the number of words.
const char* const kGuestStateWords[] = {"arriving", "walking",          "gawking", "leaving",
                                        "fleeing",  "using a building", "caught"};
// Indexed by the staff member's task, clamped to 0..8 at the lookup. A word added here stays
// unreachable until that bound grows too.
const char* const kStaffJobWords[] = {"nothing",         "fixing a fence",      "cleaning a filter",
                                      "sweeping litter", "visiting an exhibit", "catching an animal",
                                      "giving a tour",   "emptying a bin",      "raking dung"};

// Id 0 stands for no text. It gives an empty string, as does a missing resource manager, so
// callers can pass an unset id.
std::string stringOf(ResourceManager* resources, int id) {
    return resources && id != 0 ? resources->getString(static_cast<uint32_t>(id)) : std::string();
}

// The species' own name when its type carries one, else the text of its name id.
std::string speciesNameOf(const World& world, ResourceManager* resources, int type) {
    // A type outside the list, -1 included, gives an empty name instead of reading beyond the
    // types.
    if (type < 0 || size_t(type) >= world.animals.types.size())
        return "";
    const Animals::Type& t = world.animals.types[size_t(type)];
    return !t.speciesName.empty() ? t.speciesName : stringOf(resources, t.nameId);
}

// A negative id means no exhibit and isn't looked up. An id that no longer exists also gives an
// empty name.
std::string exhibitName(const Fences& fences, int id) {
    const Fences::Exhibit* e = id >= 0 ? fences.exhibit(id) : nullptr;
    return e ? e->name : "";
}

// The result may be null, either without a catalogue or without an entry for the file. Callers
// then fall back to a name from the type, the placed object or the file path.
const ItemCatalog::Item* catalogItem(ResourceManager* resources, const std::string& file) {
    ItemCatalog* catalog = ItemCatalog::instance();
    if (!catalog)
        return nullptr;
    // Waits for the start-up build when it still runs.
    catalog->build(resources, false);
    return catalog->find(file);
}

// Objects that are never picked as things of their own: the fence pieces a base-game map places as objects.
bool skipped(const PlacedObjects::Object& o) {
    // The outline and the tile's object count share this test, so both leave out the same objects.
    return o.edgeObject || o.entityClass == "fences";
}

// Keeps the order and at most the first `most` texts: eight thoughts with a limit of 6 give six
// items. The default limit cuts nothing, and an empty vector gives [].
std::string list(const std::vector<std::string>& texts, size_t most = SIZE_MAX) {
    std::string out;
    for (size_t i = 0; i < texts.size() && i < most; ++i)
        appendItem(out, jsonString(texts[i]));
    return "[" + out + "]";
}

// Where a unit's route goes: whether it is under way, its goal, the legs left and the unit's last recorded
// search.
template <class Point>
std::string routeJson(LabApp& lab, const std::string& kind, int id, const std::vector<Point>& route, uint64_t next) {
    std::string body;
    // next is the index of the leg to walk now. With 5 points and next 3 the unit is going and has
    // 2 legs left; with next 5 it has arrived. An empty route is never going, so back() below is
    // reached only when there is a point.
    const bool going = next < route.size();
    addBool(body, "going", going);
    if (going) {
        addNumber(body, "goalX", route.back().x);
        addNumber(body, "goalY", route.back().y);
        addNumber(body, "legsLeft", double(route.size() - next));
    }
    // Independent of going: a recorded search is still sent after the route has ended, and the
    // member is absent when there is none.
    if (const Pathfinder::Search* search = labtrace::lastSearch(lab, kind, id))
        addMember(body, "search", labtrace::searchJson(*search));
    return jsonObject(body);
}

// The first name that is set wins: the stand set, then the current set, then the single animation.
std::string guestDoing(const Guests::Guest& g) {
    if (!g.standSetName.empty())
        return g.standSetName;
    if (!g.setName.empty())
        return g.setName;
    return g.animation;
}

} // namespace

// Needs a loaded world, which is dereferenced without a test. Members are sent only where they
// apply, so the reader has to accept that some are absent for a kind or a state.
std::string LabApp::selectionJson() {
    // The branches read this copy, so resetting the member in gone() doesn't change the kind and
    // id they work with.
    const Selection s = selection;
    std::string body;
    addString(body, "kind", s.kind);
    addNumber(body, "id", s.id);
    // Used when the id, index or tile no longer leads to anything. It drops what body holds so far
    // and resets the selection, so the next call doesn't look for the same missing thing.
    auto gone = [&] {
        selection = Selection{};
        return std::string("null");
    };
    World& w = *world;
    if (s.kind == "animal") {
        const Animals::Member* m = w.animals.member(s.id);
        if (!m)
            return gone();
        // The type is checked before it is used as an index. With an unknown type t stays null,
        // and species and file go out empty.
        const bool known = m->type >= 0 && size_t(m->type) < w.animals.types.size();
        const Animals::Type* t = known ? &w.animals.types[size_t(m->type)] : nullptr;
        addString(body, "name", m->name);
        addString(body, "species", t ? t->species : "");
        addString(body, "speciesName", speciesNameOf(w, resources, m->type));
        addString(body, "file", t ? t->file : "");
        addBool(body, "female", m->female);
        addBool(body, "baby", m->baby);
        addNumber(body, "exhibit", m->exhibit);
        addString(body, "exhibitName", exhibitName(w.fences, m->exhibit));
        addBool(body, "egg", m->egg);
        addNumber(body, "hatchIn", m->hatchIn);
        addNumber(body, "x", m->x);
        addNumber(body, "y", m->y);
        addString(body, "doing", animalDoing(*m));
        addNumber(body, "happiness", m->happiness);
        addNumber(body, "pending", m->pending);
        addNumber(body, "hunger", m->hunger);
        addNumber(body, "food", m->food);
        addNumber(body, "health", m->health);
        addNumber(body, "energy", m->energy);
        addNumber(body, "dirty", m->dirty);
        addBool(body, "sick", m->sick);
        addBool(body, "sleeping", m->sleeping);
        addBool(body, "escaped", m->escaped);
        // -1 means not rated: the animal is in no exhibit, or the trace is halted and the rating
        // code mustn't run.
        addNumber(body, "suitability",
                  m->exhibit < 0 || traceHalted ? -1 : w.animals.suitability(s.id, w.map, w.fenceAnswers));
        // While halted, carer and recommendations are left out entirely. An empty recommendations
        // list therefore means that the advice was asked for and had nothing to say.
        if (!traceHalted) {
            // The clamp keeps the index on the three words: a kind of 3 would read as the last
            // one, a negative kind as the first.
            addString(body, "carer", kCarerWords[std::clamp(w.animals.keeperKind(*m), 0, 2)]);
            std::vector<Animals::Advice> advice;
            w.animals.advice(advice, s.id, w.map, w.fenceAnswers);
            std::vector<std::string> lines;
            // Urgency is carried inside the text: an urgent line starts with an exclamation mark
            // and a space, the others go out unchanged.
            for (const Animals::Advice& a : advice)
                lines.push_back(a.urgent ? "! " + a.text : a.text);
            addMember(body, "recommendations", list(lines));
        }
        // The rating may have moved the animal list: look the animal up again.
        m = w.animals.member(s.id);
        // An animal that vanished during the rating ends the answer here, although most of its
        // members are already written.
        if (!m)
            return gone();
        addMember(body, "route", routeJson(*this, s.kind, s.id, m->route, m->routeIndex));
        addMember(body, "anims", list(w.animals.animationNames(s.id)));
        addMember(body, "sets", list(w.animals.setNames(s.id)));
    } else if (s.kind == "guest") {
        const Guests::Guest* g = w.guests.guest(s.id);
        if (!g)
            return gone();
        // Same guard as for animals: an unknown type gives an empty type name, not a read outside
        // the list.
        const bool known = g->type >= 0 && size_t(g->type) < w.guests.types.size();
        addString(body, "name", g->name);
        addString(body, "type", known ? w.guests.types[size_t(g->type)].name : "");
        // A state outside 0..6 takes the nearest word: 9 reads as "caught" and -1 as "arriving".
        addString(body, "state", kGuestStateWords[std::clamp(g->state, 0, 6)]);
        addString(body, "need", g->errand);
        addString(body, "watching", exhibitName(w.fences, g->exhibit));
        addNumber(body, "x", g->x);
        addNumber(body, "y", g->y);
        addString(body, "doing", guestDoing(*g));
        addNumber(body, "happiness", g->happiness);
        addNumber(body, "hunger", g->hunger);
        addNumber(body, "thirst", g->thirst);
        addNumber(body, "bathroom", g->bathroom);
        addNumber(body, "tired", g->tired);
        // Carrying slots 2 and 3 both count as a souvenir. Trash is true for slot 4 or for the
        // separate litter flag.
        addBool(body, "souvenir", g->carrying[2] > 0 || g->carrying[3] > 0);
        addBool(body, "trash", g->hasLitter || g->carrying[4] > 0);
        addBool(body, "leaving", g->leaving);
        // This is the length of the recent tile list, not a total over the whole visit.
        addNumber(body, "seen", double(g->recentTiles.size()));
        addNumber(body, "visitCount", g->visits);
        addMember(body, "thoughts", list(g->thoughts, 6));
        addNumber(body, "guide", g->tourGuide);
        addBool(body, "tourHeard", g->tourBonusGiven);
        addMember(body, "route", routeJson(*this, s.kind, s.id, g->route, g->routeIndex));
        addMember(body, "anims", list(w.guests.labAnimations(s.id)));
    } else if (s.kind == "staff") {
        const Staff::Member* m = w.staff.member(s.id);
        if (!m)
            return gone();
        // The type can be null, so each use of t below tests it first.
        const Staff::Type* t = w.staff.typeOf(*m);
        const ItemCatalog::Item* item = t ? catalogItem(resources, t->path) : nullptr;
        addString(body, "name", m->name);
        // The catalogue's name comes first, then the text of the type's name id, and an empty
        // string when there is no type.
        addString(body, "type", item ? item->name : t ? stringOf(resources, t->nameId) : "");
        addString(body, "file", t ? t->path : "");
        addBool(body, "female", m->female);
        std::string duty = stringOf(resources, m->statusText);
        // The status text may hold a %s for the place. It is replaced as plain text, not through
        // printf, so other percent signs stay as they are. "Going to %s" with the place "Lake"
        // becomes "Going to Lake". Only the first %s is filled.
        if (const size_t at = duty.find("%s"); at != std::string::npos)
            duty.replace(at, 2, m->placeName);
        addString(body, "duty", duty);
        addString(body, "job", kStaffJobWords[std::clamp(m->task, 0, 8)]);
        // One entry for each assigned exhibit. An id that no longer exists gives an empty string,
        // so the list keeps its length.
        std::vector<std::string> exhibits;
        for (int id : m->exhibits)
            exhibits.push_back(exhibitName(w.fences, id));
        addMember(body, "exhibits", list(exhibits));
        addNumber(body, "x", m->x);
        addNumber(body, "y", m->y);
        addString(body, "doing", m->anim);
        // Followers and speaking are sent for guides only.
        if (t && t->kind == Staff::Guide) {
            addNumber(body, "followers", double(m->group.size()));
            addBool(body, "speaking", m->talking);
        }
        addMember(body, "route", routeJson(*this, s.kind, s.id, m->route, m->routeIndex));
        addMember(body, "anims", list(w.staff.labAnimations(s.id)));
    } else if (s.kind == "object") {
        // Objects are selected by their index in the list, not by an id. This is the number the
        // outline sends as "i", and it points at the same object only while the list keeps its
        // order.
        if (s.id < 0 || size_t(s.id) >= w.objects.objects.size())
            return gone();
        const PlacedObjects::Object& o = w.objects.objects[size_t(s.id)];
        const std::string file = o.definitionPath();
        const ItemCatalog::Item* item = catalogItem(resources, file);
        // A display name of its own marks an object that also reports price, income, upkeep and
        // visitors below.
        const bool named = !o.displayName.empty();
        addString(body, "name", named ? o.displayName : item ? item->name : o.typeName);
        addString(body, "file", file);
        addString(body, "class", o.entityClass);
        addString(body, "type", o.typeName);
        addNumber(body, "x", o.x);
        addNumber(body, "y", o.y);
        addNumber(body, "z", o.height);
        addNumber(body, "facing", o.facing);
        addBool(body, "bought", o.playerBuilt);
        // 0 also stands for an object without a catalogue entry.
        addNumber(body, "cost", item ? item->cost : 0);
        // The casts drop the fraction to get the tile: an object at 12.7, 5.2 is looked up on tile
        // 12, 5.
        addString(body, "exhibitName",
                  exhibitName(w.fences, w.fences.exhibitAt(static_cast<int>(o.x), static_cast<int>(o.y))));
        if (named) {
            addNumber(body, "price", o.price);
            addNumber(body, "income", o.income);
            addNumber(body, "upkeep", o.upkeepPaid);
            addNumber(body, "visitors", o.usersTotal);
        }
        const auto [fx, fy] = objectFootprint(w.index, o.subtype, o.typeName, resources);
        // Tells the reader where the footprint came from. The object's own file wins when it holds
        // cfootprintx; the default of -1 marks a missing key. Otherwise a width above 0 is put
        // down to the catalogue entry, and a width of 0 leaves "none".
        std::string from = "none";
        std::unique_ptr<IniReader> reader(resources ? resources->getIniReader(file) : nullptr);
        if (reader && reader->getInt("characteristics/integers", "cfootprintx", -1) >= 0)
            from = file;
        else if (fx > 0)
            from = "its catalogue entry";
        std::string footprint;
        addNumber(footprint, "x", fx);
        addNumber(footprint, "y", fy);
        addString(footprint, "from", from);
        // The mask keeps two bits of facing, so 2, 3, 6 and 7 count as turned and 0, 1, 4 and 5
        // don't: 7 & 6 is 6, 5 & 6 is 4. x and y above go out as objectFootprint gave them,
        // whatever this flag says.
        addBool(footprint, "turned", (o.facing & 6) == 2 || (o.facing & 6) == 6);
        addMember(body, "footprint", jsonObject(footprint));
    } else if (s.kind == "exhibit") {
        const Fences::Exhibit* e = w.fences.exhibit(s.id);
        if (!e)
            return gone();
        addString(body, "name", e->name);
        addBool(body, "tank", e->isTank);
        addNumber(body, "tiles", double(e->tiles.size()));
        std::string animals;
        // The ids are gathered before any rating, because suitability can move the animal list and
        // break a loop that still runs over it.
        std::vector<int> ids;
        for (const Animals::Member& m : w.animals.members)
            if (m.exhibit == s.id)
                ids.push_back(m.id);
        for (int id : ids) {
            // Rated before the lookup on the next line, so that m is fetched from the list as the
            // rating left it.
            const int suitability = traceHalted ? -1 : w.animals.suitability(id, w.map, w.fenceAnswers);
            const Animals::Member* m = w.animals.member(id);
            // An animal that vanished during the rating is passed over; the rest of the exhibit is
            // still reported.
            if (!m)
                continue;
            std::string one;
            addNumber(one, "id", id);
            addString(one, "species", speciesNameOf(w, resources, m->type));
            addNumber(one, "happiness", m->happiness);
            addNumber(one, "suitability", suitability);
            appendItem(animals, jsonObject(one));
        }
        // The rating may have changed the exhibit list: look the exhibit up again.
        e = w.fences.exhibit(s.id);
        if (!e)
            return gone();
        addMember(body, "animals", "[" + animals + "]");
        addNumber(body, "fakeAnimals", e->extraAnimals);
        addNumber(body, "food", w.piles.foodIn(s.id));
        addNumber(body, "dung", double(w.piles.idsOf(1, s.id).size()));
        // Water, purity and salt are sent for tanks only.
        if (e->isTank) {
            addNumber(body, "water", e->fillLevel);
            addNumber(body, "purity", e->purity);
            addBool(body, "salt", e->salt);
        }
    } else if (s.kind == "tile") {
        // A tile is found by the selection's x and y; the id sent at the top plays no part here.
        const WorldMap::Tile* t = w.map.tile(s.x, s.y);
        if (!t)
            return gone();
        addNumber(body, "x", s.x);
        addNumber(body, "y", s.y);
        addNumber(body, "terrain", t->terrain);
        addString(body, "terrainName", terrainName(t->terrain));
        addMember(body, "corners",
                  "[" + std::to_string(t->corner[0]) + "," + std::to_string(t->corner[1]) + "," +
                      std::to_string(t->corner[2]) + "," + std::to_string(t->corner[3]) + "]");
        addString(body, "path", w.pathNameAt(s.x, s.y));
        addString(body, "exhibitName", exhibitName(w.fences, w.fences.exhibitAt(s.x, s.y)));
        addBool(body, "inZoo", w.fences.insideZoo(s.x, s.y));
        int objects = 0;
        // An object counts on the tile that holds its own position: 4.9, 7.2 belongs to tile 4, 7.
        // Other tiles that its footprint covers don't count it.
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (!skipped(o) && std::floor(o.x) == s.x && std::floor(o.y) == s.y)
                ++objects;
        addNumber(body, "objects", objects);
    } else {
        // An unknown or empty kind also answers null, but leaves the selection as it is.
        return "null";
    }
    return jsonObject(body);
}

// Sends nothing without a world. Exhibits, animals, staff and guests carry their ids, buildings
// and scenery their list index, which is what selectionJson looks them up by.
void LabApp::sendOutline() {
    if (!world)
        return;
    // Has to be a named local, so that it lasts until the line has been sent.
    LabTrace::Quiet quiet;
    World& w = *world;
    std::string exhibits;
    for (const Fences::Exhibit& e : w.fences.exhibits) {
        // Exhibits that aren't enclosed are left out, so an animal below can name an exhibit id
        // that this list doesn't hold.
        if (!e.enclosed)
            continue;
        // Scans all the animals once for each exhibit: 20 exhibits and 100 animals take 2000
        // comparisons.
        const auto count = std::count_if(w.animals.members.begin(), w.animals.members.end(),
                                         [&](const Animals::Member& m) { return m.exhibit == e.id; });
        std::string body;
        addNumber(body, "id", e.id);
        addString(body, "name", e.name);
        addBool(body, "tank", e.isTank);
        addNumber(body, "animals", double(count));
        appendItem(exhibits, jsonObject(body));
    }
    std::string animals;
    for (const Animals::Member& m : w.animals.members) {
        std::string body;
        addNumber(body, "id", m.id);
        addString(body, "name", m.name);
        addString(body, "species", speciesNameOf(w, resources, m.type));
        addNumber(body, "exhibit", m.exhibit);
        appendItem(animals, jsonObject(body));
    }
    std::string staff;
    for (const Staff::Member& m : w.staff.members) {
        const Staff::Type* t = w.staff.typeOf(m);
        std::string body;
        addNumber(body, "id", m.id);
        addString(body, "name", m.name);
        // Taken from the type's name id alone, without the catalogue, so it can differ from the
        // type shown in the details.
        addString(body, "type", t ? stringOf(resources, t->nameId) : "");
        appendItem(staff, jsonObject(body));
    }
    std::string guests;
    size_t listed = 0;
    for (const Guests::Guest& g : w.guests.guests) {
        // The count is compared before it is raised, so exactly kOutlineGuests guests are listed.
        // guestCount in the line still gives the full number.
        if (listed++ >= kOutlineGuests)
            break;
        std::string body;
        addNumber(body, "id", g.id);
        addString(body, "name", g.name);
        appendItem(guests, jsonObject(body));
    }
    std::string buildings;
    std::map<std::string, std::vector<int>> scenery; // by definition file, in byte order
    const std::vector<PlacedObjects::Object>& objects = w.objects.objects;
    // The loop counts every object, including the skipped ones, because the index is the object's
    // identity: with a fence piece at 0, a building after it is sent as 1.
    for (size_t i = 0; i < objects.size(); ++i) {
        const PlacedObjects::Object& o = objects[i];
        if (skipped(o))
            continue;
        const std::string file = o.definitionPath();
        // Named objects and buildings get an entry each. Everything else is grouped by definition
        // file, so that many copies of one tree share one entry.
        if (!o.displayName.empty() || o.entityClass == "building") {
            // The catalogue is asked only when the object has no name of its own.
            const ItemCatalog::Item* item = o.displayName.empty() ? catalogItem(resources, file) : nullptr;
            std::string body;
            addNumber(body, "i", double(i));
            addString(body, "name", !o.displayName.empty() ? o.displayName : item ? item->name : o.typeName);
            appendItem(buildings, jsonObject(body));
        } else {
            scenery[file].push_back(static_cast<int>(i));
        }
    }
    std::string groups;
    for (const auto& [file, indices] : scenery) {
        const ItemCatalog::Item* item = catalogItem(resources, file);
        std::string at;
        // A large group sends only its first kOutlineSceneryIndices indices. They are the lowest
        // ones, since the loop above added them in rising order.
        for (size_t k = 0; k < indices.size() && k < kOutlineSceneryIndices; ++k)
            appendItem(at, std::to_string(indices[k]));
        std::string body;
        addString(body, "file", file);
        // Without a catalogue entry the group is named after its file.
        addString(body, "name", item ? item->name : definitionStem(file));
        addMember(body, "i", "[" + at + "]");
        appendItem(groups, jsonObject(body));
    }
    // The strings hold bare items, so the brackets are added here and a list without items comes
    // out as [].
    sendLine("{\"t\":\"outline\",\"exhibits\":[" + exhibits + "],\"animals\":[" + animals + "],\"staff\":[" + staff +
             "],\"guests\":[" + guests + "],\"guestCount\":" + std::to_string(w.guests.guests.size()) +
             ",\"buildings\":[" + buildings + "],\"scenery\":[" + groups + "]}");
}

} // namespace kx1
