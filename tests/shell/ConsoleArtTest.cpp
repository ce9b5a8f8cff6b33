// The console's "shader" command: the listing of the shader mods, their switches and values.

#include "shell/ConsoleArt.h"

#include "TestFiles.h"
#include "foundation/ModLink.h"
#include "mods/Mods.h"
#include "render/Shaders.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

TEST(ConsoleShader, ListsSwitchesAndTunesByAnIdOfSeveralWords) {
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    // This is a copy, taken before the hooks are replaced, because the new enabledFolders refers
    // to a local vector and must not outlive the test.
    const ModLink::Hooks saved = ModLink::hooks();
    std::vector<std::string> folders;
    // The vector is captured by reference, so a later change to folders reaches the next scan
    // without setting the hook again.
    ModLink::hooks().enabledFolders = [&] { return folders; };
    ModLink::hooks().list = [] { return std::vector<ModLink::ModEntry>{}; };
    Shaders::scan();
    EXPECT_EQ(shaderCommand({"shader"}), "No shader mods switched on (" + Mods::folder() + ")");

    fs::create_directories(dir / "mods/Soft Glow/shaders");
    testkit::writeFile(dir / "mods/Soft Glow/shaders/tint.json",
                       R"({"stage": "art", "settings": [{"name": "amount", "min": 0, "max": 2, "value": 1}]})");
    folders = {(dir / "mods/Soft Glow").string()};
    Shaders::scan();
    // The id is spread over two words and matched without regard to case; the reply prints the
    // names as they are on disk.
    EXPECT_EQ(shaderCommand({"shader", "soft", "glow/TINT", "off"}),
              "Soft Glow/tint  art  off\n    amount             1  (0-2)");
    // The 5 is clamped to the setting's maximum of 2, and the value can be changed while the
    // shader is off.
    EXPECT_EQ(shaderCommand({"shader", "Soft", "Glow/tint", "amount", "5"}),
              "Soft Glow/tint  art  off\n    amount             2  (0-2)");
    // A value without its setting's name changes nothing.
    EXPECT_EQ(shaderCommand({"shader", "Soft", "Glow/tint", "0.5"}),
              "Soft Glow/tint  art  off\n    amount             2  (0-2)");
    EXPECT_EQ(shaderCommand({"shader", "Soft", "Glow/tint", "on"}),
              "Soft Glow/tint  art  on\n    amount             2  (0-2)");

    // The hooks go back first, so that the scan after them rebuilds the list without the temporary
    // mod.
    ModLink::hooks() = saved;
    Shaders::scan();
}

} // namespace

} // namespace kx1
