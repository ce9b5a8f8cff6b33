// The Lab window's Project panel over Ghidra's list of 50,000 functions: one whole frame of the panel with the
// list open and filtered (each frame filters every row; only the rows in view are drawn), against the 16 ms of
// a frame at 60 frames a second; and the one-off making of the rows when an answer arrives.

#include "lab/LabApp.h"
#include "lab/LabPanels.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

constexpr int kFunctions = 50000;

// A loopback port that nothing listens on: the bridge client falls back to its saved copies at once.
int unusedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// A repository of 500 known functions and Ghidra's saved list of 50,000.
fs::path writeRepository() {
    const fs::path root = fs::temp_directory_path() / ("kx1-bench-lab-panels-" + std::to_string(getpid()));
    fs::create_directories(root / "re" / "private" / "ghidra");
    std::string kb = "{\"functions\":{";
    std::string list = "{\"functions\":[";
    char address[16];
    for (int i = 0; i < kFunctions; ++i) {
        std::snprintf(address, sizeof address, "%08x", 0x401000 + i * 16);
        list += std::string(i ? "," : "") + "{\"address\":\"" + address + "\",\"name\":\"FUN_" + address + "\"}";
        if (i % 100 == 0)
            kb += std::string(i ? "," : "") + "\"0x" + address + "\":{\"name\":\"known" + std::to_string(i) +
                  "\",\"class\":\"Animal\",\"summary\":\"one of ours\"}";
    }
    std::ofstream(root / "re" / "knowledge.json") << kb << "}}";
    std::ofstream(root / "re" / "private" / "ghidra" / "_functions.json") << list << "]}";
    return root;
}

struct PanelFrames {
    fs::path root = writeRepository();
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    bool ok = false;

    PanelFrames() {
        lab.repoRoot = root;
        lab.knowledge.load(root);
        lab.ghidra = std::make_unique<GhidraBridge>(root / "re" / "private" / "ghidra", unusedPort());
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1600, 950);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        lab.windowState.openTab = "Binary";
        frame();
        // The Ghidra list's tree node open, as a click on it would leave it.
        ImGuiWindow* project = ImGui::FindWindowByName("Project");
        const ImGuiID tab = ImHashStr("Binary", 0, ImHashStr("left", 0, project->ID));
        project->StateStorage.SetInt(ImHashStr("All of zoo.exe's functions (Ghidra)", 0, tab), 1);
        for (int i = 0; i < 1000 && lab.panels.rows.size() != size_t(kFunctions); ++i) {
            frame();
            SDL_Delay(5);
        }
        ok = lab.panels.rows.size() == size_t(kFunctions);
    }
    ~PanelFrames() {
        ImGui::DestroyContext();
        lab.ghidra.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void frame() {
        ImGui::NewFrame();
        lab.drawProjectPanel(SDL_Rect{0, 34, 300, 916});
        ImGui::Render();
    }
};

// One frame of the panel; the filter changes every frame among an empty one, one that keeps a tenth of the
// rows, one that keeps a few and one that keeps none.
void BM_LabProjectPanelFrame(benchmark::State& state) {
    PanelFrames p;
    if (!p.ok) {
        state.SkipWithError("the function list did not arrive");
        return;
    }
    const char* filters[] = {"", "fun_004", "known12", "zzz", "4a6"};
    size_t n = 0;
    for (auto _ : state) {
        std::snprintf(p.lab.filterText.data(), p.lab.filterText.size(), "%s", filters[n++ % 5]);
        p.frame();
    }
    state.counters["rows"] = double(p.lab.panels.rows.size());
}
BENCHMARK(BM_LabProjectPanelFrame)->Unit(benchmark::kMillisecond);

// The rows of the list made from the answer: once per answer, never per frame.
void BM_LabFunctionRows(benchmark::State& state) {
    const fs::path root = writeRepository();
    KnowledgeBase kb;
    kb.load(root);
    std::ifstream in(root / "re" / "private" / "ghidra" / "_functions.json");
    const Json answer = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    for (auto _ : state)
        benchmark::DoNotOptimize(functionRows(answer, kb).size());
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_LabFunctionRows)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
