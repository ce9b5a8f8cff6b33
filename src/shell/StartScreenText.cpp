// The start screen's layout text: setting keys and replacing text in it, and the Game Options patch.

#include "shell/StartScreen.h"

#include <utility>

namespace kx1 {

std::string uiFile(const std::string& name) {
    return "ui/" + name;
}

bool replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

void setLayoutKey(std::string& text, const std::string& section, const std::string& key, const std::string& value) {
    const std::string header = "[" + section + "]";
    size_t start = text.find(header);
    if (start == std::string::npos)
        return;
    // The section ends at the line break before the next line that starts with "[", or at the end
    // of the text.
    size_t end = text.find("\n[", start + header.size());
    if (end == std::string::npos)
        end = text.size();
    // Starts at the line break after the header, so the header line itself is not examined.
    for (size_t nl = text.find('\n', start); nl != std::string::npos && nl + 1 < end; nl = text.find('\n', nl + 1)) {
        size_t line = nl + 1;
        size_t eol = text.find_first_of("\r\n", line);
        if (eol == std::string::npos)
            return; // a last line without a line end is not examined
        size_t eq = text.find('=', line);
        // The search for "=" can run on into later lines; a hit at or past the line end means this
        // line has none.
        if (eq == std::string::npos || eq >= eol)
            continue;
        size_t keyEnd = eq;
        while (keyEnd > line && (text[keyEnd - 1] == ' ' || text[keyEnd - 1] == '\t'))
            --keyEnd;
        // The whole key has to match: "textid" is not taken for "id", nor ";action" for "action".
        if (text.compare(line, keyEnd - line, key) != 0 || keyEnd - line != key.size())
            continue;
        // Only the text before the line end is replaced, so "\r\n" or "\n" stays as it was.
        text.replace(line, eol - line, key + " = " + value);
        return;
    }
}

std::string addModsButton(std::string text) {
    const size_t start = text.find("[ZooItems]");
    if (start == std::string::npos)
        return text;
    const size_t next = text.find("\n[", start);
    // One past the line break, so the copy keeps its last line end and the insertion lands right
    // before the next header.
    const size_t end = next == std::string::npos ? text.size() : next + 1;
    std::string mods = text.substr(start, end - start);
    // Without this line end setLayoutKey would not examine the last line of the copy.
    if (mods.back() != '\n')
        mods += "\r\n";
    replaceFirst(mods, "[ZooItems]", "[Mods]");
    // "id = 7114" is also part of "textid = 7114", so the textid has to be changed first;
    // otherwise the next replacement could hit it instead of the id. 7118 is the id hookMainMenu
    // looks for.
    replaceFirst(mods, "textid = 7114", "textid = 0");
    replaceFirst(mods, "id = 7114", "id = 7118");
    replaceFirst(mods, "helpid = 7124", "helpid = 0");
    if (next != std::string::npos) {
        text.insert(end, mods);
    } else {
        if (text.back() != '\n')
            text += "\r\n";
        text += mods;
    }
    // Sets the same column, width and font as patchStartupText gives its buttons; y 380 is 40
    // above the 420 of Game Options. Keys that the copied section lacks are not added.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"x", "center"},
                                     {"justify", "center"},
                                     {"dx", "268"},
                                     {"font", "7100"},
                                     {"fontsize", "7101"},
                                     {"y", "380"}})
        setLayoutKey(text, "Mods", key, value);
    return text;
}

std::string patchStartupText(std::string text) {
    size_t start = text.find("[ZooItems]");
    if (start == std::string::npos)
        return text;

    // The base game's "ZooItems" button becomes the Game Options button: no caption from the string
    // tables, no help text, no action of its own.
    size_t next = text.find("\n[", start);
    size_t end = next == std::string::npos ? text.size() : next + 1;
    // The replacements work on a cut-out copy, so equal ids or actions in other sections stay
    // untouched.
    std::string items = text.substr(start, end - start);
    // As in addModsButton, textid goes before id, because the shorter pattern also matches inside
    // the longer one.
    replaceFirst(items, "textid = 7114", "textid = 0");
    replaceFirst(items, "id = 7114", "id = 7117");
    replaceFirst(items, "helpid = 7124", "helpid = 0");
    replaceFirst(items, "action=1", ";action=1");
    replaceFirst(items, "target=35", ";target=35");
    text.replace(start, end - start, items);

    for (const char* section : {"ZooItems", "Credits"}) {
        setLayoutKey(text, section, "x", "center");
        setLayoutKey(text, section, "justify", "center");
        setLayoutKey(text, section, "dx", "268");
        setLayoutKey(text, section, "font", "7100");
        setLayoutKey(text, section, "fontsize", "7101");
    }
    setLayoutKey(text, "ZooItems", "y", "420");
    setLayoutKey(text, "Credits", "y", "460");
    setLayoutKey(text, "Exit", "y", "505");
    // Reaches lines that the exact patterns above missed, such as "action = 1" with blanks. A line
    // already turned into ";action=1" has the key ";action" and is left alone.
    setLayoutKey(text, "ZooItems", "action", "0");
    setLayoutKey(text, "ZooItems", "target", "0");
    return text;
}

} // namespace kx1
