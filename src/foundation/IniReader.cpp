#include "foundation/IniReader.h"

#include "platform/FileReplace.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kx1 {

std::string asciiLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

IniReader::IniReader(const std::string& path) {
    // Regular files only, and none larger than any settings or layout text: a folder or a device named like
    // one reads as empty.
    std::string text;
    if (platform::readRegularFile(path, kMaxFileBytes, &text) == platform::ReadStatus::Ok && !text.empty())
        parse(text.data(), text.size());
}

IniReader::IniReader(const char* text, size_t length) {
    if (text && length)
        parse(text, length);
}

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void IniReader::parse(const char* text, size_t length) {
    std::string section;
    size_t pos = 0;
    while (pos <= length) {
        size_t end = pos;
        while (end < length && text[end] != '\n')
            ++end;
        if (pos == length && end == length)
            break; // no characters after the last line feed
        std::string line;
        line.reserve(end - pos);
        for (size_t i = pos; i < end; ++i)
            if (text[i] != '\r')
                line += text[i];
        pos = end + 1;

        size_t start = 0;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        if (start == line.size())
            continue;
        line.erase(0, start);
        if (line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos)
                section = asciiLower(line.substr(1, close - 1));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && isBlank(key.back()))
            key.pop_back();
        std::string value = line.substr(eq + 1);
        size_t vs = 0;
        while (vs < value.size() && isBlank(value[vs]))
            ++vs;
        if (vs < value.size()) {
            value.erase(0, vs);
            while (!value.empty() && isBlank(value.back()))
                value.pop_back();
        }
        if (section.empty() || key.empty())
            continue;
        key = asciiLower(key);
        auto& sec = sections_[section];
        auto it = sec.find(key);
        if (it == sec.end())
            sec.emplace(key, value);
        else
            it->second += ";" + value;
    }
}

std::string IniReader::get(const std::string& section, const std::string& key, const std::string& def) const {
    auto s = sections_.find(asciiLower(section));
    if (s == sections_.end())
        return def;
    auto k = s->second.find(asciiLower(key));
    if (k == s->second.end())
        return def;
    return k->second;
}

int IniReader::getInt(const std::string& section, const std::string& key, const int& def) const {
    std::string v = get(section, key, "");
    if (v.empty())
        return def;
    return std::stoi(v, nullptr, 10);
}

unsigned IniReader::getUnsigned(const std::string& section, const std::string& key, unsigned def) const {
    std::string v = get(section, key, "");
    if (v.empty())
        return def;
    return static_cast<unsigned>(std::stoul(v, nullptr, 10));
}

int IniReader::getIntOr(const std::string& section, const std::string& key, int def) const {
    try {
        return getInt(section, key, def);
    } catch (const std::logic_error&) {
        return def;
    }
}

unsigned IniReader::getUnsignedOr(const std::string& section, const std::string& key, unsigned def) const {
    try {
        return getUnsigned(section, key, def);
    } catch (const std::logic_error&) {
        return def;
    }
}

std::vector<std::string> splitIniList(const std::string& value) {
    std::vector<std::string> items;
    std::istringstream in(value);
    std::string item;
    while (std::getline(in, item, ';'))
        items.push_back(item);
    return items;
}

std::vector<std::string> IniReader::getList(const std::string& section, const std::string& key) const {
    std::string v = get(section, key, "");
    if (v.empty())
        return {};
    return splitIniList(v);
}

std::vector<int> IniReader::getIntList(const std::string& section, const std::string& key) const {
    std::vector<int> out;
    for (const std::string& item : getList(section, key))
        if (!item.empty())
            out.push_back(std::stoi(item, nullptr, 10));
    return out;
}

std::vector<int> IniReader::getIntListOr(const std::string& section, const std::string& key) const {
    try {
        return getIntList(section, key);
    } catch (const std::logic_error&) {
        return {};
    }
}

bool IniReader::isList(const std::string& section, const std::string& key) const {
    return get(section, key, "").find(';') != std::string::npos;
}

IniReader::Section IniReader::getSection(const std::string& section) const {
    auto s = sections_.find(section);
    return s == sections_.end() ? Section{} : s->second;
}

std::vector<std::pair<std::string, IniReader::Section>> IniReader::getSections() const {
    return {sections_.begin(), sections_.end()};
}

void IniReader::set(const std::string& section, const std::string& key, const std::string& value) {
    sections_[asciiLower(section)][asciiLower(key)] = value;
}

} // namespace kx1
