/*
 * Connects the awareness sweep to the running game and to the console. A command and a simulation
 * step each build a fresh Zoo, a bundle of pointers and callbacks into the world, and hand it to
 * one shared sweep, so what a command leaves in the sweep is still there at later steps. A
 * command's sentences become its reply, while a step's go to the console's lines.
 */
#include "shell/AwarenessSweepCommand.h"

#include "animals/AwarenessSweep.h"
#include "save/SaveGame.h"
#include "shell/DevConsole.h"
#include "shell/ShellState.h"
#include "world/World.h"

#include <SDL.h>

#include <map>

namespace kx1 {

namespace {

// Built on the first call and kept until the program ends.
AwarenessSweep& sweep() {
    static AwarenessSweep state;
    return state;
}

} // namespace

// The result points into world and its callbacks keep the reference and the said pointer, so it
// must not outlive either. Callers therefore build one per call and do not store it.
AwarenessSweep::Zoo awarenessZoo(World& world, std::vector<std::string>* said) {
    AwarenessSweep::Zoo zoo;
    zoo.animals = &world.animals;
    zoo.map = &world.map;
    zoo.fences = &world.fenceAnswers;
    zoo.piles = &world.piles;
    zoo.clearShows = [&world] { world.shows.clear(); };
    zoo.saveMapDesign = [&world](const std::filesystem::path& file, const std::string& mapName) {
        return SaveGame::saveMapDesign(file.string(), world, mapName);
    };
    zoo.loadMapDesign = [&world](const std::string& bytes) {
        return SaveGame::loadMapDesign(std::vector<uint8_t>(bytes.begin(), bytes.end()), world);
    };
    zoo.centerOn = [&world](float x, float y) { world.centerOn(x, y); };
    zoo.say = [said](const std::string& text) {
        SDL_Log("%s", text.c_str());
        if (said)
            said->push_back(text);
        else
            devConsole.lines.push_back(text);
    };
    return zoo;
}

std::string awarenessCommand(const std::vector<std::string>& words) {
    if (!gameWorld)
        return "No game running.";
    // The bare word only reports on the animals and leaves the sweep alone.
    if (words.size() < 2)
        return gameWorld->animals.awarenessText();
    static const std::map<std::string, std::string> scripts = {{"sweep", "animal_awareness"},
                                                               {"review", "awareness_review"},
                                                               {"status", "awareness_sweep_status"},
                                                               {"backup", "awareness_backup"},
                                                               {"restore", "awareness_restore_show"}};
    auto script = scripts.find(words[1]);
    if (script == scripts.end())
        return "awareness [sweep|review|status|backup|restore]";
    std::vector<std::string> said;
    // The callbacks write into the local said, which is read once run has returned.
    AwarenessSweep::Zoo zoo = awarenessZoo(*gameWorld, &said);
    sweep().run(script->second, zoo);
    std::string reply;
    // Lines are joined without a trailing break: "a" and "b" give "a", a line break, "b".
    for (const std::string& line : said)
        reply += (reply.empty() ? "" : "\n") + line;
    return reply;
}

void awarenessSweepStep(float dt) {
    // Tested first, so no Zoo is built on steps where the sweep is off.
    if (!gameWorld || !sweep().tickSwitchedOn)
        return;
    AwarenessSweep::Zoo zoo = awarenessZoo(*gameWorld, nullptr);
    sweep().tick(zoo, dt);
}

} // namespace kx1
