// The Lab window's Output panel: the Lab's log, the three Ghidra views of the selected function and the
// engine's own code that cites it.

#include "lab/LabApp.h"
#include "lab/LabPanels.h"

#include <imgui.h>

namespace kx1 {

namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;

void drawEngineCode(LabApp& app) {
    const uint32_t address = app.selectedAddress;
    // Address 0 stands for no selection, so it is never looked up.
    if (!address) {
        ImGui::TextDisabled("Pick a function (Binary tab, a script, or Show in Lab from Ghidra) to see the engine "
                            "code that implements it.");
        return;
    }
    // One address can be cited in several places; equal_range gives them all, and an empty range
    // means that there are none.
    auto [first, last] = app.knowledge.citations.equal_range(address);
    if (first == last) {
        const std::string hex = hexAddress(address);
        ImGui::TextDisabled("No engine code cites %s yet: when you implement it, cite it as // ... (zoo.exe %s): ...",
                            hex.c_str(), hex.c_str());
        return;
    }
    int number = 0;
    for (auto it = first; it != last; ++it, ++number) {
        const CitationPlace place = citationPlace(it->second.location);
        const std::filesystem::path file = app.repoRoot / place.path;
        // Every citation has a button with the same label. The pushed number gives each its own
        // ImGui id; without it the buttons would clash.
        ImGui::PushID(number);
        ImGui::Separator();
        // Drawn unformatted, so a percent sign in the text is not read as a format.
        ImGui::TextUnformatted(it->second.location.c_str());
        ImGui::SameLine();
        if (ImGui::SmallButton("Open in code"))
            openInEditor(file, place.line);
        // Read each frame, so that an edit to the source shows at once.
        for (const SourceLine& line : citedLines(readWholeFile(file), place.line)) {
            // The cited line itself stands out in yellow among its neighbours.
            if (line.number == place.line)
                ImGui::TextColored(ImVec4(1, 0.85f, 0.4f, 1), "%5d  %s", line.number, line.text.c_str());
            else
                ImGui::Text("%5d  %s", line.number, line.text.c_str());
        }
        ImGui::PopID();
    }
}

} // namespace

void LabApp::drawOutputPanel(const SDL_Rect& place) {
    // Place and size are set on every frame, so the panel follows the layout it is given.
    ImGui::SetNextWindowPos(ImVec2(float(place.x), float(place.y)), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(float(place.w), float(place.h)), ImGuiCond_Always);
    ImGui::Begin("Output", nullptr, kPanelFlags);
    if (ImGui::BeginTabBar("bottom")) {
        // A tab is forced to the front while openTab holds exactly its label, so the labels below
        // must match the names used to request them.
        auto tab = [&](const char* label) {
            return ImGui::BeginTabItem(label, nullptr,
                                       windowState.openTab == label ? ImGuiTabItemFlags_SetSelected : 0);
        };
        if (tab("Log")) {
            if (ImGui::SmallButton("Clear")) {
                // This lock ends with the button's block, before the one below is taken; the same
                // thread must not lock a std::mutex twice.
                std::lock_guard<std::mutex> held(logLock);
                logLines.clear();
            }
            ImGui::BeginChild("log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
            {
                // Held for the whole drawing loop, so the line count given to the clipper stays
                // true while lines are read by index.
                std::lock_guard<std::mutex> held(logLock);
                // Only the lines in view are drawn; the log holds up to 5000.
                ImGuiListClipper clipper;
                clipper.Begin(static_cast<int>(logLines.size()));
                while (clipper.Step())
                    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                        const std::string& line = logLines[size_t(i)];
                        if (isAlarmLogLine(line))
                            ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "%s", line.c_str());
                        else
                            ImGui::TextUnformatted(line.c_str());
                    }
                // The view jumps to the end only when the log has changed, so the user can scroll
                // back in a quiet log. It must follow the loop, where the cursor stands below the
                // last line.
                if (logChanged) {
                    ImGui::SetScrollHereY(1.0f);
                    logChanged = false;
                }
            }
            // ImGui wants EndChild whatever BeginChild returned, whereas EndTabItem and EndTabBar
            // are called only after their begin call returned true.
            ImGui::EndChild();
            ImGui::EndTabItem();
        }
        if (tab("Decompiled (Ghidra)")) {
            drawCodeView(false);
            ImGui::EndTabItem();
        }
        if (tab("Assembly (Ghidra)")) {
            drawCodeView(true);
            ImGui::EndTabItem();
        }
        if (tab("Calls & uses (Ghidra)")) {
            drawCallsAndUses();
            ImGui::EndTabItem();
        }
        if (tab("Engine code")) {
            drawEngineCode(*this);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
    // A requested tab is asked for again on each of the first frames. Later a request is dropped
    // after one drawing, since keeping it would force that tab back whenever the user picked
    // another.
    if (ImGui::GetFrameCount() >= 6)
        windowState.openTab.clear();
}

} // namespace kx1
