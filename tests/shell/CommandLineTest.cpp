// Reading the command line: values, first occurrences, missing values and the tool choices.

#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using Args = std::vector<std::string>;

// Options are read purely by position: a value is whatever argument follows the option, even one
// that itself starts with dashes. In the first line "--import-mod" is followed by "--embed", so
// "--embed" is its value, while the later "--embed" "43" pair loses to the earlier "42".
TEST(CommandLineOptions, ValuesAndFlags) {
    CommandLine cl(Args{"zoo", "--embed", "42", "--import-mod", "--embed", "43"});
    EXPECT_EQ(cl.value("--embed"), "42"); // the first occurrence with a value
    EXPECT_EQ(cl.value("--import-mod"), "--embed");
    EXPECT_FALSE(CommandLine(Args{"--import-mod"}).value("--import-mod")); // last: as if absent
    EXPECT_TRUE(cl.anyStartsWith("--emb"));
    EXPECT_FALSE(CommandLine(Args{"--Embed"}).has("--embed")); // whole, case-sensitive

    // "--install" counts only directly after "--check-update": a word between them or the reverse
    // order gives false. The check itself is still recognised in either order.
    EXPECT_TRUE(CommandLine(Args{"--check-update", "--install"}).installUpdate());
    EXPECT_FALSE(CommandLine(Args{"--check-update", "x", "--install"}).installUpdate());
    EXPECT_FALSE(CommandLine(Args{"--install", "--check-update"}).installUpdate());
    EXPECT_TRUE(CommandLine(Args{"--install", "--check-update"}).checkUpdate());

    // An ordinary start, even with an embed value and a map name, restores the geometry. Each tool
    // option in the list turns that off by its mere presence, without the values it would need to
    // run.
    EXPECT_TRUE(CommandLine(Args{"--embed", "7", "map"}).restoresGeometry());
    for (const char* tool : {"--lab-host", "--lab", "--panel-shots", "--render-maps", "--check-update", "--hd-export",
                             "--hd-finish", "--hd-survey", "--hd-index", "--update-ui-checks"})
        EXPECT_FALSE(CommandLine(Args{tool}).restoresGeometry()) << tool;
}

TEST(CommandLineOptions, LabChoice) {
    // When both options are present the earlier one decides: "--lab-host 9000 --lab" hosts on
    // 9000, and "--lab m --lab-host 1" opens map "m" without hosting.
    struct Case {
        Args args;
        bool host;
        std::string map;
        int port;
    };
    // With nothing after it, "--lab" falls back to "deathmtn", and its port stays 0. "--lab-host"
    // takes 18490 unless a number follows, so "--embed" after it is not taken as a port.
    for (const Case& c : {Case{{"--lab"}, false, "deathmtn", 0}, Case{{"--lab", "beach"}, false, "beach", 0},
                          Case{{"x", "--lab-host"}, true, "deathmtn", 18490},
                          Case{{"--lab-host", "9000", "--lab"}, true, "deathmtn", 9000},
                          Case{{"--lab-host", "--embed"}, true, "deathmtn", 18490},
                          Case{{"--lab", "m", "--lab-host", "1"}, false, "m", 0}}) {
        auto lab = CommandLine(c.args).lab();
        ASSERT_TRUE(lab);
        EXPECT_EQ(lab->host, c.host) << c.args[0];
        EXPECT_EQ(lab->map, c.map);
        EXPECT_EQ(lab->port, c.port);
    }
    EXPECT_FALSE(CommandLine(Args{"--labs"}).lab());
}

TEST(CommandLineOptions, HighDefinitionTools) {
    using Kind = CommandLine::HdTool::Kind;
    // In rows where found is false the kind is only a filler, since kind and values are compared
    // only when a tool came back.
    struct Case {
        Args args;
        bool found;
        Kind kind;
        Args values;
    };
    // A tool lacking its values is passed over and the search goes on: "--hd-finish --hd-survey"
    // has one argument where three are needed, so the survey is chosen, with no values. Once three
    // arguments do follow, they are taken as they are, even when one is "--hd-index", and a fourth
    // is dropped.
    for (const Case& c : {
             Case{{"--hd-finish", "a", "b"}, false, Kind::Finish, {}}, // needs all three
             Case{{"--hd-finish", "a", "b", "c", "d"}, true, Kind::Finish, {"a", "b", "c"}},
             Case{{"--hd-survey"}, true, Kind::Survey, {}},
             Case{{"--hd-survey", "animals/", "objects/"}, true, Kind::Survey, {"animals/", "objects/"}},
             Case{{"--hd-export", "out", "a", "b"}, true, Kind::Export, {"out", "a", "b"}},
             Case{{"--hd-index"}, false, Kind::Index, {}},
             Case{{"--hd-index", "--hd-index", "f"}, true, Kind::Index, {"--hd-index"}},
             Case{{"--hd-finish", "a", "--hd-index", "f"}, true, Kind::Finish, {"a", "--hd-index", "f"}},
             Case{{"--hd-finish", "--hd-survey"}, true, Kind::Survey, {}},
         }) {
        auto tool = CommandLine(c.args).hdTool();
        // The argument count is printed as well because several rows start with the same option.
        ASSERT_EQ(tool.has_value(), c.found) << c.args[0] << " " << c.args.size();
        if (tool) {
            EXPECT_EQ(tool->kind, c.kind);
            EXPECT_EQ(tool->values, c.values);
        }
    }
}

TEST(CommandLineOptions, MapTools) {
    EXPECT_FALSE(CommandLine(Args{"--panel-shots"}).mapTool());
    auto shots = CommandLine(Args{"--panel-shots", "out"}).mapTool();
    ASSERT_TRUE(shots);
    EXPECT_TRUE(shots->panelShots);
    EXPECT_TRUE(shots->values.empty());

    // Seven words follow the folder and six are kept, so "extra" falls away. They stay text at
    // this stage: "x" and "all" come through beside the numbers.
    auto maps = CommandLine(Args{"--render-maps", "out", "8", "9", "x", "all", "2", "1", "extra"}).mapTool();
    ASSERT_TRUE(maps);
    EXPECT_FALSE(maps->panelShots);
    EXPECT_EQ(maps->folder, "out");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(maps->values, (Args{"8", "9", "x", "all", "2", "1"}));
    // Leading space is skipped, a sign is accepted and reading stops at the first character that
    // is no digit; without any digits the result is 0.
    EXPECT_EQ(decimal(" -12px"), -12);
    EXPECT_EQ(decimal("px"), 0);
}

// The tools' path values go through the start-up's rule; the other values (prefixes, map, numbers) do not.
TEST(CommandLineOptions, AToolsPathValuesGoThroughThePathRule) {
    // The "/start/" prefix makes visible which values passed through toolPath. The rule captures
    // nothing, so it stays valid in the returned object.
    auto resolved = [](Args args) {
        CommandLine cl(std::move(args));
        cl.toolPath = [](const std::string& v) { return "/start/" + v; };
        return cl;
    };
    auto shots = resolved({"--panel-shots", "out", "map"}).mapTool();
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->folder, "/start/out");
    EXPECT_EQ(shots->values, Args{"map"});
    auto maps = resolved({"--render-maps", "out", "16"}).mapTool();
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->folder, "/start/out");
    EXPECT_EQ(maps->values, Args{"16"});
    EXPECT_EQ(resolved({"--update-ui-checks", "ui"}).updateUiChecks(), "/start/ui");
    EXPECT_FALSE(resolved({"--update-ui-checks"}).updateUiChecks());
    EXPECT_EQ(CommandLine(Args{"--update-ui-checks", "ui"}).updateUiChecks(), "ui"); // no rule set: as given

    struct Case {
        Args args;
        Args values;
    };
    // Which values count as paths depends on the tool: the only one for the index, just the first
    // for the export, all three for the finish and none for the survey, whose values are prefixes.
    for (const Case& c : {
             Case{{"--hd-index", "names.txt"}, {"/start/names.txt"}},
             Case{{"--hd-export", "export", "animals/", "ui/"}, {"/start/export", "animals/", "ui/"}},
             Case{{"--hd-finish", "export", "up", "hd"}, {"/start/export", "/start/up", "/start/hd"}},
             Case{{"--hd-survey", "animals/"}, {"animals/"}},
         }) {
        auto tool = resolved(c.args).hdTool();
        ASSERT_TRUE(tool) << c.args[0];
        EXPECT_EQ(tool->values, c.values) << c.args[0];
    }
}

TEST(CommandLineOptions, AToolOptionWithoutItsValuesIsNamed) {
    struct Case {
        Args args;
        std::string problem;
    };
    // An empty problem means nothing is lacking. In "--import-mod --hd-index" the first option has
    // a value, namely the second option's name, so only "--hd-index" is reported.
    for (const Case& c : {
             Case{{"--panel-shots"}, "--panel-shots needs an output folder after it"},
             Case{{"--render-maps"}, "--render-maps needs an output folder after it"},
             Case{{"--update-ui-checks"}, "--update-ui-checks needs an output folder after it"},
             Case{{"--import-mod"}, "--import-mod needs the path of the mod after it"},
             Case{{"--hd-index"}, "--hd-index needs the file to write after it"},
             Case{{"--hd-export"}, "--hd-export needs an export folder after it"},
             Case{{"--hd-finish", "a", "b"},
                  "--hd-finish needs three folders (the export, the upscaled pictures and the HD folder) after it"},
             // A later occurrence without its value is named too; the first one lacking wins.
             Case{{"--panel-shots", "out", "map", "--render-maps"}, "--render-maps needs an output folder after it"},
             Case{{"--import-mod", "--hd-index"}, "--hd-index needs the file to write after it"},
             // Options whose values may be left out, and tools with theirs.
             Case{{"--lab"}, ""},
             Case{{"--lab-host"}, ""},
             Case{{"--check-update"}, ""},
             Case{{"--hd-survey"}, ""},
             Case{{"--embed"}, ""},
             Case{{"--panel-shots", "out"}, ""},
             Case{{"--hd-finish", "a", "b", "c"}, ""},
         })
        EXPECT_EQ(CommandLine(c.args).missingToolValue(), c.problem) << c.args[0] << " " << c.args.size();
}

} // namespace

} // namespace kx1
