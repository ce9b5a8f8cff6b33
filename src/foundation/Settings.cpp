/*
 * Reads and rewrites single keys of the settings file. Each call opens the file anew and nothing
 * is cached, so a read sees what the last write left on disk. The integer functions are thin
 * layers over the text ones. A write splits the file into lines, replaces or inserts one of them,
 * and hands the joined text over to replace the whole file.
 */
#include "foundation/Settings.h"

#include "foundation/IniReader.h"
#include "foundation/Paths.h"
#include "platform/CaseLookup.h"
#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace kx1 {

// A line feed is not a blank here. Text made up of blanks gives an empty string, as the second
// loop stops at the position the first one reached.
std::string trimBlanks(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool hasSectionHeader(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = trimBlanks(text.substr(pos, end - pos));
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
            return true;
        // For a last line without a line feed, end is the text's size, so this step moves past it
        // and ends the loop.
        pos = end + 1;
    }
    return false;
}

std::string readSetting(const std::string& section, const std::string& key, const std::string& def) {
    // Asking with an empty default makes a missing key and an empty value look alike, so both
    // reach the fallback and then the caller's default.
    std::string value = IniReader(Paths::configFile()).get(section, key, "");
    std::string sec = asciiLower(section);
    if (value.empty() && (sec == "ui" || sec == "scenario") && !Paths::gameFolder().empty()) {
        std::filesystem::path own = platform::resolveCaseInsensitive(Paths::gameFolder(), "zoo.ini");
        if (!own.empty())
            value = IniReader(own.string()).get(section, key, "");
    }
    return value.empty() ? def : value;
}

int readSettingInt(const std::string& section, const std::string& key, int def) {
    std::string v = readSetting(section, key, "");
    if (v.empty())
        return def;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The INT limits matter where long has 64 bits, ERANGE where it has 32. "12px" gives 12, while
    // "px" and "3000000000" give the default.
    if (end == v.c_str() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return def;
    return static_cast<int>(n);
}

bool writeSetting(const std::string& section, const std::string& key, const std::string& value) {
    const std::string path = Paths::configFile();
    std::vector<std::string> lines;
    std::string text;
    bool present = false;
    {
        // A file that is there but cannot be read, or may not be written, is never replaced: what it holds
        // would be lost.
        platform::ReadStatus status = platform::readRegularFile(path, IniReader::kMaxFileBytes, &text);
        if (status != platform::ReadStatus::Ok && status != platform::ReadStatus::Missing)
            return false;
        if (status == platform::ReadStatus::Ok && platform::existsReadOnly(path))
            return false;
        // Nor is a file that holds no settings at all: it may be anything but a settings file.
        if (status == platform::ReadStatus::Ok && !text.empty() && !hasSectionHeader(text))
            return false;
        // Tells an existing empty file from a missing one, since text is empty for both.
        present = status == platform::ReadStatus::Ok;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // The carriage return is removed because the output adds its own; kept, it would be
            // doubled on every write.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }

    std::string header = "[";
    header += lower(section);
    header += ']';
    const std::string wantedKey = lower(key);
    const std::string newLine = key + "=" + value;

    // The size of the list stands for "no such section". If a section occurs twice, the first one
    // is edited.
    size_t headerAt = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lower(trimBlanks(lines[i])) == header) {
            headerAt = i;
            break;
        }

    if (headerAt == lines.size()) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines.empty() && !trimBlanks(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    } else {
        size_t end = headerAt + 1;
        bool replaced = false;
        // The search ends at the next section's header, so an equal key in another section is left
        // alone. Without a match, end is that header's index or the end of the file.
        for (; end < lines.size(); ++end) {
            std::string t = trimBlanks(lines[end]);
            if (!t.empty() && t[0] == '[')
                break;
            size_t eq = t.find('=');
            if (eq != std::string::npos && lower(trimBlanks(t.substr(0, eq))) == wantedKey) {
                lines[end] = newLine;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            size_t insertAt = end;
            // The new key goes before the blank lines that close the section. For "[ui]", "a=1",
            // "", "[x]" the search ends at 3 and the key is inserted at 2. The lower bound keeps
            // it below the header.
            while (insertAt > headerAt + 1 && trimBlanks(lines[insertAt - 1]).empty())
                --insertAt;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
        }
    }

    // Each line is written with CR LF, so a file with bare line feeds differs from the result and
    // is rewritten even when the value is the same.
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    // A file that already holds the value as it would be written is left as it is.
    if (present && out == text)
        return true;
    return platform::replaceFileContents(path, out);
}

bool writeSettingInt(const std::string& section, const std::string& key, int value) {
    return writeSetting(section, key, std::to_string(value));
}

} // namespace kx1
