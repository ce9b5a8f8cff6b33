// The Lab window's Inspector: what the knowledge base says of the selection, the running script's watches,
// checks and plots, and the live state of the lab zoo's animals.

#include "animals/Animals.h"
#include "lab/LabApp.h"
#include "lab/LabPanels.h"
#include "world/World.h"

#include <imgui.h>

#include <algorithm>

namespace kx1 {

namespace {

// Draws one ImGui window straight from LabApp's fields, top to bottom: the selected function or
// struct, the script's results, then the lab animals read live from the world. ImGui asks for the
// whole window again each frame, so the code keeps no copies; the only selection state it changes
// is an index that has run past its list. Buttons act in the middle of the drawing, so whatever
// they call can change the lists the function is reading.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;

void heading(const char* text) {
    ImGui::Separator();
    ImGui::TextUnformatted(text);
}

// A linear search through the addresses of the given scripts. The addresses are read as int, so
// one at 0x80000000 or above turns negative; the cast back to uint32_t makes it equal to the
// unsigned address again.
bool scriptNames(const std::vector<LabScript>& scripts, uint32_t address) {
    for (const LabScript& s : scripts)
        for (int a : s.addresses)
            if (static_cast<uint32_t>(a) == address)
                return true;
    return false;
}

} // namespace

void LabApp::drawInspector(const SDL_Rect& place) {
    // Position and size must be set before Begin, and ImGuiCond_Always applies them on each draw,
    // so the panel follows `place` when the layout changes.
    ImGui::SetNextWindowPos(ImVec2(float(place.x), float(place.y)), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(float(place.w), float(place.h)), ImGuiCond_Always);
    ImGui::Begin("Inspector", nullptr, kPanelFlags);

    // Address 0 counts as no selection. This test goes by address while the block below goes by
    // the index selectedKnown, so the two are decided separately.
    const bool known = std::any_of(knowledge.functions.begin(), knowledge.functions.end(),
                                   [&](const KnowledgeFunction& f) { return f.address == selectedAddress; });
    if (selectedAddress && !known) {
        heading("Selected function");
        ImGui::Text("%s  (not in the knowledge base yet)", hexAddress(selectedAddress).c_str());
        ImGui::TextWrapped("Name it in Ghidra (Ctrl+Alt+M) and it comes in here.");
    }
    // The index can outlive the list it was taken from. With 10 functions left, index 10 is reset
    // to -1 and index 9 stays, though it may then stand for another entry.
    if (selectedKnown >= static_cast<int>(knowledge.functions.size()))
        selectedKnown = -1;
    if (selectedKnown >= 0) {
        const KnowledgeFunction& f = knowledge.functions[size_t(selectedKnown)];
        heading("Selected function");
        // The joined "Class::" text is a temporary that lives until the end of this whole
        // statement, so its c_str() stays valid for the call.
        ImGui::Text("%s  %s%s", hexAddress(f.address).c_str(), f.className.empty() ? "" : (f.className + "::").c_str(),
                    f.name.c_str());
        if (f.provisional)
            ImGui::TextDisabled("provisional name");
        // Knowledge base text goes through "%s" because ImGui would otherwise read a percent sign
        // in it as a format.
        ImGui::TextWrapped("%s", f.summary.c_str());
        if (!f.comment.empty())
            ImGui::TextWrapped("%s", f.comment.c_str());
        ImGui::TextDisabled("by %s, %s", f.by.c_str(), f.confidence.c_str());
        // The button is drawn only while no script names the address, since && stops before
        // calling Button.
        if (!scriptNames(scripts, f.address) && ImGui::Button("New script for it")) {
            const KnowledgeFunction copy = f; // newScript lists the scripts again
            newScript(copy);
        }
    }
    if (selectedStruct >= static_cast<int>(knowledge.structs.size()))
        selectedStruct = -1;
    if (selectedStruct >= 0) {
        const KnowledgeStruct& s = knowledge.structs[size_t(selectedStruct)];
        heading(s.name.c_str());
        ImGui::TextWrapped("%s", s.summary.c_str());
        // A table with ScrollY needs a height of its own, here 260 pixels. EndTable belongs inside
        // the if: it may be called only when BeginTable returned true.
        if (ImGui::BeginTable("fields", 3,
                              ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY,
                              ImVec2(0, 260))) {
            ImGui::TableSetupColumn("offset");
            ImGui::TableSetupColumn("field");
            ImGui::TableSetupColumn("type");
            ImGui::TableHeadersRow();
            for (const KnowledgeField& field : s.fields) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::Text("+0x%03x", field.offset);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(field.name.c_str());
                // IsItemHovered asks about the item drawn last, so this must directly follow the
                // field's name.
                if (ImGui::IsItemHovered())
                    ImGui::SetTooltip("%s\nby %s", field.summary.c_str(), field.by.c_str());
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(field.type.c_str());
            }
            ImGui::EndTable();
        }
    }

    heading("Watched");
    if (watches.empty()) {
        ImGui::TextDisabled("(a script's lab->watch values)");
    } else if (ImGui::BeginTable("watch", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        for (const LabWatch& w : watches) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(w.label.c_str());
            ImGui::TableNextColumn();
            ImGui::Text("%.4g", w.value);
            ImGui::TableNextColumn();
            ImGui::TextDisabled("%s", w.where.c_str());
        }
        ImGui::EndTable();
    }

    heading("Checks");
    if (checks.empty())
        ImGui::TextDisabled("(a script's lab->expect checks)");
    // One counted failure is enough to turn a line red, however often the check has passed.
    for (const LabCheck& c : checks)
        ImGui::TextColored(c.fails > 0 ? ImVec4(1, 0.4f, 0.35f, 1) : ImVec4(0.4f, 0.9f, 0.45f, 1), "%s",
                           checkLineText(c).c_str());

    heading("Graphs");
    for (const auto& [name, values] : plots) {
        // An empty series is skipped because values.back() below needs at least one value.
        if (values.empty())
            continue;
        const PlotScale scale = plotScale(values);
        char overlay[96];
        // snprintf cuts the text at 95 characters, so a very long name pushes out the value and
        // not the end of the buffer.
        std::snprintf(overlay, sizeof overlay, "%s  %.4g", name.c_str(), static_cast<double>(values.back()));
        // The plots share the hidden label "##p"; the name pushed here gives each its own ImGui
        // id.
        ImGui::PushID(name.c_str());
        ImGui::PlotLines("##p", values.data(), static_cast<int>(values.size()), 0, overlay, scale.low, scale.high,
                         ImVec2(ImGui::GetContentRegionAvail().x, 70));
        ImGui::PopID();
    }

    heading("Lab animals (the engine's state)");
    for (int id : labAnimals) {
        // labAnimals holds ids, and an animal may have gone since. Skipping it before PushID keeps
        // the push and pop calls paired.
        const Animals::Member* m = world->animals.member(id);
        if (!m)
            continue;
        // The type is checked against the list before it is used as an index; an unknown type or
        // an empty species name shows as "?".
        const bool typed = m->type >= 0 && static_cast<size_t>(m->type) < world->animals.types.size();
        const std::string species = typed ? world->animals.types[size_t(m->type)].speciesName : "?";
        ImGui::PushID(id);
        // The node's id is the fixed text "animal" inside the pushed animal id, so it stays open
        // when the label changes.
        if (ImGui::TreeNode("animal", "#%d %s", id, species.empty() ? "?" : species.c_str())) {
            for (const char* field : {"happiness", "hunger", "health", "energy", "dirty"}) {
                ImGui::Text("%-10s %8.2f", field, get(id, field));
                const int offset = fieldOffset("KXAnimal", field);
                // A negative offset means there is no offset to show, and the line then ends after
                // the value.
                if (offset >= 0) {
                    ImGui::SameLine();
                    ImGui::TextDisabled("KXAnimal+0x%03x", offset);
                }
            }
            ImGui::Text("at %.1f, %.1f  exhibit %d", static_cast<double>(m->x), static_cast<double>(m->y), m->exhibit);
            if (ImGui::SmallButton("focus") && world->animals.member(id))
                world->centerOnAnimal(id);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    // ImGui wants End after each Begin, even when the window is collapsed or clipped.
    ImGui::End();
}

} // namespace kx1
