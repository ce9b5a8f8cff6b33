// The Output panel's three views of the selected function as Ghidra sees it: decompiled C with a column of
// hints from the knowledge base, assembly, and its callers, callees, strings and numbers. Nothing here waits:
// each frame asks the bridge client, which only looks up and queues.

#include "lab/LabApp.h"
#include "lab/LabPanels.h"

#include <imgui.h>

#include <cstdio>

namespace kx1 {

namespace {

const ImVec4 kGreen(0.5f, 0.8f, 0.5f, 1);

std::string addressPath(const char* route, uint32_t address) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s?addr=%x", route, address);
    return buf;
}

// The answer's lines and hints, worked out on the first frame of an answer; the hint texts again when the
// knowledge base reloads.
void refreshCode(LabPanelState& p, const std::shared_ptr<const Json>& answer, const KnowledgeBase& kb) {
    // Answers are compared as objects, not by their text, which keeps the check cheap enough for
    // each frame. Holding the shared pointer in the panel state also keeps the old answer alive,
    // so a new one can't appear at the same address and be mistaken for it.
    if (p.codeAnswer != answer) {
        p.codeAnswer = answer;
        const std::string c = (*answer)["c"].str("");
        p.code = codeLines(c);
        p.hints = scanCodeHints(c);
        ++p.hintScans;
        // Makes the next test fail to match, so the hint texts are built for the new hints even
        // though the knowledge base itself has not been loaded again.
        p.codeKnowledge = -1;
    }
    if (p.codeKnowledge != kb.loads) {
        p.codeKnowledge = kb.loads;
        p.hintText = hintLines(p.hints, kb);
    }
}

} // namespace

void LabApp::drawCallList(const std::string& title, const Json& list) {
    ImGui::Separator();
    ImGui::Text("%s (%d)", title.c_str(), static_cast<int>(list.items.size()));
    for (size_t i = 0; i < list.items.size(); ++i) {
        const Json& e = list.items[i];
        const std::string text = e["address"].str("");
        // Base 16 reads the digits with or without a leading "0x". A text without hex digits gives
        // 0, the value that the views here treat as no function selected.
        const uint32_t address = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
        const std::string label = text + "  " + knowledge.displayName(address, e["name"].str(""));
        // ImGui derives a row's identity from its label, so two entries with the same address and
        // name would clash. The index keeps each row of the list separate.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(label.c_str(), false))
            selectFunction(address);
        ImGui::PopID();
    }
}

// Brings the cached hints up to date itself, so it doesn't depend on the C text having been drawn
// first. When drawCodeView has already done so in the same frame, the second call finds the same
// answer and load count and does no work.
void LabApp::drawKnownInCode(const std::shared_ptr<const Json>& answer) {
    refreshCode(panels, answer, knowledge);
    if (panels.hintText.empty())
        return;
    ImGui::Separator();
    ImGui::TextUnformatted("Known in this code");
    for (const HintLine& line : panels.hintText) {
        ImGui::BulletText("%s", line.text.c_str());
        // The hover test refers to the item drawn last, so it has to follow its own bullet
        // directly.
        if (!line.tooltip.empty() && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", line.tooltip.c_str());
    }
}

void LabApp::drawCodeView(bool assembly) {
    const uint32_t address = selectedAddress;
    if (!address) {
        ImGui::TextDisabled("Pick a function: Binary tab, a script, or Show in Lab (Ctrl+Alt+L) in Ghidra.");
        return;
    }
    const std::string path = addressPath(assembly ? "/disasm" : "/decompile", address);
    bool savedCopy = false;
    // A null answer stands for both cases without a result, no bridge client and nothing to show
    // yet. The message below tells them apart by asking whether the client is connected.
    std::shared_ptr<const Json> answer = ghidra ? ghidra->get(path, &savedCopy) : nullptr;
    if (!answer) {
        ImGui::TextDisabled("%s", ghidra && ghidra->connected()
                                      ? "Asking Ghidra..."
                                      : "Ghidra isn't connected and there's no saved copy of this one. In Ghidra: "
                                        "Tools > kx1-engine > Start Lab bridge.");
        return;
    }
    const std::string error = (*answer)["error"].str("");
    if (!error.empty()) {
        ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "Ghidra: %s", error.c_str());
        return;
    }
    if (savedCopy)
        ImGui::TextDisabled("(a saved copy: Ghidra isn't connected)");
    if (ImGui::SmallButton("Refresh")) {
        // The client can be used without a test here because the answer came from it. Drawing
        // stops for this frame, and the next frame's get finds the answer forgotten and asks for
        // it anew.
        ghidra->forget(path);
        return;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Show in Ghidra"))
        showInGhidra(address);
    // A child width of 0 takes all the space that is left, which suits the assembly. The C text
    // takes 68 percent, so of 1000 pixels 680 go to the code and the rest to the hint column.
    const float width = assembly ? 0.0f : ImGui::GetContentRegionAvail().x * 0.68f;
    ImGui::BeginChild("code", ImVec2(width, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    if (assembly) {
        for (const Json& line : (*answer)["lines"].items) {
            ImGui::TextDisabled("%s", line["at"].str("").c_str());
            ImGui::SameLine();
            ImGui::TextUnformatted(line["text"].str("").c_str());
            const std::string comment = line["comment"].str("");
            if (!comment.empty()) {
                ImGui::SameLine();
                ImGui::TextColored(kGreen, "; %s", comment.c_str());
            }
        }
    } else {
        // Has to come before the clipper, which takes its row count from the cached lines;
        // otherwise a newly selected function would be drawn with the previous one's lines.
        refreshCode(panels, answer, knowledge);
        // Only the rows in view are submitted, so a very long function costs no more per frame
        // than a short one. The clipper works with rows of equal height, hence exactly one text
        // item for each line.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(panels.code.size()));
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const std::string& line = panels.code[size_t(i)];
                if (isCommentCodeLine(line))
                    ImGui::TextColored(kGreen, "%s", line.c_str());
                else
                    ImGui::TextUnformatted(line.c_str());
            }
    }
    // ImGui wants this call after each BeginChild, even when the child is clipped away, which is
    // why the result of BeginChild isn't tested.
    ImGui::EndChild();
    if (!assembly) {
        ImGui::SameLine();
        ImGui::BeginChild("notes", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
        drawKnownInCode(answer);
        ImGui::EndChild();
    }
}

// One "/function" answer feeds the whole tab. The local pointer keeps that answer alive while the
// lists are drawn, so a click on a row may change the selection halfway through: this frame still
// finishes with the old function.
void LabApp::drawCallsAndUses() {
    const uint32_t address = selectedAddress;
    if (!address) {
        ImGui::TextDisabled("Pick a function.");
        return;
    }
    std::shared_ptr<const Json> answer = ghidra ? ghidra->get(addressPath("/function", address)) : nullptr;
    if (!answer) {
        ImGui::TextDisabled("%s", ghidra && ghidra->connected() ? "Asking Ghidra..."
                                                                : "Ghidra isn't connected (no saved copy).");
        return;
    }
    const Json& a = *answer;
    ImGui::Text("%s  %s", a["address"].str("").c_str(), a["signature"].str("").c_str());
    std::string tags;
    for (const Json& t : a["tags"].items)
        tags += t.str("") + " ";
    ImGui::TextDisabled("%d bytes  %s", saturateInt(a["size"].num(0)), tags.c_str());
    // Unlike a child region, a table is ended only when BeginTable returned true, so EndTable
    // stays inside this block.
    if (ImGui::BeginTable("calls", 3, ImGuiTableFlags_Resizable | ImGuiTableFlags_BordersInnerV)) {
        // Each cell's region fills the rest of the tab, less the cell's padding (else the panel would scroll).
        const ImVec2 cell(0, -(ImGui::GetStyle().CellPadding.y * 2 + 1));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::BeginChild("callers", cell);
        drawCallList("Called by", a["callers"]);
        ImGui::EndChild();
        ImGui::TableNextColumn();
        ImGui::BeginChild("callees", cell);
        drawCallList("Calls", a["callees"]);
        ImGui::EndChild();
        ImGui::TableNextColumn();
        ImGui::BeginChild("uses", cell);
        ImGui::Separator();
        ImGui::TextUnformatted("Strings it uses");
        for (const Json& s : a["strings"].items)
            ImGui::TextWrapped("%s  \"%s\"", s["at"].str("").c_str(), s["text"].str("").c_str());
        ImGui::Separator();
        ImGui::TextUnformatted("Numbers it uses");
        for (const Json& s : a["scalars"].items) {
            // Json numbers are doubles, and converting one outside the int range directly would be
            // undefined. A value such as 4294967295 is therefore shown and looked up as
            // 2147483647.
            const int v = saturateInt(s["value"].num(0));
            const KnowledgeNumber* known = nullptr;
            // The search goes on after a match, so when several entries share a value, the last of
            // them supplies the meaning.
            for (const KnowledgeNumber& k : knowledge.numbers)
                if (k.value == v)
                    known = &k;
            // A number without an entry is dimmed and shown in both bases, such as "255 (0xff)".
            // The unsigned cast makes -1 appear as 0xffffffff.
            if (known)
                ImGui::Text("%s  %d  %s", s["at"].str("").c_str(), v, known->meaning.c_str());
            else
                ImGui::TextDisabled("%s  %d (0x%x)", s["at"].str("").c_str(), v, static_cast<unsigned>(v));
        }
        ImGui::EndChild();
        ImGui::EndTable();
    }
}

} // namespace kx1
