#pragma once
// Everything lying loose on the zoo's ground: food put into exhibits, dung dropped by animals and litter.
// Other systems refer to a pile by its id, which is never reused. Main thread only.

#include "assets/Animation.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList;

class ResourceManager;

// The item file of a food: the catalogue's food item of that name, else the conventional path.
std::string foodItemPath(const std::string& name);
bool isAquaticFood(const std::string& name);

class Piles {
public:
    enum Kind { Food = 0, Dung = 1, Trash = 2 };

    struct Pile {
        int id = 0;
        int kind = Food;
        int exhibit = -1;
        float x = 0, y = 0;
        float amount = 0;
        float initialAmount = 0;
        std::string name;
    };
    // One pile as it enters the frame's depth-ordered list.
    struct Drawn {
        float depth = 0;
        float x = 0, y = 0;
        Animation* animation = nullptr;
        CompassDirection direction = CompassDirection::NE;
        int frame = 0;
    };

    int add(int kind, int exhibit, float x, float y);
    int addDung(int exhibit, float x, float y, bool prehistoric, int sizeClass);
    int addFood(int exhibit, float x, float y, int count, const std::string& food);
    Pile* find(int id);
    // Takes up to `want` from a food pile; the amount taken.
    float eat(int id, float want);
    float foodIn(int exhibit) const;
    float foodNamed(int exhibit, const std::string& food) const;
    // Exhibit -2: any exhibit.
    std::vector<int> idsOf(int kind, int exhibit) const;
    void remove(int id);
    void removeKind(int exhibit, int kind);
    // Drops the food and dung lying on the tiles of an area that no longer is an exhibit; litter stays.
    void removeCovered(const std::vector<std::pair<int, int>>& tiles);
    void update(float dt);
    int dungNameId(const Pile& pile);
    Animation* artFor(const Pile& pile);
    void collect(const WorldRenderer& view, const WorldMap& map, std::vector<Drawn>& out);
    void drawTank(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map, int tank);
    void setResources(ResourceManager* resources) { resources_ = resources; }
    void clear() { piles.clear(); }

    std::function<int(float x, float y)> tankAt;
    // The eating count of an exhibit (0 when it does not exist): no system keeps one, so it stays unset and the
    // piles lose nothing to it.
    std::function<int(int exhibit)> eatingCount;
    // Whether an exhibit is a show tank, whose food piles go at once.
    std::function<bool(int exhibit)> isShowTank;
    // Every hook above by name, with whether it is set (the check of the running game's joins walks it).
    void listHooks(HookList& out) const;
    int drawFilter = -2;
    float clock = 0;
    std::vector<Pile> piles;
    int nextId = 1;

private:
    Animation* animation(const std::string& path);
    std::string iniValue(const std::string& file, const std::string& section, const std::string& key,
                         const std::string& fallback);

    ResourceManager* resources_ = nullptr;
    std::map<std::string, Animation*> animations_;
    std::map<std::string, std::string> artPaths_;
    std::map<std::string, int> dungNames_;
};

} // namespace kx1
