#pragma once
// The sample game folder for the fuzz targets whose readers need the game's types: written once per process into
// a temporary folder of its own, loaded as the game loads it (from the folder as the working directory, no mods
// switched on), and removed when the process ends.

#include "FuzzScratch.h"
#include "SampleGame.h"
#include "foundation/Config.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ModLink.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace kx1::fuzzkit {

struct SampleGame {
    SampleGame() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        const std::filesystem::path game = scratchFolder() / "game";
        std::string error;
        if (!sample::writeSampleGame(game, &error))
            __builtin_trap();
        const std::string cfg = (scratchFolder() / "mods.cfg").string();
        if (FILE* f = std::fopen(cfg.c_str(), "wb")) {
            const std::string text = "folder=" + (game / "mods").string() + "\nloadMods=1\n";
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        setenv("KX1_MODS_CONFIG", cfg.c_str(), 1);
        unsetenv("KX1_CONFIG_PATH");
        std::error_code ec;
        const std::filesystem::path start = std::filesystem::current_path(ec);
        if (chdir(game.c_str()) != 0 || !Paths::init())
            __builtin_trap();
        ModLink::loadSwitches();
        forgetLooseFiles();
        config = std::make_unique<Config>("zoo.ini");
        resources = std::make_unique<ResourceManager>(config.get());
        float progress = 0;
        resources->load(&progress, nullptr);
        ItemCatalog::instance()->build(resources.get(), true);
        // Back to where the fuzzer was started, which its corpus and crash files are named from.
        std::filesystem::current_path(start, ec);
    }
    std::unique_ptr<Config> config;
    std::unique_ptr<ResourceManager> resources;
};

// The water filter type the saved zoos of the seeds name; the sample game has none of its own.
inline void addFilterType(World& world) {
    Fences::FilterType filter;
    filter.path = "scenery/other/filter1.ai";
    filter.footprintX = filter.footprintY = 1;
    filter.startingHealth = 10;
    world.fences.filterTypes = {{filter.path, filter}};
}

inline SampleGame& sampleGame() {
    static SampleGame game;
    return game;
}

} // namespace kx1::fuzzkit
