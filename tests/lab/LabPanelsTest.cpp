// The Lab window's panels: the filters over a knowledge-base fixture, the log's red lines, the source lines of
// a citation, the code hints (once per answer, and over literals of megabytes), the check lines and plot
// scales; and the panels driven through Dear ImGui without a screen over the fixture's saved Ghidra answers.

#include "lab/LabPanels.h"

#include "../foundation/ResourceFixtures.h"
#include "LabHostProcess.h"
#include "LabPanelsFixture.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "lab/LabApp.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class LabPanelText : public ::testing::Test {
protected:
    void SetUp() override {
        labpanels::writeRepository(dir.path(), KX1_SOURCE_DIR);
        kb.load(dir.path());
    }
    const KnowledgeFunction& function(uint32_t address) {
        for (const KnowledgeFunction& f : kb.functions)
            if (f.address == address)
                return f;
        throw std::runtime_error("no such function");
    }
    testkit::TempDir dir;
    KnowledgeBase kb;
};

TEST_F(LabPanelText, FiltersFindAddressesFieldsAndNumbers) {
    ASSERT_EQ(kb.functions.size(), 3u);
    auto listed = [&](const std::string& typed) {
        std::vector<uint32_t> out;
        for (const KnowledgeFunction& f : kb.functions)
            if (filterMatches(lowerText(typed), knownFunctionLabel(f) + f.summary))
                out.push_back(f.address);
        return out;
    };
    EXPECT_EQ(listed("4A6A"), std::vector<uint32_t>{0x4a6acc});
    EXPECT_EQ(listed("4a6a"), std::vector<uint32_t>{0x4a6acc});
    EXPECT_EQ(listed("animal::"), (std::vector<uint32_t>{0x4a6acc, 0x4a7100}));
    EXPECT_EQ(listed("WAGES"), std::vector<uint32_t>{0x41b000}); // the summary counts too
    EXPECT_EQ(listed("").size(), 3u);
    EXPECT_EQ(knownFunctionLabel(function(0x41b000)), "0x41b000  payKeepers");

    // A struct is found by a field's name even when its own name doesn't hold the filter.
    ASSERT_EQ(kb.structs.size(), 2u);
    EXPECT_EQ(kb.structs[0].name, "KXAnimal");
    EXPECT_TRUE(structMatches(kb.structs[0], "happ"));
    EXPECT_FALSE(structMatches(kb.structs[1], "happ"));
    EXPECT_TRUE(structMatches(kb.structs[1], "thirst"));

    // A number is its value and meaning joined without a space.
    auto numbers = [&](const std::string& typed) {
        std::vector<int> out;
        for (const KnowledgeNumber& n : kb.numbers)
            if (filterMatches(typed, std::to_string(n.value) + n.meaning))
                out.push_back(n.value);
        return out;
    };
    EXPECT_EQ(numbers("150cost"), std::vector<int>{150});
    EXPECT_TRUE(numbers("150 cost").empty());
    EXPECT_EQ(numbers("").size(), 3u);
}

TEST_F(LabPanelText, LogLinesWithFailErrorOrCrashedAreRed) {
    const std::pair<const char*, bool> cases[] = {
        {"PASS 12 of 12  3.5 s", false},
        {"mood_check: FAIL mood fell at step 2", true},
        {"the script crashed (signal 11) in lab_step", true},
        {"build: 1 error", true},
        {"Error reading the map", false}, // capital E alone is plain
        {"Failed to find zebra", false},
        {"", false},
    };
    for (const auto& [line, red] : cases)
        EXPECT_EQ(isAlarmLogLine(line), red) << line;
}

TEST_F(LabPanelText, ACitationShowsThreeLinesBeforeAndThirtyAfter) {
    auto fileOf = [](int lines, bool lastNewline) {
        std::string text;
        for (int i = 1; i <= lines; ++i)
            text += "line " + std::to_string(i) + (i < lines || lastNewline ? "\n" : "");
        return text;
    };
    struct Case {
        int lines;
        bool lastNewline;
        int cited, first, last;
    };
    for (const Case& c : {Case{200, true, 120, 117, 150}, Case{130, true, 120, 117, 130},
                          Case{130, false, 120, 117, 130}, Case{200, true, 2, 1, 32}, Case{200, true, 0, 1, 30}}) {
        const std::vector<SourceLine> shown = citedLines(fileOf(c.lines, c.lastNewline), c.cited);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().number, c.first) << c.cited << " of " << c.lines;
        EXPECT_EQ(shown.back().number, c.last) << c.cited << " of " << c.lines;
        EXPECT_EQ(shown.back().text, "line " + std::to_string(c.last));
        EXPECT_EQ(shown.size(), size_t(c.last - c.first + 1));
    }
    EXPECT_TRUE(citedLines("", 5).empty());
    EXPECT_TRUE(citedLines(fileOf(10, true), -40).empty());
    EXPECT_TRUE(citedLines(fileOf(10, true), 2147483647).empty());

    // The fixture's citation: line 120 of its source, read from the repository.
    ASSERT_EQ(kb.citations.count(0x4a6acc), 1u);
    const CitationPlace place = citationPlace(kb.citations.find(0x4a6acc)->second.location);
    EXPECT_EQ(place.path, "src/zoo/Mood.cpp");
    EXPECT_EQ(place.line, 120);
    const std::vector<SourceLine> shown = citedLines(readWholeFile(dir.path() / place.path), place.line);
    ASSERT_EQ(shown.size(), 34u);
    EXPECT_EQ(shown[3].number, 120);
    EXPECT_NE(shown[3].text.find("zoo.exe 0x4a6acc"), std::string::npos);
    // Without a colon the whole text is the path and its leading number the line.
    EXPECT_EQ(citationPlace("src/a.cpp").path, "src/a.cpp");
    EXPECT_EQ(citationPlace("src/a.cpp").line, 0);
    EXPECT_EQ(citationPlace("src/a.cpp:x").line, 0);
}

TEST_F(LabPanelText, CodeHintsForOffsetsAndNumbers) {
    const CodeHints hints = scanCodeHints(Json::parse(labpanels::decompiledAnswer())["c"].str(""));
    // The offset used twice is listed once; param_1[0x2ac] is no offset; 1000000 has seven digits.
    EXPECT_EQ(hints.offsets, std::vector<uint64_t>{0x2a8});
    EXPECT_EQ(hints.numbers, (std::vector<int>{365, 100000}));
    const std::vector<HintLine> lines = hintLines(hints, kb);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "+0x2a8  could be KXAnimal.happiness (float)");
    EXPECT_EQ(lines[0].tooltip, "0 to 100\nby lwin");
    EXPECT_EQ(lines[1].text, "+0x2a8  could be KXGuest.cash (int)");
    EXPECT_EQ(lines[2].text, "365  days in a year");
    EXPECT_TRUE(lines[2].tooltip.empty());
    EXPECT_EQ(lines[3].text, "100000  starting cash");

    const std::pair<const char*, CodeHints> cases[] = {
        {"x = param_1[0x2a8];", {}},
        {"(param_1 + 0x2A8)", {}}, // upper-case digits are not the decompiler's
        {"(param_1 +0x2a8)", {}},  // the space belongs to the form
        {"(param_1 + 0x)", {}},    // no digits
        {"(p + 0x10) (q + 0x8)", {{0x8, 0x10}, {}}},
        {"a = 12 + 0x3e8 + 100 + 999999 + 1000000 + abc123 + 123abc + _456;", {{}, {100, 999999}}},
        {"f(100000)", {{}, {100000}}},
        {"100,200 300", {{}, {100, 200, 300}}},
    };
    for (const auto& [code, want] : cases) {
        const CodeHints got = scanCodeHints(code);
        EXPECT_EQ(got.offsets, want.offsets) << code;
        EXPECT_EQ(got.numbers, want.numbers) << code;
    }
    // Nothing matches: the column stays empty.
    EXPECT_TRUE(hintLines(scanCodeHints("return 7;"), kb).empty());
}

TEST_F(LabPanelText, LiteralsOfMegabytesScanWithoutDeepStacks) {
    const size_t big = 8u << 20;
    std::string code = "x = " + std::string(big, '7') + ";\n";
    code += "(p + 0x" + std::string(big, 'a') + ")\n";
    code += "(q + 0x2a8)\n";
    for (size_t i = 0; i < 200000; ++i)
        code += "+ 0x";
    code += "\"" + std::string(big, ' ') + "\" 4242";
    const CodeHints hints = scanCodeHints(code);
    // The long hexadecimal literal is held as the largest value, which no field has.
    EXPECT_EQ(hints.offsets, (std::vector<uint64_t>{0x2a8, UINT64_MAX}));
    EXPECT_EQ(hints.numbers, std::vector<int>{4242});
    EXPECT_EQ(hintLines(hints, kb).size(), 2u);
    EXPECT_EQ(codeLines(code).size(), 4u);
}

TEST_F(LabPanelText, DecompiledLinesAndTheirColours) {
    EXPECT_EQ(codeLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(codeLines(""), std::vector<std::string>{""});
    const std::pair<const char*, bool> cases[] = {
        {"/*", true},    {"  /* WARNING */", true}, {"[kx1]", true}, {"// [kx1] ours", true},
        {"[kx1", false}, {"x = a / b * c;", false}, {"*/", false},   {"/", false},
    };
    for (const auto& [line, green] : cases)
        EXPECT_EQ(isCommentCodeLine(line), green) << line;
}

TEST_F(LabPanelText, CheckLinesAndPlotScales) {
    EXPECT_EQ(checkLineText({"label", false, 5, 2}), "FAIL label  (3/5)");
    EXPECT_EQ(checkLineText({"label", true, 5, 0}), "ok   label  (5/5)");
    // The labels start in the same column either way.
    EXPECT_EQ(checkLineText({"x", true, 1, 0}).find('x'), checkLineText({"x", false, 1, 1}).find('x'));
    const PlotScale flat = plotScale({0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(flat.low, 0.5f);
    EXPECT_FLOAT_EQ(flat.high, 1.5f);
    const PlotScale rising = plotScale({3, -1, 2});
    EXPECT_FLOAT_EQ(rising.low, -1);
    EXPECT_FLOAT_EQ(rising.high, 3);
}

TEST_F(LabPanelText, GhidraRowsTakeTheKnowledgeBasesNames) {
    const Json answer =
        Json::parse(R"({"functions":[{"address":"004a6acc","name":"FUN_004a6acc"},)"
                    R"({"address":"004a7100","name":"FUN_004a7100"},{"address":"00401000","name":"FUN_00401000"},)"
                    R"({"address":7,"name":3},"junk"]})");
    const std::vector<FunctionRow> rows = functionRows(answer, kb);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].label, "004a6acc  Animal::updateMood");
    EXPECT_EQ(rows[0].address, 0x4a6accu);
    EXPECT_EQ(rows[1].label, "004a7100  Animal::pickFood*");
    EXPECT_EQ(rows[2].label, "00401000  FUN_00401000");
    EXPECT_EQ(rows[2].lower, "00401000  fun_00401000");
    EXPECT_EQ(rows[3].label, "  ");
    EXPECT_TRUE(functionRows(Json::parse("[1,2]"), kb).empty());
}

// The panels drawn through Dear ImGui over the fixture, its Ghidra answers read from the saved copies (no
// bridge listens on the port).
class LabPanels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        spare = new testkit::TempDir;
        std::string error;
        game = testkit::sampleGameToRead(spare->path(), &error);
        ASSERT_FALSE(game.empty()) << error;
    }
    static void TearDownTestSuite() {
        delete spare;
        spare = nullptr;
    }
    void SetUp() override {
        labpanels::writeRepository(repo.path(), KX1_SOURCE_DIR);
        lab.repoRoot = repo.path();
        lab.knowledge.load(repo.path());
        lab.scripts = listScripts(repo.path());
        lab.ghidra = std::make_unique<GhidraBridge>(repo.path() / "re" / "private" / "ghidra", labtest::freePort());
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1600, 950);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext();
        lab.ghidra.reset();
    }
    void frame() {
        ImGui::NewFrame();
        lab.drawPanels();
        ImGui::EndFrame();
    }
    // Frames until the condition holds (the bridge's worker reads the saved copies); false after 5 s.
    template <class F> bool framesUntil(F done) {
        const long long until = labtest::nowMs() + 5000;
        while (!done()) {
            if (labtest::nowMs() > until)
                return false;
            frame();
            SDL_Delay(5);
        }
        return true;
    }
    // Opens a tree node of the Project panel's Binary tab, as a click on it would.
    void openBinaryNode(const char* label) {
        ImGuiWindow* project = ImGui::FindWindowByName("Project");
        ASSERT_TRUE(project);
        const ImGuiID bar = ImHashStr("left", 0, project->ID);
        const ImGuiID tab = ImHashStr("Binary", 0, bar);
        project->StateStorage.SetInt(ImHashStr(label, 0, tab), 1);
    }

    static testkit::TempDir* spare;
    static fs::path game;
    testkit::TempDir repo;
    testkit::LoadedResources loaded{game / "zoo.ini"};
    World world{&loaded.resources};
    LabApp lab{nullptr, nullptr, &loaded.resources, nullptr, &world};
};
testkit::TempDir* LabPanels::spare = nullptr;
fs::path LabPanels::game;

TEST_F(LabPanels, DecompiledCodeIsScannedOncePerAnswer) {
    lab.selectFunction(0x4a6acc);
    lab.windowState.openTab = "Decompiled (Ghidra)";
    ASSERT_TRUE(framesUntil([&] { return lab.panels.hintScans > 0; }));
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(lab.panels.hintScans, 1);
    EXPECT_EQ(lab.panels.hintText.size(), 4u);
    EXPECT_EQ(lab.panels.code.front(), "/* Animal::updateMood */");
    // The tab named at the start is free again from the seventh frame on.
    EXPECT_TRUE(lab.windowState.openTab.empty());

    // A reloaded knowledge base changes the hints, not the scan.
    labpanels::put(repo.path() / "re" / "knowledge.json", "{}");
    lab.reloadKnowledge();
    frame();
    EXPECT_EQ(lab.panels.hintScans, 1);
    EXPECT_TRUE(lab.panels.hintText.empty());
    EXPECT_EQ(lab.selectedAddress, 0x4a6accu);
    EXPECT_EQ(lab.selectedKnown, -1);

    // Refresh drops the answer: the saved copy is read again, a new answer, scanned once more.
    lab.ghidra->forget("/decompile?addr=4a6acc");
    ASSERT_TRUE(framesUntil([&] { return lab.panels.hintScans == 2; }));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(lab.panels.hintScans, 2);
}

TEST_F(LabPanels, ALongLiteralInTheDecompiledCodeHoldsTheStack) {
    const std::string c = "int x = " + std::string(4u << 20, '9') + ";\\n(param_1 + 0x" + std::string(1u << 20, 'f') +
                          ")\\n(param_1 + 0x2a8)\\n";
    labpanels::put(repo.path() / "re" / "private" / "ghidra" / "_decompile_addr_4a6acc.json", "{\"c\":\"" + c + "\"}");
    lab.selectFunction(0x4a6acc);
    lab.windowState.openTab = "Decompiled (Ghidra)";
    ASSERT_TRUE(framesUntil([&] { return lab.panels.hintScans > 0; }));
    frame();
    EXPECT_EQ(lab.panels.hints.offsets, (std::vector<uint64_t>{0x2a8, UINT64_MAX}));
    EXPECT_TRUE(lab.panels.hints.numbers.empty());
    EXPECT_EQ(lab.panels.hintText.size(), 2u);
}

TEST_F(LabPanels, GhidrasListIsFilteredEachFrameFromRowsMadeOnce) {
    lab.windowState.openTab = "Binary";
    frame();
    openBinaryNode("All of zoo.exe's functions (Ghidra)");
    ASSERT_TRUE(framesUntil([&] { return !lab.panels.rows.empty(); }));
    EXPECT_EQ(lab.panels.rows.size(), 42u);
    EXPECT_EQ(lab.panels.shownRows.size(), 42u);
    const FunctionRow* first = &lab.panels.rows[0];

    std::snprintf(lab.filterText.data(), lab.filterText.size(), "4A6A");
    frame();
    ASSERT_EQ(lab.panels.shownRows.size(), 1u);
    EXPECT_EQ(lab.panels.rows[size_t(lab.panels.shownRows[0])].label, "004a6acc  Animal::updateMood");
    EXPECT_EQ(&lab.panels.rows[0], first); // the same rows: filtering made none

    // Reloading the knowledge base makes the labels again, with the names it now gives.
    labpanels::put(repo.path() / "re" / "knowledge.json", "{}");
    lab.reloadKnowledge();
    frame();
    ASSERT_EQ(lab.panels.shownRows.size(), 1u);
    EXPECT_EQ(lab.panels.rows[size_t(lab.panels.shownRows[0])].label, "004a6acc  FUN_004a6acc");
}

TEST_F(LabPanels, EveryTabAndSectionDrawsOverTheFixture) {
    // A running script's values, a struct chosen after a function, and each Output tab in turn.
    lab.selectFunction(0x4a6acc);
    lab.selectedStruct = 0;
    lab.watches.push_back({"happiness", 51.25, "KXAnimal+0x2a8"});
    lab.expect("mood rises", true);
    lab.expect("mood rises", false);
    lab.plot("happiness", 0.5);
    lab.plot("happiness", 0.5);
    for (int i = 0; i < 3; ++i)
        lab.logLine("line " + std::to_string(i) + (i == 1 ? " FAIL" : ""));
    for (const char* tab : {"Log", "Decompiled (Ghidra)", "Assembly (Ghidra)", "Calls & uses (Ghidra)", "Engine code",
                            "Binary", "Scripts"}) {
        lab.windowState.openTab = tab;
        for (int i = 0; i < 3; ++i)
            frame();
    }
    ASSERT_TRUE(framesUntil(
        [&] { return lab.ghidra->get("/function?addr=4a6acc") && lab.ghidra->get("/disasm?addr=4a6acc"); }));
    for (const char* tab : {"Assembly (Ghidra)", "Calls & uses (Ghidra)"}) {
        lab.windowState.openTab = tab;
        for (int i = 0; i < 3; ++i)
            frame();
    }
    // The log was drawn and scrolled to its end once.
    EXPECT_FALSE(lab.logChanged);
    // The selection is kept through it all.
    EXPECT_EQ(lab.selectedAddress, 0x4a6accu);
    EXPECT_EQ(lab.selectedStruct, 0);
}

} // namespace

} // namespace kx1

namespace kx1 {

namespace {

// A click on a script's row selects it and the first function it names; a double click also asks for its build.
TEST_F(LabPanels, AScriptsRowSelectsItsFunctionAndADoubleClickBuildsIt) {
    labpanels::put(repo.path() / "re" / "lab" / "scripts" / "zz_unknown.cpp", "// zoo.exe 0x123456 not known\n");
    lab.scripts = listScripts(repo.path());
    ASSERT_EQ(lab.scripts.size(), 2u);
    frame();
    ImGuiWindow* project = ImGui::FindWindowByName("Project");
    ASSERT_TRUE(project);
    const ImGuiID tab = ImHashStr("Scripts", 0, ImHashStr("left", 0, project->ID));
    ImGuiIO& io = ImGui::GetIO();
    auto rowY = [&](int index, const char* name) {
        const int seed = index;
        const ImGuiID id = ImHashStr(name, 0, ImHashData(&seed, sizeof seed, tab));
        for (float y = 40; y < 300; y += 2) {
            io.MousePos = ImVec2(60, y);
            frame();
            frame();
            if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == id)
                return y;
        }
        return -1.0f;
    };
    auto click = [&] {
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    };
    const float unknown = rowY(1, "zz_unknown");
    ASSERT_GE(unknown, 0);
    click();
    EXPECT_EQ(lab.selectedScript, 1);
    EXPECT_EQ(lab.selectedAddress, 0x123456u); // not in the knowledge base, still selected
    EXPECT_EQ(lab.selectedKnown, -1);

    // A double click asks for the build: with a blank compiler setting the build says so and stops there.
    const char* before = std::getenv("KX1_CXX");
    const std::string saved = before ? before : "";
    setenv("KX1_CXX", " ", 1);
    const float mood = rowY(0, "mood_check");
    ASSERT_GE(mood, 0);
    click();
    EXPECT_EQ(lab.selectedScript, 0);
    EXPECT_EQ(lab.selectedAddress, 0x4a6accu);
    ASSERT_GE(lab.selectedKnown, 0);
    EXPECT_EQ(lab.knowledge.functions[size_t(lab.selectedKnown)].name, "updateMood");
    const size_t lines = lab.logSnapshot().size();
    click();
    if (before)
        setenv("KX1_CXX", saved.c_str(), 1);
    else
        unsetenv("KX1_CXX");
    const std::vector<std::string> log = lab.logSnapshot();
    ASSERT_GT(log.size(), lines);
    EXPECT_EQ(log.back(), "Build: no compiler (KX1_CXX is blank)");
}

} // namespace

} // namespace kx1
