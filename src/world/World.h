#pragma once
// The zoo of one game: the map and every zoo system. One world is made at start-up from the resources.
// This first form is an empty world: no map loads into it yet, its steps move nothing and it draws nothing.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "staff/Shows.h"
#include "staff/Staff.h"
#include "world/WorldMap.h"
#include "world/WorldRenderer.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

class World {
public:
    explicit World(ResourceManager* resources);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One step of every system: the key state (512 entries by SDL scancode), game time and real time.
    void update(const Uint8* keys, float dt, float realDt);
    void draw(SDL_Renderer* renderer);
    // Loads a scenario, a map or a blank map; false on failure.
    bool loadFreeform(const std::string& mapKey);
    // Why the mod's content cannot be switched off while this zoo runs; empty when it may.
    std::string customContentInUse(const std::string& mod) const;

    void stepZoom(int direction);
    void rotateView(int direction);
    void stepPathHeight(int direction);
    void cyclePathShape(int direction);
    void cycleFenceMode(int direction);
    // Ends a path drag; true when one was under way.
    bool cancelPathDrag();

    bool paused = false;
    double gameDay = 0;      // whole days plus the fraction of the current day
    double gameDayClock = 0; // the same, for the lighting
    int monthCount = 0;      // the month count of the last monthly update
    SDL_Rect uiRect{0, 0, 800, 600};
    float uiScale = 1.0f;
    int fenceType = -1;   // the fence type selected for building, -1 none
    std::string pathType; // the path type selected for laying, empty none
    std::vector<int> undoList;
    PlacedObjects::Object* ghost = nullptr; // the object being placed, null when none

    WorldMap map;
    WorldRenderer renderer;
    PlacedObjects objects;
    Fences fences;
    Staff staff;
    Shows shows;
    Animals animals;
    Guests guests;

private:
    ResourceManager* resources_;
};

} // namespace kx1
