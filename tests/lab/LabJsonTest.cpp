// The Lab's JSON writing: whatever text or number goes in, a strict reader reads the same value back.

#include "lab/LabJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kx1 {

namespace {

// A strict reader of one JSON string or number (RFC 8259 grammar, UTF-8 checked); false on any fault.
struct Strict {
    // Held by reference, so the string must outlive the reader; the tests bind it to a named local
    // and not to a temporary.
    const std::string& s;
    size_t i = 0;

    // Copies one character from s[i] to out and steps past it. The caller must have checked that i
    // is inside the string.
    bool utf8(std::string& out) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four. A
        // stray continuation byte matches none and gets 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // 0xc0 and 0xc1 could only start a two-byte form of a code point below 0x80, which UTF-8
        // forbids.
        if (!n || i + n > s.size() || (n == 2 && c < 0xc2))
            return false;
        // The mask keeps the lead byte's payload bits, and each later byte adds six. For e2 82 ac:
        // 0x2, then 0x82, then 0x20ac.
        unsigned int cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) {
            unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3f);
        }
        // Refuses forms longer than needed, code points past 0x10ffff and surrogates: ed a0 80
        // decodes to 0xd800 and fails here.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp < 0xe000))
            return false;
        out.append(s, i, n);
        i += n;
        return true;
    }
    static void put(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xc0 | cp >> 6);
            out += char(0x80 | (cp & 0x3f));
        } else {
            out += char(0xe0 | cp >> 12);
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        }
    }
    // Reads from the opening quote on. On failure out may already hold the text read so far.
    bool string(std::string& out) {
        if (i >= s.size() || s[i++] != '"')
            return false;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                ++i;
                // The closing quote must be the last character, so text after it fails too.
                return i == s.size();
            }
            // JSON wants control characters escaped, so a raw line break fails; 0x7f is allowed.
            if (c < 0x20)
                return false;
            if (c != '\\') {
                if (!utf8(out))
                    return false;
                continue;
            }
            if (++i >= s.size())
                return false;
            char e = s[i++];
            // The two strings run in parallel: 'n' is at index 5 in the first, and index 5 in the
            // second is the line break.
            const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
            if (size_t k = simple.find(e); k != std::string::npos) {
                out += meaning[k];
            } else if (e == 'u' && i + 4 <= s.size()) {
                put(out, static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16)));
                i += 4;
            } else {
                return false;
            }
        }
        return false;
    }
    bool number(double& out) {
        size_t start = i;
        if (i < s.size() && s[i] == '-')
            ++i;
        // A leading zero stands alone: for "01" the scan stops after the 0 and the end check below
        // fails.
        if (i < s.size() && s[i] == '0')
            ++i;
        else if (i < s.size() && isdigit(s[i]))
            while (i < s.size() && isdigit(s[i]))
                ++i;
        else
            return false;
        if (i < s.size() && s[i] == '.') {
            if (++i >= s.size() || !isdigit(s[i]))
                return false;
            while (i < s.size() && isdigit(s[i]))
                ++i;
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-'))
                ++i;
            if (i >= s.size() || !isdigit(s[i]))
                return false;
            while (i < s.size() && isdigit(s[i]))
                ++i;
        }
        // Converts only what the grammar accepted, so forms that stod alone would take, such as
        // "inf" or hexadecimal, have failed before this.
        out = std::stod(s.substr(start, i - start));
        return i == s.size();
    }
};

// The two texts differ where the input isn't valid UTF-8. They are std::string so that the case
// with a zero byte keeps its full length of 8.
struct TextCase {
    std::string in, readBack;
};

TEST(LabJson, TextsReadBackAsValidJson) {
    // Each byte that isn't part of a valid sequence is expected as a character of its own: in the
    // cut case e2 becomes c3 a2 and 82 becomes c2 82.
    const TextCase cases[] = {
        {"", ""},
        {"say \"hi\" \\ there\n", "say \"hi\" \\ there\n"},
        {"tab\tcr\r esc\x1b del\x7f", "tab\tcr\r esc\x1b del\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"}, // valid UTF-8 kept as it is
        {"caf\xe9", "caf\xc3\xa9"},                               // a code-page byte converted
        {"cut \xe2\x82", "cut \xc3\xa2\xc2\x82"},                 // a sequence cut short
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},             // an encoded surrogate
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const TextCase& c : cases) {
        std::string written = jsonString(c.in);
        Strict reader{written};
        std::string back;
        EXPECT_TRUE(reader.string(back)) << written;
        EXPECT_EQ(back, c.readBack) << written;
    }
    EXPECT_EQ(jsonString("a\"b\\c\nd\x1b"), "\"a\\\"b\\\\c\\nd\\u001b\"");
}

TEST(LabJson, NumbersAreValidJsonAndWholeNumbersPlain) {
    struct NumberCase {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are expected with six significant digits, yet 1234567 keeps all seven of its own;
    // negative zero loses its sign.
    const NumberCase cases[] = {
        {0.5, "0.5"},          {1e-7, "1e-07"}, {1234567, "1234567"}, {-1, "-1"},
        {1.0 / 3, "0.333333"}, {-0.0, "0"},     {100000, "100000"},   {2.5e20, "2.5e+20"},
    };
    for (const NumberCase& c : cases) {
        std::string text = jsonNumber(c.value);
        EXPECT_EQ(text, c.text);
        Strict reader{text};
        double back = 0;
        // Only the grammar is checked here, not the value read: 0.333333 could not equal 1.0 / 3.
        EXPECT_TRUE(reader.number(back)) << text;
    }
    // JSON has no spelling for NaN or the infinities, so null stands in for them.
    EXPECT_EQ(jsonNumber(std::nan("")), "null");
    EXPECT_EQ(jsonNumber(inf), "null");
    EXPECT_EQ(jsonNumber(-inf), "null");
}

TEST(LabJson, ValuesAndMembers) {
    EXPECT_EQ(jsonText(Json::parse("[]")), "[]");
    EXPECT_EQ(jsonText(Json::parse("{}")), "{}");
    // Members come out in key order, "a" before "b" though the input has them the other way round;
    // array order is kept.
    EXPECT_EQ(jsonText(Json::parse(R"({"b":[1,0.25,"x",null,true],"a":{"id":1234567}})")),
              R"({"a":{"id":1234567},"b":[1,0.25,"x",null,true]})");
    // 1e999 is beyond the largest double, about 1.8e308, and is expected back as null.
    EXPECT_EQ(jsonText(Json::parse("[1e999]")), "[null]");
    std::string body;
    // The first member goes into an empty body without a comma; the later ones bring their own,
    // and jsonObject adds the braces.
    addNumber(body, "n", 2);
    EXPECT_EQ(body, "\"n\":2");
    addBool(body, "b", false);
    addString(body, "s", "q\"");
    EXPECT_EQ(jsonObject(body), R"({"n":2,"b":false,"s":"q\""})");
}

} // namespace

} // namespace kx1
