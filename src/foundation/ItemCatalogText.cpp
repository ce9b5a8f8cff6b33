// The catalogue's reading of registry files, definition files and scenarios.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"

#include <climits>
#include <cstdlib>

namespace kx1 {

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // Blank or empty text ends here; substr would throw for a start of npos.
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

ItemCatalog::IniText::IniText(const std::string& text) {
    // Keys and lines before the first header are filed under the empty section name.
    std::string section;
    size_t start = 0;
    // `<=` allows one last round at the end of the text, which yields an empty line and is
    // skipped; `start` then lies past the end and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;

        // Everything from the first ";" on is a comment.
        line = trimmed(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            section = asciiLower(line.substr(1, line.size() - 2));
            // Recorded even if nothing follows, so a bare header can serve as a flag, as
            // [tankfence] does.
            sections.push_back(section);
            continue;
        }
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        size_t equals = line.find('=');
        if (equals != std::string::npos) {
            std::string key = asciiLower(trimmed(line.substr(0, equals)));
            std::string value = trimmed(line.substr(equals + 1));
            // Copies first, since the next line moves both strings away. `emplace` leaves an
            // existing key alone, while `pairs` collects every repeat.
            values[section].emplace(key, value);
            pairs[section].emplace_back(std::move(key), std::move(value));
        } else {
            lines[section].push_back(asciiLower(line));
        }
    }
}

std::string ItemCatalog::IniText::get(const std::string& section, const std::string& key) const {
    auto s = values.find(section);
    if (s == values.end())
        return {};
    auto k = s->second.find(key);
    return k == s->second.end() ? std::string() : k->second;
}

std::string ItemCatalog::SubtypeLookup::get(const std::string& section, const std::string& key) const {
    for (const std::string& prefix : prefixes) {
        // An empty value counts as missing, so the search goes on to the next prefix.
        std::string value = text.get(prefix + section, key);
        if (!value.empty())
            return value;
    }
    return {};
}

int ItemCatalog::SubtypeLookup::integer(const std::string& key) const {
    return catalogNumber(get("characteristics/integers", key));
}

int catalogNumber(const std::string& text) {
    // As atol reads it (leading blanks, a sign, the digits up to the first other character), held to the range
    // of an int: the files are outside data.
    long value = std::strtol(text.c_str(), nullptr, 10);
    // "3000000000" gives 2147483647 instead of wrapping to a negative number in the cast.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace kx1
