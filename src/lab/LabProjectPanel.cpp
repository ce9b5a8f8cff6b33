// The Lab window's Project panel: the lab scripts, and the binary's functions, structs and numbers from the
// knowledge base and from Ghidra's complete function list.

#include "lab/LabApp.h"
#include "lab/LabPanels.h"

#include <imgui.h>

#include <algorithm>

namespace kx1 {

namespace {

// The panel's place comes from the caller each frame, so moving, resizing and collapsing by hand
// are turned off.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;

// Looks through each script's addresses until one equals the given address. They are held as int,
// so each is cast back to unsigned before the comparison. The known functions list calls this for
// each row that passes the filter, in every frame.
bool scriptNames(const std::vector<LabScript>& scripts, uint32_t address) {
    for (const LabScript& s : scripts)
        for (int a : s.addresses)
            if (static_cast<uint32_t>(a) == address)
                return true;
    return false;
}

// A tab that KX_LAB_TAB names is held in front during the first frames.
ImGuiTabItemFlags tabFlags(const std::string& openTab, const char* label) {
    // While openTab equals the label, the tab is selected again each frame and a click on another
    // tab doesn't last. With 0, ImGui keeps the user's own choice.
    return openTab == label ? ImGuiTabItemFlags_SetSelected : 0;
}

} // namespace

// Loads the knowledge base again and carries the chosen function over by its address, since
// positions in the lists may differ after the load.
void LabApp::reloadKnowledge() {
    const uint32_t address = selectedAddress;
    knowledge.load(repoRoot);
    selectedKnown = -1;
    // A struct is chosen by its position: with 10 structs loaded, position 12 becomes -1, so
    // nothing indexes past the end of the new list.
    if (selectedStruct >= static_cast<int>(knowledge.structs.size()))
        selectedStruct = -1;
    // Address 0 stands for no chosen function. Selecting the address again comes after the load,
    // so that it works on the new data.
    if (address)
        selectFunction(address);
    logLine("Knowledge base reloaded: " + std::to_string(knowledge.functions.size()) + " functions");
}

void LabApp::drawProjectPanel(const SDL_Rect& place) {
    ImGui::SetNextWindowPos(ImVec2(float(place.x), float(place.y)), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(float(place.w), float(place.h)), ImGuiCond_Always);
    // The result of Begin isn't tested because ImGui wants End in either case. Tab bars, tab items
    // and tree nodes differ: their closing call belongs inside the if, only when the opening one
    // returned true.
    ImGui::Begin("Project", nullptr, kPanelFlags);
    if (ImGui::BeginTabBar("left")) {
        if (ImGui::BeginTabItem("Scripts", nullptr, tabFlags(windowState.openTab, "Scripts"))) {
            if (ImGui::Button("Refresh"))
                scripts = listScripts(repoRoot);
            // The list may just have become shorter through Refresh, so the index is checked here,
            // before Edit uses it to reach into scripts.
            if (selectedScript >= static_cast<int>(scripts.size()))
                selectedScript = -1;
            ImGui::SameLine();
            ImGui::BeginDisabled(selectedScript < 0);
            if (ImGui::Button("Edit") && selectedScript >= 0)
                openInEditor(scripts[size_t(selectedScript)].path, 1);
            ImGui::EndDisabled();
            ImGui::Separator();
            for (size_t i = 0; i < scripts.size(); ++i) {
                const LabScript& s = scripts[i];
                // ImGui tells widgets apart by their label within the ID stack. The row's index
                // keeps two rows with equal labels from being taken for one.
                ImGui::PushID(static_cast<int>(i));
                // With AllowDoubleClick the row reports a press for the single click and again for
                // the double click. The first selects the script and shows the first address it
                // names; the second does that again and also builds it.
                if (ImGui::Selectable(s.name.c_str(), selectedScript == static_cast<int>(i),
                                      ImGuiSelectableFlags_AllowDoubleClick)) {
                    selectedScript = static_cast<int>(i);
                    if (!s.addresses.empty())
                        selectFunction(static_cast<uint32_t>(s.addresses.front()));
                    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                        buildScript(static_cast<int>(i));
                }
                ImGui::PopID();
                if (!s.about.empty())
                    ImGui::TextDisabled("   %s", s.about.c_str());
            }
            if (scripts.empty())
                ImGui::TextWrapped("No scripts yet. Pick a function in Binary and press \"New script for it\".");
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Binary", nullptr, tabFlags(windowState.openTab, "Binary"))) {
            // The reload happens before the lists below are drawn, so their loops never run over
            // functions or structs that are replaced halfway.
            if (ImGui::Button("Reload knowledge base"))
                reloadKnowledge();
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("re/knowledge.json again: what you've mapped in Ghidra since (Ctrl+Alt+M, or "
                                  "KX1_Sync)");
            ImGui::SetNextItemWidth(-1);
            ImGui::InputTextWithHint("##filter", "filter (name, address, field)", filterText.data(), filterText.size());
            // Lowered once per frame, because the matching functions expect a filter that is
            // already in lower case.
            const std::string filter = lowerText(filterText.data());

            if (ImGui::TreeNodeEx("Known functions (knowledge base)", ImGuiTreeNodeFlags_DefaultOpen)) {
                for (size_t i = 0; i < knowledge.functions.size(); ++i) {
                    const KnowledgeFunction& f = knowledge.functions[i];
                    const std::string label = knownFunctionLabel(f);
                    // The summary is searched along with the label, so a word found only in the
                    // tooltip also brings the function up.
                    if (!filterMatches(filter, label + f.summary))
                        continue;
                    // Functions that a script already names are drawn light blue. The flag is kept
                    // so that the colour is popped exactly when it was pushed.
                    const bool named = scriptNames(scripts, f.address);
                    if (named)
                        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.85f, 1, 1));
                    ImGui::PushID(static_cast<int>(i));
                    if (ImGui::Selectable(label.c_str(), f.address == selectedAddress)) {
                        selectFunction(f.address);
                        // Choosing a function drops the chosen struct, and choosing a struct below
                        // clears selectedKnown.
                        selectedStruct = -1;
                    }
                    ImGui::PopID();
                    if (named)
                        ImGui::PopStyleColor();
                    // IsItemHovered asks about the last widget submitted, which is still the row
                    // above: popping an ID or a colour submits none.
                    if (ImGui::IsItemHovered() && !f.summary.empty())
                        ImGui::SetTooltip("%s", f.summary.c_str());
                }
                ImGui::TreePop();
            }

            if (ImGui::TreeNodeEx("All of zoo.exe's functions (Ghidra)", 0)) {
                // Ghidra is asked only while this node is open. The shared pointer keeps the
                // answer alive for the whole frame; a null one means there is nothing to list yet,
                // and the text then depends on the connection.
                std::shared_ptr<const Json> answer = ghidra ? ghidra->get("/functions") : nullptr;
                if (!answer) {
                    ImGui::TextDisabled("%s", ghidra && ghidra->connected()
                                                  ? "Asking Ghidra..."
                                                  : "Start the Lab bridge in Ghidra to list them.");
                } else {
                    // The rows' labels are made once per answer and knowledge base; only the filter runs each
                    // frame over every row.
                    if (panels.functionsAnswer != answer || panels.functionsKnowledge != knowledge.loads) {
                        // Holding the answer here also makes the pointer comparison reliable: as
                        // long as it is held, no newer answer can be placed at the same address
                        // and be mistaken for it.
                        panels.functionsAnswer = answer;
                        panels.functionsKnowledge = knowledge.loads;
                        panels.rows = functionRows(*answer, knowledge);
                    }
                    // Holds positions in panels.rows instead of copies of the rows, and is filled
                    // anew each frame because the filter may have changed.
                    panels.shownRows.clear();
                    for (size_t i = 0; i < panels.rows.size(); ++i)
                        if (filter.empty() || panels.rows[i].lower.find(filter) != std::string::npos)
                            panels.shownRows.push_back(static_cast<int>(i));
                    ImGui::TextDisabled("%d of %d (* a provisional name of ours)",
                                        static_cast<int>(panels.shownRows.size()),
                                        static_cast<int>(panels.rows.size()));
                    ImGuiListClipper clipper;
                    // The clipper lets the loop submit only the rows in view, so it needs the
                    // filtered count, not that of all rows.
                    clipper.Begin(static_cast<int>(panels.shownRows.size()));
                    while (clipper.Step())
                        for (int k = clipper.DisplayStart; k < clipper.DisplayEnd; ++k) {
                            // Two steps lead to the row: if only rows 4 and 9 pass the filter, k =
                            // 1 gives shownRows[1] = 9 and then rows[9].
                            const FunctionRow& row = panels.rows[size_t(panels.shownRows[size_t(k)])];
                            ImGui::PushID(k);
                            if (ImGui::Selectable(row.label.c_str(), row.address == selectedAddress)) {
                                selectFunction(row.address);
                                selectedStruct = -1;
                            }
                            ImGui::PopID();
                        }
                }
                ImGui::TreePop();
            }

            if (ImGui::TreeNodeEx("Structs", ImGuiTreeNodeFlags_DefaultOpen)) {
                for (size_t i = 0; i < knowledge.structs.size(); ++i) {
                    const KnowledgeStruct& s = knowledge.structs[i];
                    // A struct stays in the list when its own name or one of its fields' names
                    // holds the filter.
                    if (!filter.empty() && lowerText(s.name).find(filter) == std::string::npos &&
                        !structMatches(s, filter))
                        continue;
                    const std::string label = s.name + "  (" + std::to_string(s.fields.size()) + ")";
                    ImGui::PushID(static_cast<int>(i));
                    if (ImGui::Selectable(label.c_str(), selectedStruct == static_cast<int>(i))) {
                        selectedStruct = static_cast<int>(i);
                        selectedKnown = -1;
                    }
                    ImGui::PopID();
                }
                ImGui::TreePop();
            }

            if (ImGui::TreeNodeEx("Numbers", 0)) {
                for (const KnowledgeNumber& n : knowledge.numbers)
                    if (filterMatches(filter, std::to_string(n.value) + n.meaning))
                        ImGui::TextWrapped("%d  %s", n.value, n.meaning.c_str());
                ImGui::TreePop();
            }
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

} // namespace kx1
