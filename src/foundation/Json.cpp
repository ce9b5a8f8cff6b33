// The JSON reader is self-contained in this file: the mod repository library carries a copy of it.
#include "foundation/Json.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// Containers nested deeper than this are read as empty and their content is stepped over, so that hostile
// text cannot exhaust the stack.
constexpr int kMaxDepth = 512;

inline bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Up to four hexadecimal digits (none gives 0); the position moves by four whatever was read.
uint32_t readHex4(const char* s, size_t n, size_t& pos) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4 && pos + k < n; ++k) {
        int d = hexValue(s[pos + k]);
        if (d < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    pos = std::min(pos + 4, n);
    return value;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Numbers are read as the C library reads them in the C locale, whatever locale the program runs in.
double parseNumberC(const char* start, char** end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale != static_cast<locale_t>(0))
        return strtod_l(start, end, cLocale);
    return strtod(start, end);
}

// A number at `pos`; 0 without moving when no character forms one. Plain integers of up to 15 digits are
// exact in a double and are converted here; every other form goes to the C library.
double readNumber(const std::string& text, size_t& pos) {
    const char* s = text.c_str();
    const size_t n = text.size();
    size_t i = pos;
    bool negative = false;
    if (s[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digits = i;
    uint64_t value = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9' && i - digits < 16) {
        value = value * 10 + static_cast<uint64_t>(s[i] - '0');
        ++i;
    }
    const size_t count = i - digits;
    if (count > 0 && count <= 15) {
        char next = i < n ? s[i] : '\0';
        if (next != '.' && next != 'e' && next != 'E' && next != 'x' && next != 'X' && !(next >= '0' && next <= '9')) {
            pos = i;
            double d = static_cast<double>(value);
            return negative ? -d : d;
        }
    }
    char* end = nullptr;
    double d = parseNumberC(s + pos, &end);
    if (end == s + pos)
        return 0.0;
    pos = static_cast<size_t>(end - s);
    return d;
}

// Steps over one container without building it: brackets of either kind are counted, strings skipped.
void skipContainer(const std::string& text, size_t& pos) {
    const size_t n = text.size();
    size_t open = 0;
    while (pos < n) {
        char c = text[pos++];
        if (c == '"') {
            while (pos < n && text[pos] != '"')
                pos += text[pos] == '\\' ? 2 : 1;
            pos = std::min(pos + 1, n);
        } else if (c == '[' || c == '{') {
            ++open;
        } else if ((c == ']' || c == '}') && --open == 0) {
            return;
        }
    }
}

void readValue(const std::string& text, size_t& pos, Json& out, int depth);

using Member = std::pair<std::string, Json>;

// Values of the open containers on this thread, in the order read: a container's own begin where its
// parent's end, and each container takes its values out when it closes, so they end up in blocks of their
// exact size. Values are read into a fresh value beside the stack and moved onto it, so nothing read
// holds a reference into a stack that grows.
struct Stacks {
    std::vector<Json> items;
    std::vector<Member> members;
};

Stacks& stacks() {
    thread_local Stacks s;
    return s;
}

// Objects with more members than this find repeated keys through a hash index instead of a scan.
constexpr size_t kScanMembers = 16;

void readArray(const std::string& text, size_t& pos, Json& out, int depth) {
    const size_t n = text.size();
    std::vector<Json>& stack = stacks().items;
    const size_t base = stack.size();
    ++pos;
    for (;;) {
        Json::skipSpace(text, pos);
        if (pos >= n)
            break;
        char c = text[pos];
        if (c == ']') {
            ++pos;
            break;
        }
        if (c == ',') {
            ++pos;
            continue;
        }
        const size_t start = pos;
        Json item;
        readValue(text, pos, item, depth + 1);
        if (pos == start) {
            // A character that begins no value: step over it rather than read it again.
            ++pos;
            continue;
        }
        stack.push_back(std::move(item));
    }
    std::vector<Json>& items = out.items;
    items.reserve(items.size() + (stack.size() - base));
    for (size_t i = base; i < stack.size(); ++i)
        items.push_back(std::move(stack[i]));
    stack.resize(base);
}

} // namespace

// Reads an object's members; a key read before, in this text or (for a repeated key of the enclosing
// object) in an earlier one, reads its value into the member already there.
struct JsonObjectReader {
    static std::vector<Member>& entries(Json& value) { return value.members.entries_; }

    static void read(const std::string& text, size_t& pos, Json& out, int depth) {
        const size_t n = text.size();
        std::vector<Member>& earlier = entries(out); // sorted, not touched while this object is read
        std::vector<Member>& stack = stacks().members;
        const size_t base = stack.size();
        std::unordered_map<std::string, size_t> index; // key -> place on the stack, for large objects
        ++pos;
        std::string key;
        for (;;) {
            Json::skipSpace(text, pos);
            if (pos >= n)
                break;
            char c = text[pos];
            if (c == '}') {
                ++pos;
                break;
            }
            if (c == ',') {
                ++pos;
                continue;
            }
            key.clear();
            Json::readString(text, pos, key);
            Json::skipSpace(text, pos);
            if (pos < n)
                ++pos; // the separator, whatever it is
            if (!earlier.empty()) {
                auto it = std::lower_bound(earlier.begin(), earlier.end(), key,
                                           [](const Member& m, const std::string& k) { return m.first < k; });
                if (it != earlier.end() && it->first == key) {
                    readValue(text, pos, it->second, depth + 1);
                    continue;
                }
            }
            size_t at = stack.size();
            if (index.empty()) {
                for (size_t i = base; i < stack.size(); ++i)
                    if (stack[i].first == key) {
                        at = i;
                        break;
                    }
            } else if (auto it = index.find(key); it != index.end()) {
                at = it->second;
            }
            // The value is read beside the stack and moved into place.
            Json value;
            if (at < stack.size())
                value = std::move(stack[at].second);
            readValue(text, pos, value, depth + 1);
            if (at < stack.size()) {
                stack[at].second = std::move(value);
                continue;
            }
            if (!index.empty())
                index.emplace(key, at);
            stack.emplace_back(std::move(key), std::move(value));
            if (index.empty() && stack.size() - base > kScanMembers)
                for (size_t i = base; i < stack.size(); ++i)
                    index.emplace(stack[i].first, i);
        }
        close(earlier, stack, base);
    }

private:
    // Moves the members read into the object in key order: one block of the exact size.
    static void close(std::vector<Member>& earlier, std::vector<Member>& stack, size_t base) {
        const size_t added = stack.size() - base;
        if (added == 0)
            return;
        // The places of the members read, sorted by key (keys are unique by now).
        uint32_t few[64];
        std::vector<uint32_t> many;
        uint32_t* order = few;
        if (added > 64) {
            many.resize(added);
            order = many.data();
        }
        for (size_t i = 0; i < added; ++i)
            order[i] = static_cast<uint32_t>(base + i);
        auto byKey = [&stack](uint32_t a, uint32_t b) { return stack[a].first < stack[b].first; };
        if (added > 16) {
            std::sort(order, order + added, byKey);
        } else {
            for (size_t i = 1; i < added; ++i)
                for (size_t j = i; j > 0 && byKey(order[j], order[j - 1]); --j)
                    std::swap(order[j], order[j - 1]);
        }
        std::vector<Member> merged;
        merged.reserve(earlier.size() + added);
        size_t e = 0;
        for (size_t k = 0; k < added; ++k) {
            const uint32_t i = order[k];
            while (e < earlier.size() && earlier[e].first < stack[i].first)
                merged.push_back(std::move(earlier[e++]));
            merged.push_back(std::move(stack[i]));
        }
        while (e < earlier.size())
            merged.push_back(std::move(earlier[e++]));
        earlier.swap(merged);
        stack.resize(base);
    }
};

namespace {

void readValue(const std::string& text, size_t& pos, Json& out, int depth) {
    const size_t n = text.size();
    Json::skipSpace(text, pos);
    if (pos >= n)
        return;
    switch (text[pos]) {
    case '"':
        out.kind = 3;
        Json::readString(text, pos, out.text);
        return;
    case '[':
        out.kind = 4;
        if (depth >= kMaxDepth) {
            skipContainer(text, pos);
            return;
        }
        readArray(text, pos, out, depth);
        return;
    case '{':
        out.kind = 5;
        if (depth >= kMaxDepth) {
            skipContainer(text, pos);
            return;
        }
        JsonObjectReader::read(text, pos, out, depth);
        return;
    case 't':
        out.kind = 1;
        out.boolean = true;
        pos = std::min(pos + 4, n);
        return;
    case 'f':
        out.kind = 1;
        out.boolean = false;
        pos = std::min(pos + 5, n);
        return;
    case 'n':
        pos = std::min(pos + 4, n);
        return;
    default:
        out.kind = 2;
        out.number = readNumber(text, pos);
        return;
    }
}

const Json& keyNull() {
    static const Json null;
    return null;
}

const Json& indexNull() {
    static const Json null;
    return null;
}

} // namespace

Json::Json(Json&& other) noexcept
    : kind(other.kind), boolean(other.boolean), number(other.number), text(std::move(other.text)),
      items(std::move(other.items)), members(std::move(other.members)) {
    other.text.clear();
    other.items.clear();
    other.members.clear();
}

Json& Json::operator=(Json&& other) noexcept {
    if (this == &other)
        return *this;
    // Take the source apart first: it may be a child of this value.
    Json taken(std::move(other));
    kind = taken.kind;
    boolean = taken.boolean;
    number = taken.number;
    text = std::move(taken.text);
    items = std::move(taken.items);
    members = std::move(taken.members);
    return *this;
}

const Json& Json::operator[](const std::string& key) const {
    if (kind == 5) {
        auto it = members.find(key);
        if (it != members.end())
            return it->second;
    }
    return keyNull();
}

const Json& Json::operator[](size_t index) const {
    if (kind == 4 && index < items.size())
        return items[index];
    return indexNull();
}

double Json::num(double fallback) const {
    return kind == 2 ? number : fallback;
}

std::string Json::str(const std::string& fallback) const {
    return kind == 3 ? text : fallback;
}

bool Json::truthy() const {
    if (kind == 1)
        return boolean;
    return kind != 0;
}

Json Json::parse(const std::string& text) {
    Json value;
    size_t pos = 0;
    read(text, pos, value);
    return value;
}

void Json::read(const std::string& text, size_t& pos, Json& out) {
    // No other read runs on this thread now: what the stacks hold is left over from one that a failed
    // allocation ended.
    Stacks& s = stacks();
    s.items.clear();
    s.members.clear();
    readValue(text, pos, out, 0);
    // Keep the stacks' memory for the next text unless a large one made them grow.
    if (s.items.capacity() > 4096)
        std::vector<Json>().swap(s.items);
    if (s.members.capacity() > 4096)
        std::vector<Member>().swap(s.members);
}

void Json::skipSpace(const std::string& text, size_t& pos) {
    const size_t n = text.size();
    while (pos < n && isSpace(text[pos]))
        ++pos;
}

void Json::readString(const std::string& text, size_t& pos, std::string& out) {
    const char* s = text.data();
    const size_t n = text.size();
    if (pos < n)
        ++pos;
    while (pos < n) {
        size_t run = pos;
        while (run < n && s[run] != '"' && s[run] != '\\')
            ++run;
        out.append(s + pos, run - pos);
        pos = run;
        if (pos >= n)
            return;
        if (s[pos] == '"') {
            ++pos;
            return;
        }
        if (pos + 1 >= n) {
            pos = n; // a backslash at the very end
            return;
        }
        char escape = s[pos + 1];
        pos += 2;
        switch (escape) {
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            uint32_t cp = readHex4(s, n, pos);
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // A high surrogate joins the low one of a directly following escape into one code point.
                uint32_t low = 0;
                size_t after = pos + 2;
                if (pos + 1 < n && s[pos] == '\\' && s[pos + 1] == 'u')
                    low = readHex4(s, n, after);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    pos = after;
                } else {
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            out.push_back(escape);
            break;
        }
    }
}

} // namespace kx1
