// The everything zoo's building blocks that need no world: the tile allocation, the path spots, the text
// routines, the footer of a combined file, the registry lines, the shared-id lines and the JSON summary.

#include "checks/simulation/EverythingZoo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kx1::everything {

// The bounds are inclusive. Testing two opposite corners is enough to know the whole rectangle
// lies inside, so the loop can read cells without checking each one.
bool Grid::blockFree(int x0, int y0, int x1, int y1) const {
    if (!inside(x0, y0) || !inside(x1, y1))
        return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (at(x, y) != 0)
                return false;
    return true;
}

// Scans for a place whose ring lies inside the map as well, so nothing is put within `margin`
// tiles of the edge. On a 5 x 3 grid a 2 x 1 block with margin 1 lands at 1,1; a second one finds
// no room. On failure x and y keep their values.
bool Grid::reserve(int w, int h, int margin, int& x, int& y) {
    if (w <= 0 || h <= 0)
        return false;
    for (int ty = margin; ty + h + margin <= height; ++ty)
        for (int tx = margin; tx + w + margin <= width; ++tx) {
            if (!blockFree(tx - margin, ty - margin, tx + w + margin - 1, ty + h + margin - 1))
                continue;
            // Leaving the ring unmarked lets neighbouring blocks share it: with margin 1 two
            // blocks can stand one free tile apart, not two.
            for (int j = ty; j < ty + h; ++j)
                for (int i = tx; i < tx + w; ++i)
                    at(i, j) = 1;
            x = tx;
            y = ty;
            return true;
        }
    return false;
}

// Searches in the area's own coordinates but answers in map coordinates. In a 16 x 16 area at
// 40,10 the first two 3 x 3 blocks come out at 40,10 and 43,10: there is no margin here, so blocks
// may touch each other and the area's edge.
bool Area::reserve(int bw, int bh, int& tx, int& ty) {
    if (bw <= 0 || bh <= 0 || w <= 0 || h <= 0)
        return false;
    // The tile map is sized only once, so w and h must be final before the first reservation.
    if (used.empty())
        used.assign(size_t(w * h), 0);
    for (int r = 0; r + bh <= h; ++r)
        for (int c = 0; c + bw <= w; ++c) {
            bool free = true;
            for (int j = r; j < r + bh && free; ++j)
                for (int i = c; i < c + bw && free; ++i)
                    free = used[size_t(i + j * w)] == 0;
            if (!free)
                continue;
            for (int j = r; j < r + bh; ++j)
                for (int i = c; i < c + bw; ++i)
                    used[size_t(i + j * w)] = 1;
            tx = x + c;
            ty = y + r;
            return true;
        }
    return false;
}

// Splits n into straight rows: 70 spots become runs of 30, 30 and 10. A run that fits nowhere ends
// the work without trying a shorter one, and the tiles laid so far stay. A caller that needs all n
// must therefore look at how far `spots` has grown.
void layPathSpots(Grid& grid, int n, std::vector<Tile>& spots, const std::function<void(int x, int y)>& lay) {
    while (n > 0) {
        const int run = std::min(n, 30);
        bool found = false;
        int fx = 0, fy = 0;
        // The loop limits keep the ring inside the grid: the row y + 1 and the column x + run must
        // still exist.
        for (int y = 1; y + 2 <= grid.height && !found; ++y)
            for (int x = 1; x + run + 1 <= grid.width && !found; ++x)
                if (grid.blockFree(x - 1, y - 1, x + run, y + 1)) {
                    found = true;
                    fx = x;
                    fy = y;
                }
        if (!found)
            return;
        for (int x = fx; x < fx + run; ++x) {
            grid.at(x, fy) = 1;
            // An empty function is allowed; the tiles are then only marked and listed.
            if (lay)
                lay(x, fy);
            spots.push_back({x, fy});
        }
        n -= run;
    }
}

// A file with no folder, or with its only slash in front, gives "building". Returning early for a
// slash at 0 also keeps `last - 1` below from wrapping round.
std::string folderOf(const std::string& file) {
    const size_t last = file.rfind('/');
    if (last == std::string::npos || last == 0)
        return "building";
    const size_t before = file.rfind('/', last - 1);
    return file.substr(before == std::string::npos ? 0 : before + 1,
                       last - (before == std::string::npos ? 0 : before + 1));
}

std::string mapStem(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t a = slash == std::string::npos ? 0 : slash + 1;
    const size_t b = path.rfind('.');
    // A dot counts only when it comes after the last slash: "my.maps/zoo" gives "zoo", and
    // "maps/a.b.zoo" gives "a.b".
    if (b != std::string::npos && b >= a)
        return path.substr(a, b - a);
    return path.substr(a);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void trim(std::string& text) {
    // The carriage return is in the list because readRegistryText() splits at the line feed only,
    // which leaves one at the end of each line of a CRLF file.
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when the bytes there do not form one.
size_t utf8Sequence(const std::string& s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // The leads C0 and C1 are left out since they could only start an overlong form. The narrower
    // second-byte ranges below shut out the longer overlong forms, the surrogates and values above
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the bytes are looked at, or a sequence cut off at the end of the text would
    // be read past its end.
    if (at + length > s.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string jsonEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The loop has no step of its own, so each branch must advance i; one that did not would never
    // end.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32) {
            ++i;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 128) {
            out += char(c);
            ++i;
        } else if (const size_t n = utf8Sequence(text, i)) {
            out.append(text, i, n);
            i += n;
        } else {
            // One mark is written for each bad byte and not for each bad sequence: a three-byte
            // character cut off after two bytes gives two marks.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// The footer is the last 36 bytes and starts with the tag; the length lies 12 bytes into it, which
// is size - 24. Without a tag the whole file counts as the base game's part.
size_t originalPartLength(const std::vector<uint8_t>& bytes, bool& footer, bool& overlong) {
    constexpr size_t kFooter = 36;
    footer = overlong = false;
    const size_t size = bytes.size();
    if (size <= kFooter || std::memcmp(bytes.data() + size - kFooter, "KX1EXTRA", 8) != 0)
        return size;
    footer = true;
    uint64_t length = 0;
    // Eight bytes, lowest first: 10 27 followed by zeros in hex is 10000. Each byte is widened
    // before the shift, because shifting an int by 32 or more is undefined.
    for (int i = 0; i < 8; ++i)
        length |= uint64_t(bytes[size - 24 + size_t(i)]) << (8 * i);
    // In a file of 1000 bytes a length of 980 is overlong, and the answer is 964. The subtraction
    // cannot wrap, as smaller files have returned above.
    if (length > size - kFooter) {
        overlong = true;
        return size - kFooter;
    }
    return size_t(length);
}

// Reads line by line, with `section` carried from one line to the next. Under [building] the line
// "Snack = scenery/building/snack.ai" adds "building" to the entry "snack". Sections are kept in a
// set, so a repeated line changes nothing.
void readRegistryText(const std::string& text, Registry& registry) {
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t open = line.find('['), first = line.find_first_not_of(" \t");
        const size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
        // A bracket opens a section only as the first thing on the line after blanks; one further
        // along belongs to a value.
        if (open != std::string::npos && close != std::string::npos && open == first) {
            section = lower(line.substr(open + 1, close - open - 1));
            continue;
        }
        const size_t eq = line.find('=');
        // Lines before the first section and those in sections with a slash in their name are
        // passed over.
        if (eq == std::string::npos || section.empty() || section.find('/') != std::string::npos)
            continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        trim(key);
        trim(value);
        value = lower(value);
        if (!key.empty() && value.size() >= 4 && value.compare(value.size() - 3, 3, ".ai") == 0)
            registry[lower(key)].insert(section);
    }
}

std::vector<std::string> sharedIdLines(const std::map<uint32_t, std::vector<std::string>>& byId) {
    std::vector<std::string> lines;
    int shared = 0;
    for (const auto& [id, keys] : byId) {
        if (keys.size() < 2)
            continue;
        // Counting goes on past the limit so that the last line can give the total: 25 shared ids
        // make 20 lines and "25 ids shared in all". The map is ordered, so the lowest ids are the
        // ones listed.
        if (++shared > 20)
            continue;
        std::string line = "id " + std::to_string(id) + " shared by ";
        for (size_t i = 0; i < keys.size(); ++i)
            line += (i ? ", " : "") + keys[i];
        lines.push_back(line);
    }
    if (shared > 20)
        lines.push_back(std::to_string(shared) + " ids shared in all");
    return lines;
}

// Built by hand in a fixed order of fields. Records and skips come from ordered containers, so
// equal summaries give equal text.
std::string summaryJson(const Summary& s) {
    const auto str = [](const std::string& t) { return "\"" + jsonEscape(t) + "\""; };
    std::string out = "{\"writer\":" + str(s.writer) + ",\"map\":" + str(s.map) +
                      ",\"version\":" + std::to_string(s.version) + ",\"width\":" + std::to_string(s.width) +
                      ",\"height\":" + std::to_string(s.height) + ",\"records\":{";
    bool first = true;
    for (const auto& [key, n] : s.records) {
        out += (first ? "" : ",") + str(key) + ":" + std::to_string(n);
        first = false;
    }
    out += "},\"originalSkips\":[";
    first = true;
    for (const std::string& key : s.skips) {
        out += (first ? "" : ",") + str(key);
        first = false;
    }
    out += "],\"didNotFit\":" + std::to_string(s.didNotFit) + ",\"failures\":" + std::to_string(s.failures) + "}\n";
    return out;
}

} // namespace kx1::everything
