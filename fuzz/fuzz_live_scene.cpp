// Scene scripts are text files a person writes: every line is read for its words and numbers and played
// against the sample game's walled park. Lines that let simulation time pass ("run", "frames") are left out:
// their seconds and counts are the script's to choose, so a large one would only make the input slow.
//
// Seeds (corpus/fuzz_live_scene): a script that uses every command of the runner once.

#include "FuzzSampleGame.h"
#include "checks/timing/LiveScene.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SampleGame& game = fuzzkit::sampleGame();
    static World world(game.resources.get());
    // The game's archives are read from its folder, as the program reads them; the fuzzer's own files are named
    // from where it was started.
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    std::filesystem::current_path(fuzzkit::scratchFolder() / "game", ec);
    if (ec || !world.loadFreeform("freeform/samplewalled.scn"))
        __builtin_trap();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    for (std::string line; std::getline(in, line);) {
        LiveSceneArgs args(LiveSceneArgs::cutComment(line));
        const std::string word = args.word();
        script += word == "run" || word == "frames" ? std::string() : line;
        script += '\n';
    }
    ZooSim sim;
    sim.start(75000, 50);
    const std::string path = (fuzzkit::scratchFolder() / "scene.txt").string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(script.data(), 1, script.size(), f);
        std::fclose(f);
    }
    const int result = runLiveScene(
        world, sim, path, [](const char*) {}, [](const std::string&) { return false; }, [](float) {},
        fuzzkit::scratchFolder().string());
    if (result != 0 && result != 1)
        __builtin_trap();
    std::filesystem::current_path(start, ec);
    return 0;
}
