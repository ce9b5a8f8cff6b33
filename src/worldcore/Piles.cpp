/*
 * Keeps the list of food, dung and litter on the ground, from adding through eating and removal to
 * drawing. Adding food reads its amount from the item file; update and eat shrink food and drop
 * what is used up. For drawing, collect picks the piles that pass the filter, asks artFor for
 * their animation and hands out entries with depth and frame. Paths, animations and name ids are
 * cached on first use, failures included, so the resources must be set before the first lookup.
 */
#include "worldcore/Piles.h"

#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

bool isAquaticFood(const std::string& name) {
    return name == "krill" || name == "fish" || name == "chum" || name == "seagrass" || name == "urchin";
}

std::string foodItemPath(const std::string& name) {
    if (const ItemCatalog* catalog = ItemCatalog::instance())
        for (const ItemCatalog::Item& item : catalog->items)
            if (item.type == "food" && item.name == name)
                return item.file;
    // Without a catalogue entry, krill becomes scenery/food/krill.ai and hay becomes
    // scenery/other/hay.ai.
    return (isAquaticFood(name) ? "scenery/food/" : "scenery/other/") + name + ".ai";
}

std::string Piles::iniValue(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& fallback) {
    if (!resources_ || !resources_->exists(file))
        return fallback;
    // The reader belongs to the caller, so the unique_ptr deletes it after this one lookup.
    std::unique_ptr<IniReader> ini(resources_->getIniReader(file));
    return ini ? ini->get(section, key, fallback) : fallback;
}

int Piles::add(int kind, int exhibit, float x, float y) {
    Pile p;
    p.id = nextId++;
    p.kind = kind;
    p.exhibit = exhibit;
    p.x = x;
    p.y = y;
    // Growing the vector may move its elements, so a Pile pointer from find must not be kept
    // across an add.
    piles.push_back(p);
    return p.id;
}

int Piles::addDung(int exhibit, float x, float y, bool prehistoric, int sizeClass) {
    int id = add(Dung, exhibit, x, y);
    Pile& p = piles.back();
    p.name = prehistoric ? "dinopoo" : "";
    // For dung the amount is a size class, not a quantity: 5 is clamped to 2. artFor reads 0 as
    // the idle picture, 1 as small and 2 as giant.
    p.amount = p.initialAmount = float(std::clamp(sizeClass, 0, 2));
    return id;
}

int Piles::addFood(int exhibit, float x, float y, int count, const std::string& food) {
    bool chow = food.size() > 4 && food.compare(food.size() - 4, 4, "chow") == 0;
    // Food counted in pieces is worth 60 units each, so 5 give 300 and a count of 0 still gives
    // 60. Aquatic food and names ending in "chow" start at 1000 whatever the count.
    int amount = chow || isAquaticFood(food) ? 1000 : std::max(count, 1) * 60;
    if (resources_) {
        std::string path = foodItemPath(food);
        if (resources_->exists(path)) {
            std::unique_ptr<IniReader> ini(resources_->getIniReader(path));
            // The item file's own value replaces the computed amount. The lower bound of 1 keeps a
            // zero or negative entry from making a pile that the next update would remove.
            if (ini)
                amount = std::max(ini->getIntOr("characteristics/integers", "cfoodunits", amount), 1);
        }
    }
    int id = add(Food, exhibit, x, y);
    Pile& p = piles.back();
    p.name = food;
    p.amount = p.initialAmount = float(amount);
    return id;
}

Piles::Pile* Piles::find(int id) {
    for (Pile& p : piles)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The test is written as "not greater than zero" so that a NaN want is turned away too.
float Piles::eat(int id, float want) {
    // A negative want would add food to the pile: it takes nothing.
    if (!(want > 0))
        return 0;
    for (auto it = piles.begin(); it != piles.end(); ++it) {
        if (it->id != id || it->kind != Food)
            continue;
        // A pile of 30 asked for 50 gives 30 and is erased. The erased iterator is not used again,
        // because the function returns right after.
        float taken = std::min(std::max(it->amount, 0.0f), want);
        it->amount -= taken;
        if (it->amount <= 0)
            piles.erase(it);
        return taken;
    }
    return 0;
}

float Piles::foodIn(int exhibit) const {
    float sum = 0;
    for (const Pile& p : piles)
        if (p.kind == Food && p.exhibit == exhibit)
            sum += p.amount;
    return sum;
}

float Piles::foodNamed(int exhibit, const std::string& food) const {
    float sum = 0;
    for (const Pile& p : piles)
        if (p.kind == Food && p.exhibit == exhibit && p.name == food)
            sum += p.amount;
    return sum;
}

std::vector<int> Piles::idsOf(int kind, int exhibit) const {
    std::vector<int> ids;
    for (const Pile& p : piles)
        if (p.kind == kind && (exhibit == -2 || p.exhibit == exhibit))
            ids.push_back(p.id);
    return ids;
}

void Piles::remove(int id) {
    std::erase_if(piles, [id](const Pile& p) { return p.id == id; });
}

void Piles::removeKind(int exhibit, int kind) {
    std::erase_if(piles, [&](const Pile& p) { return p.exhibit == exhibit && p.kind == kind; });
}

void Piles::removeCovered(const std::vector<std::pair<int, int>>& tiles) {
    std::erase_if(piles, [&](const Pile& p) {
        if (p.kind == Trash)
            return false;
        // Floor, not a cast, keeps negative positions on their own tile: -0.5 belongs to tile -1,
        // where a cast would give 0.
        std::pair<int, int> at{int(std::floor(p.x)), int(std::floor(p.y))};
        return std::find(tiles.begin(), tiles.end(), at) != tiles.end();
    });
}

void Piles::update(float dt) {
    // The clock also drives the animation frame of the piles in collect.
    clock += dt;
    for (Pile& p : piles)
        if (p.kind == Food) {
            // Each eater takes 5 units per unit of dt: 2 eaters over 0.5 take 5. Without the hook
            // nothing is taken.
            int eating = eatingCount ? eatingCount(p.exhibit) : 0;
            p.amount -= float(eating) * 2.5f * dt * 2.0f;
        }
    // Removal waits until the loop above is done, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(piles, [&](const Pile& p) {
        return p.kind == Food && (p.amount <= 0 || (isShowTank && isShowTank(p.exhibit)));
    });
}

int Piles::dungNameId(const Pile& pile) {
    std::string path = pile.name == "dinopoo" ? "scenery/other/dinopoo.ai" : "scenery/other/poo.ai";
    auto it = dungNames_.find(path);
    if (it != dungNames_.end())
        return it->second;
    int id = 0;
    if (resources_ && resources_->exists(path)) {
        std::unique_ptr<IniReader> ini(resources_->getIniReader(path));
        if (ini)
            id = ini->getIntOr("characteristics/integers", "cnameid", 0);
    }
    // A missing file or entry is stored as 0, so it is not looked up again.
    dungNames_[path] = id;
    return id;
}

Animation* Piles::animation(const std::string& path) {
    auto it = animations_.find(path);
    if (it != animations_.end())
        return it->second;
    Animation* a = nullptr;
    if (resources_ && !path.empty() && resources_->exists(path + ".ani"))
        a = resources_->ownAnimation(path);
    // A null result is kept as well, which spares a missing file a new search on each frame.
    animations_[path] = a;
    return a;
}

Animation* Piles::artFor(const Pile& pile) {
    if (pile.kind == Trash)
        return animation("objects/trash/idle/idle");
    if (pile.kind == Dung) {
        std::string base = pile.name == "dinopoo" ? "dinopoo" : "poo";
        std::string size = pile.amount == 1 ? "small" : pile.amount == 2 ? "giant" : "idle";
        std::string key = "dung/" + base + "/" + size;
        auto it = artPaths_.find(key);
        if (it == artPaths_.end()) {
            std::string file = "scenery/other/" + base + ".ai";
            // A size without an entry of its own falls back to the idle entry. An entry v then
            // becomes objects/poo/v/v.
            std::string v = iniValue(file, "animations", size, iniValue(file, "animations", "idle", ""));
            it = artPaths_.emplace(key, v.empty() ? "" : "objects/" + base + "/" + v + "/" + v).first;
        }
        Animation* a = it->second.empty() ? nullptr : animation(it->second);
        // Either kind of dung ends at the plain idle picture when its own animation cannot be
        // found.
        return a ? a : animation("objects/poo/idle/idle");
    }
    // Of 1000 units, 700 left show as full, 500 as mid and 300 as small. A pile without a positive
    // initial amount counts as small.
    float share = pile.initialAmount > 0 ? pile.amount / pile.initialAmount : 0;
    std::string level = share > 0.66f ? "full" : share > 0.33f ? "mid" : "small";
    std::string key = pile.name + "/" + level;
    auto it = artPaths_.find(key);
    if (it == artPaths_.end()) {
        // The item file names the same three levels full, half and empty.
        std::string field = level == "full" ? "full" : level == "mid" ? "half" : "empty";
        std::string v = iniValue(foodItemPath(pile.name), "animations", field, "");
        // The ending is cut because animation() adds ".ani" itself when it checks for the file.
        if (v.size() >= 4 && v.compare(v.size() - 4, 4, ".ani") == 0)
            v.resize(v.size() - 4);
        std::string path;
        // A bare entry such as "half" for hay becomes food/hay/half/half, and an empty one uses
        // the level name in its place. An entry with a slash is taken as a complete path.
        if (v.empty() || v.find('/') == std::string::npos) {
            std::string w = v.empty() ? level : v;
            path = "food/" + pile.name + "/" + w + "/" + w;
        } else {
            path = v;
        }
        it = artPaths_.emplace(key, path).first;
    }
    Animation* a = animation(it->second);
    // The middle picture may also lie under "med", so that is tried before giving up.
    if (!a && level == "mid")
        a = animation("food/" + pile.name + "/med/med");
    return a;
}

void Piles::collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawn>& out) {
    for (const Pile& p : piles) {
        int tank = tankAt ? tankAt(p.x, p.y) : -1;
        // Filter -2 takes the piles outside tanks, any other value only those of that tank. With
        // tankAt unset, each pile counts as outside.
        if (drawFilter == -2 ? tank >= 0 : tank != drawFilter)
            continue;
        Animation* a = artFor(p);
        if (!a)
            continue;
        const WorldMap::Tile* t = map.tile(int(std::floor(p.x)), int(std::floor(p.y)));
        WorldRenderer::Screen s = view.worldToScreen(p.x, p.y, t ? float(t->height) : 0.0f);
        Drawn d;
        // The small offset puts a pile just before something else at the same spot in ascending
        // depth order, so it is drawn underneath.
        d.depth = s.depth - 0.01f;
        d.x = s.x;
        d.y = s.y;
        d.animation = a;
        if (p.kind == Trash) {
            // Litter gets one of four quarter turns from its id, which stays the same from frame
            // to frame: id 5 faces (1, 0).
            double angle = double(p.id % 4) * M_PI / 2;
            d.direction = CompassDirection(view.facing(float(std::sin(angle)), float(-std::cos(angle))));
        } else {
            d.direction =
                a->lightingFrame(CompassDirection::SE, 0).surface ? CompassDirection::SE : CompassDirection::NE;
        }
        double ms = a->frameTime ? double(a->frameTime) : 100.0;
        // The id shifts the start by 0.37 s per pile so that neighbours do not animate in step. Id
        // 1 at clock 2 with 100 ms frames gives frame 23; the number is not wrapped here.
        d.frame = int((double(p.id) * 0.37 + double(clock)) * 1000.0 / ms);
        out.push_back(d);
    }
}

void Piles::drawTank(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank) {
    std::vector<Drawn> list;
    drawFilter = tank;
    collect(view, map, list);
    // Back to the value for piles outside tanks, or the next plain collect would return this
    // tank's piles instead.
    drawFilter = -2;
    // Stable, so piles of equal depth keep their list order and do not swap between frames.
    std::stable_sort(list.begin(), list.end(), [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
    for (const Drawn& d : list)
        d.animation->draw(renderer, d.x, d.y, d.direction, nullptr, d.frame);
}

void Piles::listHooks(HookList& out) const {
    // A hook added to the class needs its own line here to appear in the list.
    out.owner("Piles");
    KX1_HOOK(out, tankAt);
    KX1_HOOK(out, eatingCount);
    KX1_HOOK(out, isShowTank);
}

} // namespace kx1
