// The scenario's message panels, the scenario button's caption and the texts of the goal list.

#include "foundation/LanguageTexts.h"
#include "zoo/Goals.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Accepts only the characters 0 to 9, so "-1", "+5" and "12 " all fail. The emptiness test is
// needed because std::all_of answers true for an empty range, which would make a missing key look
// like a numeric id.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A panel key: its trimmed value, or that of section "default" when it is empty.
std::string panelKey(IniReader& reader, const std::string& section, const std::string& key) {
    std::string value = trimText(reader.get(section, key, ""));
    // The test follows the trimming, so a value made only of blanks also falls back to the
    // "default" section. When both are blank the result is empty.
    if (value.empty())
        value = trimText(reader.get("default", key, ""));
    return value;
}

std::string textOf(ResourceManager* resources, int id) {
    // The sign is tested before the cast, since a negative id would otherwise turn into a huge
    // unsigned one. Callers can therefore pass -1 or a missing manager and get an empty text.
    if (!resources || id < 0)
        return {};
    return resources->getString(static_cast<uint32_t>(id));
}

// A text kept beside the goal file: the name after its first "_", lower-cased, with ".txt".
std::string looseText(ResourceManager* resources, const std::string& file, const std::string& name) {
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    // Only the first underscore splits the name. With the file "scn/a/goals.scn", the name
    // "TXT_Intro_Two" leads to "scn/a/intro_two.txt"; a name without an underscore is used whole.
    size_t underscore = name.find('_');
    std::string base = underscore == std::string::npos ? name : name.substr(underscore + 1);
    int size = 0;
    char* bytes = resources->getFile(folder + asciiLower(base) + ".txt", &size);
    if (!bytes)
        return {};
    // The bytes are copied with their explicit length, so no terminator is needed, and the copy
    // must come before the free. The max keeps a negative size from becoming an enormous size_t.
    std::string text(bytes, static_cast<size_t>(std::max(size, 0)));
    std::free(bytes);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return trimText(text);
}

std::string money(long long value) {
    // The magnitude is formed in unsigned arithmetic because negating the smallest long long would
    // overflow; subtracting from 0ull is well defined for it too.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 (six left) and i = 4 (three left), giving "1,234,567". The i > 0 test
        // prevents a leading comma for lengths such as 3 or 6.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return (value < 0 ? "-$" : "$") + grouped;
}

} // namespace

// Reads every key of the section named by the panel number, settles the button's caption through
// showMessage, picks the texts and hands the popup to its hook. Panel numbers start at 1; zero and
// below mean no panel.
void Goals::showPanel(const std::string& file, int panel) {
    if (!hooks_.popup || !resources || panel <= 0)
        return;
    std::unique_ptr<IniReader> reader(resources->getIniReader(file));
    if (!reader)
        return;
    const std::string section = std::to_string(panel);
    Hooks::Popup popup;
    std::string longText1 = panelKey(*reader, section, "longtext1");
    popup.layout = leadingDecimal(panelKey(*reader, section, "layout"));
    popup.background = panelKey(*reader, section, "background");
    popup.icon = panelKey(*reader, section, "icon");
    popup.image1 = panelKey(*reader, section, "image1");
    popup.image2 = panelKey(*reader, section, "image2");
    popup.pause = leadingDecimal(panelKey(*reader, section, "pause")) == 1;
    // "modal" is consulted only when "pause" did not already give 1, so either key can make the
    // panel a pausing one.
    if (!popup.pause)
        popup.pause = leadingDecimal(panelKey(*reader, section, "modal")) == 1;
    popup.ok = leadingDecimal(panelKey(*reader, section, "ok")) != 0;
    popup.cancel = leadingDecimal(panelKey(*reader, section, "cancel")) != 0;
    int shortText1 = leadingDecimal(panelKey(*reader, section, "shorttext1"));
    int shortText2 = leadingDecimal(panelKey(*reader, section, "shorttext2"));
    std::string longText2 = panelKey(*reader, section, "longtext2");
    std::string caption = panelKey(*reader, section, "persistentshorttext");
    std::string captionLayout = panelKey(*reader, section, "persistenttextlayout");
    // Everything needed has been copied into strings by now, so the reader is released before any
    // hook runs.
    reader.reset();

    if (!popup.pause)
        showMessage(caption, file, panel);

    // The first text has a strict order: a numeric longtext1 is a string id, another longtext1 is
    // a language name and then a loose file, and shorttext1 counts only when longtext1 is empty. A
    // longtext1 that resolves to nothing does not fall back to shorttext1.
    if (allDigits(longText1)) {
        popup.text = textOf(resources, leadingDecimal(longText1));
    } else if (!longText1.empty()) {
        popup.text = languageText(longText1);
        if (popup.text.empty())
            popup.text = looseText(resources, file, longText1);
    } else if (shortText1 > 0) {
        popup.text = textOf(resources, shortText1);
    }
    if (!longText2.empty() && !allDigits(longText2))
        popup.text2 = languageText(longText2);
    // Unlike the first text, the second one falls back to its short id whenever it is still empty.
    if (popup.text2.empty() && shortText2 > 0)
        popup.text2 = textOf(resources, shortText2);

    bool sent = false;
    // A panel without a first text sends no popup, even if it has images or a second text.
    if (!popup.text.empty()) {
        if (!captionLayout.empty() && hooks_.scenarioButton)
            hooks_.scenarioButton("");
        hooks_.popup(popup);
        sent = true;
    }
    if (popup.pause) {
        // The caption of a pausing panel is put aside in the follow fields while its popup is out.
        // There is one such set, so a later pausing panel overwrites it. Without a popup there is
        // nothing to wait for and the caption is set at once.
        if (sent) {
            followPending = true;
            followSpec = caption;
            followFile = file;
            followPanel = panel;
        } else {
            showMessage(caption, file, panel);
        }
    }
}

void Goals::showMessage(const std::string& spec, const std::string& file, int panel) {
    int v = leadingDecimal(spec);
    // An empty caption only makes the button forget its panel; the text already on it is left
    // alone.
    if (spec.empty() || !hooks_.scenarioButton) {
        buttonPanel = 0;
        return;
    }
    // The value -1 asks for the text of the current goal instead of a fixed string id.
    hooks_.scenarioButton(v == -1 ? currentGoalText() : textOf(resources, v));
    buttonFile = file;
    buttonPanel = v != 0 ? panel : 0;
}

void Goals::reopenPanel() {
    // The file argument refers to buttonFile itself, so showMessage may assign that string to
    // itself, which std::string allows.
    if (buttonPanel != 0)
        showPanel(buttonFile, buttonPanel);
}

// A pending time goal comes first, then the first top-level goal that is required, visible, has a
// text and is still in state 0. Members of groups are not looked at, and the answer is empty when
// nothing is pending.
std::string Goals::currentGoalText() const {
    if (timeState == 0 && timeText != 0)
        return formatText(timeText, months, 0, 0);
    for (const Node& node : nodes_) {
        if (node.kind != 0 || node.optional || node.goal < 0 || node.goal >= static_cast<int>(goalList.size()))
            continue;
        const Goal& g = goalList[node.goal];
        if (g.state == 0 && !g.hidden && g.text != 0)
            return formatText(g.text, g.value, g.arga, g.argb);
    }
    return {};
}

// Placeholders take a, b and c in the order they appear, whatever their kind. "Earn %m in %d
// months" with 5000 and 12 becomes "Earn $5,000 in 12 months", and %r inserts the string whose id
// is the value. A fourth placeholder gets 0.
std::string Goals::formatText(int textId, int a, int b, int c) const {
    const std::string text = textOf(resources, textId);
    const int values[3] = {a, b, c};
    int next = 0;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char kind = i + 1 < text.size() ? text[i + 1] : '\0';
        // Any other character after a percent sign leaves the sign in the text. There is no
        // escape: in "%%d" the first sign is copied and "%d" is still replaced.
        if (text[i] != '%' || (kind != 'd' && kind != 'm' && kind != 'r')) {
            out += text[i];
            continue;
        }
        int value = next < 3 ? values[next] : 0;
        ++next;
        ++i;
        if (kind == 'd')
            out += std::to_string(value);
        else if (kind == 'm')
            out += money(value);
        else
            out += textOf(resources, value);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> Goals::descriptions() const {
    std::vector<std::pair<std::string, std::string>> lines;
    if (!resources || scenarioFile_.empty())
        return lines;
    if (timeText != 0)
        lines.emplace_back(formatText(timeText, months, 0, 0), timeIcon);
    // The lambda is passed to itself because it has no name to recurse by. Groups add no line of
    // their own, only those of their children, and optional goals are listed as well.
    auto walk = [&](const auto& self, const Node& node) -> void {
        if (node.kind == 0) {
            if (node.goal < 0 || node.goal >= static_cast<int>(goalList.size()))
                return;
            const Goal& g = goalList[node.goal];
            if (g.hidden || g.text == 0)
                return;
            // States 0 and 2 have their own icons; every other state shares icons[1].
            const std::string& icon = g.state == 0 ? icons[0] : g.state == 2 ? icons[2] : icons[1];
            lines.emplace_back(formatText(g.text, g.value, g.arga, g.argb), icon);
            return;
        }
        for (const Node& child : node.children)
            self(self, child);
    };
    for (const Node& node : nodes_)
        walk(walk, node);
    return lines;
}

std::string Goals::scenarioName() const {
    if (!resources || nameText == 0)
        return {};
    return textOf(resources, nameText);
}

std::string Goals::story() const {
    return storyName.empty() ? std::string() : languageText(storyName);
}

} // namespace kx1
