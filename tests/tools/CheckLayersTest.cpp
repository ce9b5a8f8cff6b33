// The layer checker on small source trees: includes down or across pass, an include up the layers or from one
// family of a folder into another fails with its file and line.

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the checker could not be started or did not exit normally, so a test
// expecting 0 or 1 fails in either case.
struct CheckRun {
    int status = -1;
    std::string output;
};

// Runs the checker script through a shell and collects what it prints. The quotes keep a path with
// spaces as one argument, and 2>&1 joins stderr to the output, so a Python traceback shows up in
// the failure messages too.
CheckRun checkLayers(const fs::path& tree) {
    std::string command =
        std::string("python3 '") + KX1_SOURCE_DIR + "/scripts/check-layers' '" + tree.string() + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer{};
    // Reads until the pipe is at its end before closing it, so the checker can finish printing and
    // no output is lost.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 comes back as 256,
    // and WEXITSTATUS turns it into 1. A checker ended by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The folders must exist first, since ofstream creates none. The temporary stream closes at the
// end of its statement, so the text is on disk before the checker runs.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A tree whose every include goes down or stays in its layer.
void writeGoodTree(const fs::path& src) {
    // Several included headers, such as ui/UiText.h and world/World.h, are never written: the
    // checker has to judge an include by its path alone.
    write(src / "platform/Files.h", "#pragma once\n#include <string>\n");
    write(src / "foundation/Paths.h", "#pragma once\n#include \"platform/Files.h\"\n");
    write(src / "render/Window.cpp", "#include \"foundation/Paths.h\"\n#include \"render/Window.h\"\n");
    write(src / "render/Window.h", "#pragma once\n");
    write(src / "ui/GameClock.h", "#pragma once\n#include \"render/Window.h\"\n");
    write(src / "ui/UiText.cpp", "#include \"ui/GameClock.h\"\n");
    write(src / "worldcore/WorldMap.h", "#pragma once\n#include \"ui/UiText.h\"\n");
    write(src / "zoo/ZooSim.cpp", "#include \"worldcore/WorldMap.h\"\n");
    write(src / "world/World.cpp", "#include \"zoo/ZooSim.h\"\n#include \"worldcore/WorldMap.h\"\n");
    write(src / "shell/Startup.cpp", "#include \"world/World.h\"\n#include \"ui/GameClock.h\"\n");
    // A file at the root of the tree lies in no folder, yet has to pass while including from
    // shell.
    write(src / "main.cpp", "#include \"shell/Startup.h\"\n");
}

TEST(CheckLayers, PassesATreeThatOnlyIncludesDownwards) {
    testkit::TempDir dir;
    writeGoodTree(dir.path());
    CheckRun run = checkLayers(dir.path());
    EXPECT_EQ(run.status, 0) << run.output;
    // Success must also be silent. As stderr is part of the output, a stray warning fails this
    // too.
    EXPECT_EQ(run.output, "");
}

TEST(CheckLayers, PrintsEveryUpwardIncludeWithItsLineAndFails) {
    // Each case: a file, its text, and the start of the line the checker must print.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"foundation/ResourceManager.h", "#pragma once\n\n#include \"render/Audio.h\"\n"},
        {"ui/UiLayout.cpp", "#include \"shell/Startup.h\"\n"},
        {"worldcore/WorldMap.cpp", "  #  include \"world/World.h\"\n"}, // the composition above world core
        {"zoo/Goals.cpp", "#include \"world/World.h\"\n"},
        {"render/Art.cpp", "#include \"assets/Animation.h\"\n"},
    };
    // Matched to the cases by index. The numbers are layer ranks, and an include may not go to a
    // higher one: foundation (2) may not reach render (3). The name printed can differ from the
    // folder's, as zoo gives zoosystems and shell gives app.
    const std::vector<std::string> expected = {
        "foundation/ResourceManager.h:3: foundation (2) includes render/Audio.h, render (3)",
        "ui/UiLayout.cpp:1: ui (5) includes shell/Startup.h, app (11)",
        "worldcore/WorldMap.cpp:1: worldcore (6) includes world/World.h, world (8)",
        "zoo/Goals.cpp:1: zoosystems (7) includes world/World.h, world (8)",
        "render/Art.cpp:1: render (3) includes assets/Animation.h, assets (4)",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh tree for each case, so that the one bad file is the sole cause of the failure
        // and an earlier case cannot supply the expected line.
        testkit::TempDir dir;
        writeGoodTree(dir.path());
        write(dir.path() / cases[i].first, cases[i].second);
        CheckRun run = checkLayers(dir.path());
        EXPECT_EQ(run.status, 1) << cases[i].first;
        EXPECT_NE(run.output.find(expected[i]), std::string::npos) << run.output;
    }
}

TEST(CheckLayers, AFolderOutsideTheTableFails) {
    testkit::TempDir dir;
    writeGoodTree(dir.path());
    // The file includes nothing, so the failure can come only from its folder.
    write(dir.path() / "misc/Helper.cpp", "\n");
    CheckRun run = checkLayers(dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("misc/Helper.cpp: the folder is in no layer"), std::string::npos) << run.output;
}

TEST(CheckLayers, AFamilyReachesAnotherOnlyThroughTheTop) {
    testkit::TempDir dir;
    writeGoodTree(dir.path());
    // The top's shared header, a family using it and its own header, and the top's table naming a family's entry.
    write(dir.path() / "checks/CheckKit.h", "#pragma once\n");
    write(dir.path() / "checks/lights/Bench.h", "#pragma once\n#include \"checks/CheckKit.h\"\n");
    // A family may still include from a lower layer, here world, besides its own header.
    write(dir.path() / "checks/lights/Bench.cpp", "#include \"checks/lights/Bench.h\"\n#include \"world/World.h\"\n");
    write(dir.path() / "checks/speed/Speed.h", "#pragma once\n");
    write(dir.path() / "checks/Table.cpp", "#include \"checks/lights/Bench.h\"\n#include \"checks/speed/Speed.h\"\n");
    CheckRun run = checkLayers(dir.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");

    // Added to the tree that has just passed, so this file alone turns the result. Its first
    // include, of the shared header, is allowed; the second crosses families, hence the 2 in the
    // expected message.
    write(dir.path() / "checks/lights/Frames.cpp",
          "#include \"checks/CheckKit.h\"\n#include \"checks/speed/Speed.h\"\n");
    run = checkLayers(dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("checks/lights/Frames.cpp:2: the family checks/lights/ includes checks/speed/Speed.h "
                              "of the family checks/speed/"),
              std::string::npos)
        << run.output;
}

} // namespace

} // namespace kx1
