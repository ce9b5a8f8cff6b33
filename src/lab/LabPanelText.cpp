// What the Lab window's panels show, worked out apart from the drawing.

#include "lab/LabApp.h"
#include "lab/LabPanels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <unordered_map>

namespace kx1 {

namespace {

// Plain ASCII ranges, so the result depends neither on the locale nor on the sign of char.
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Upper-case digits give -1 like any other character, so they end an offset.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string hexAddress(uint32_t address) {
    char buf[16];
    // Pads to at least six digits, so 0x1234 becomes 0x001234; larger addresses keep all eight,
    // which still fit the buffer.
    std::snprintf(buf, sizeof buf, "0x%06x", address);
    return buf;
}

std::string lowerText(const std::string& text) {
    std::string out = text;
    // Only ASCII letters change. The length and all other bytes, such as those of UTF-8 text, stay
    // as they were.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Only the text is lowered here, so the filter must already be in lower case. An empty one matches
// everything.
bool filterMatches(const std::string& filter, const std::string& text) {
    return filter.empty() || lowerText(text).find(filter) != std::string::npos;
}

// Needs a lower-case filter as well. An empty filter matches every struct that has at least one
// field, but none without fields.
bool structMatches(const KnowledgeStruct& s, const std::string& filter) {
    for (const KnowledgeField& f : s.fields)
        if (lowerText(f.name).find(filter) != std::string::npos)
            return true;
    return false;
}

std::string knownFunctionLabel(const KnowledgeFunction& f) {
    return hexAddress(f.address) + "  " + (f.className.empty() ? "" : f.className + "::") + f.name;
}

// The match minds upper and lower case: "error" counts, "Error" does not.
bool isAlarmLogLine(const std::string& line) {
    return line.find("FAIL") != std::string::npos || line.find("error") != std::string::npos ||
           line.find("crashed") != std::string::npos;
}

CitationPlace citationPlace(const std::string& location) {
    const size_t colon = location.find(':');
    if (colon == std::string::npos)
        return {location, std::atoi(location.c_str())};
    return {location.substr(0, colon), std::atoi(location.c_str() + colon + 1)};
}

std::vector<SourceLine> citedLines(const std::string& fileText, int line) {
    std::vector<SourceLine> out;
    // 64-bit so that a line number near the int range can't wrap.
    const long long first = static_cast<long long>(line) - 3, last = static_cast<long long>(line) + 30;
    if (last < 1)
        return out;
    long long number = 1;
    size_t start = 0;
    while (number <= last && start <= fileText.size()) {
        size_t end = fileText.find('\n', start);
        // Also reached with start at the very end of the text, after a final newline or in an
        // empty file; then no line is added.
        if (end == std::string::npos) {
            // The text after the last newline is a line of its own (none when the file ends with a newline).
            if (start < fileText.size() && number >= first)
                out.push_back({static_cast<int>(number), fileText.substr(start)});
            break;
        }
        if (number >= first)
            out.push_back({static_cast<int>(number), fileText.substr(start, end - start)});
        start = end + 1;
        ++number;
    }
    return out;
}

CodeHints scanCodeHints(const std::string& code) {
    // Sets, so that each value comes out once and in rising order, however often the code repeats
    // it.
    std::set<uint64_t> offsets;
    std::set<int> numbers;
    const size_t n = code.size();
    // Offsets: "+ 0x" and lower-case hexadecimal digits closed by ')'.
    for (size_t i = 0; i + 4 < n; ++i) {
        if (code[i] != '+' || code[i + 1] != ' ' || code[i + 2] != '0' || code[i + 3] != 'x')
            continue;
        size_t j = i + 4;
        uint64_t value = 0;
        bool overflow = false;
        while (j < n && hexDigit(code[j]) >= 0) {
            // Checked before the shift, which would push the top four bits out. More than 16
            // significant digits set the flag, and the offset is then stored as the largest value
            // instead of a wrapped one.
            if (value > (std::numeric_limits<uint64_t>::max() >> 4))
                overflow = true;
            value = (value << 4) | static_cast<uint64_t>(hexDigit(code[j]));
            ++j;
        }
        // "+ 0x1c)" gives 28; "+ 0x1c;" and "+ 0x)" give nothing.
        if (j > i + 4 && j < n && code[j] == ')')
            offsets.insert(overflow ? std::numeric_limits<uint64_t>::max() : value);
        // The loop adds one again, so the scan goes on at the character that ended the digits.
        i = j - 1;
    }
    // Numbers: words made of 3 to 6 decimal digits and nothing else.
    for (size_t i = 0; i < n;) {
        if (!isWordByte(code[i])) {
            ++i;
            continue;
        }
        // The whole word is read before it is judged, so the digits inside "0x401" or "v1234"
        // don't count, while "1234" standing alone does.
        size_t j = i;
        bool digits = true;
        while (j < n && isWordByte(code[j])) {
            digits = digits && isDigit(code[j]);
            ++j;
        }
        // Six digits at most keep the value below a million, well inside the range of int.
        if (digits && j - i >= 3 && j - i <= 6)
            numbers.insert(std::atoi(code.substr(i, j - i).c_str()));
        i = j;
    }
    return {std::vector<uint64_t>(offsets.begin(), offsets.end()), std::vector<int>(numbers.begin(), numbers.end())};
}

std::vector<HintLine> hintLines(const CodeHints& hints, const KnowledgeBase& kb) {
    std::vector<HintLine> out;
    char buf[64];
    // An offset alone doesn't say which struct it belongs to, so every field at that offset is
    // listed as a candidate.
    for (uint64_t offset : hints.offsets)
        for (const KnowledgeStruct& s : kb.structs)
            for (const KnowledgeField& f : s.fields)
                if (f.offset == offset) {
                    // The buffer takes only this short prefix; names of any length are joined to
                    // it as strings.
                    std::snprintf(buf, sizeof buf, "+0x%x  could be ", f.offset);
                    out.push_back({buf + s.name + "." + f.name + " (" + f.type + ")", f.summary + "\nby " + f.by});
                }
    for (int value : hints.numbers)
        for (const KnowledgeNumber& k : kb.numbers)
            if (k.value == value)
                out.push_back({std::to_string(value) + "  " + k.meaning, ""});
    return out;
}

std::vector<std::string> codeLines(const std::string& code) {
    std::vector<std::string> out;
    size_t start = 0;
    // Text after the last newline is always a line, even when empty: "a\nb\n" gives "a", "b" and
    // "", and an empty text gives one empty line.
    for (;;) {
        const size_t end = code.find('\n', start);
        std::string line = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Drops the carriage return of a Windows line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

bool isCommentCodeLine(const std::string& line) {
    return (line.size() >= 2 && line.find("/*") != std::string::npos) ||
           (line.size() >= 5 && line.find("[kx1]") != std::string::npos);
}

std::string checkLineText(const LabCheck& check) {
    // "ok" is padded to the width of "FAIL" so that the texts line up. The fraction counts passes:
    // 10 times with 3 fails reads FAIL and (7/10).
    return std::string(check.fails > 0 ? "FAIL" : "ok  ") + " " + check.what + "  (" +
           std::to_string(check.times - check.fails) + "/" + std::to_string(check.times) + ")";
}

PlotScale plotScale(const std::vector<float>& values) {
    if (values.empty())
        return {0, 1};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    PlotScale s{*low, *high};
    // A flat row of values would leave no height to divide by, so it gets a range of 1: three
    // values of 5 give 5 to 6.
    if (s.high - s.low < 0.001f)
        s.high = s.low + 1;
    return s;
}

std::vector<FunctionRow> functionRows(const Json& answer, const KnowledgeBase& kb) {
    // The first known function of each address gives its display name.
    std::unordered_map<uint32_t, const KnowledgeFunction*> known;
    // emplace leaves an existing entry alone, which is what makes the first function win. The
    // pointers lead into kb and are used only during this call.
    for (const KnowledgeFunction& f : kb.functions)
        known.emplace(f.address, &f);
    std::vector<FunctionRow> rows;
    const Json& list = answer["functions"];
    rows.reserve(list.items.size());
    for (const Json& e : list.items) {
        const std::string address = e["address"].str("");
        FunctionRow row;
        // Base 16 takes the address with or without a leading 0x; text that isn't a number gives
        // 0.
        row.address = static_cast<uint32_t>(std::strtoul(address.c_str(), nullptr, 16));
        auto it = known.find(row.address);
        // A known function shows its name from the knowledge base, with its class in front and a
        // star when provisional; the answer's own name is used only for unknown addresses.
        const std::string name = it == known.end()
                                     ? e["name"].str("")
                                     : (it->second->className.empty() ? "" : it->second->className + "::") +
                                           it->second->name + (it->second->provisional ? "*" : "");
        // The label keeps the address as the answer spelled it, and the lowered copy is ready for
        // a lower-case filter.
        row.label = address + "  " + name;
        row.lower = lowerText(row.label);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kx1
