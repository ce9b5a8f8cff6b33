#include "foundation/ItemCatalog.h"
#include "lab/LabApp.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <cstdio>
#include <filesystem>

namespace kx1 {

namespace {

std::string fileStem(const std::string& path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

bool LabApp::setupZoo(const std::string& request) {
    ItemCatalog::instance()->build(resources, false);
    Research::instance().load(resources, false);
    world->edgeScrollAllowed = false;
    world->fences.allInside = false;

    if (request.rfind("blank:", 0) == 0) {
        std::string size = request.substr(6);
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && world->loadBlank(w, h)) {
            logLine("Lab zoo: a blank map, " + std::to_string(w) + " x " + std::to_string(h));
            mapName = request;
            mapTitle = "A blank map (" + std::to_string(w) + " x " + std::to_string(h) + ")";
            scenarioFile = "freeform/ff01.scn";
            clock = 0;
            labGoals = Goals();
            labGoals.load(resources, scenarioFile, false);
            world->fences.allInside = true;
            return true;
        }
        logLine("Couldn't make a blank map " + size + " (16 to 512 tiles a side)");
        return false;
    }

    const ScenarioManager::FreeformMap* entry = nullptr;
    for (int i = 0; scenarios; ++i) {
        const ScenarioManager::FreeformMap* f = scenarios->getFreeform(i);
        if (!f)
            break;
        if (fileStem(f->file) == request)
            entry = f;
    }
    if (!entry && scenarios && scenarios->getFreeform(0)) {
        entry = scenarios->getFreeform(0);
        logLine("No map called " + request +
                " (a mod's map is listed once the mod is on and the engine started again): " + entry->title +
                " instead");
    }
    if (!entry || !world->loadFreeform(entry->file)) {
        logLine("Couldn't load a map for the lab zoo");
        return false;
    }
    logLine("Lab zoo: " + entry->file);
    scenarioFile = entry->file;
    mapName = fileStem(entry->file);
    mapTitle = entry->title;
    clock = 0;
    labGoals = Goals();
    labGoals.load(resources, entry->file, false);
    return true;
}

} // namespace kx1
