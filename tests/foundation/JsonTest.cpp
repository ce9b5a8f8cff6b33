/*
 * Feeds fixed texts to the Json reader and compares a one-line rendering of the result, so a
 * single string comparison covers a whole tree. Two parameterised suites share one case type and
 * one check: the first holds well-formed documents, the second texts that a strict parser would
 * refuse or that repeat a key. The remaining tests cover what a rendering cannot show: the nesting
 * limit, the position left behind by successive reads, the identity of shared nulls and the state
 * of a moved-from value.
 */
#include "foundation/Json.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

// A compact, unambiguous rendering of a value: numbers with 17 significant digits, string bytes outside
// printable ASCII as \xNN.
std::string describe(const Json& v) {
    // Kinds 0 to 4 are null, boolean, number, string and array; whatever else arrives is rendered
    // as an object, which is kind 5.
    switch (v.kind) {
    case 0:
        return "null";
    case 1:
        return v.boolean ? "true" : "false";
    case 2: {
        // 17 significant digits tell any two finite doubles apart. A long result such as
        // -1.7976931348623157e+308 takes 24 characters, well within the buffer.
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v.number);
        return buffer;
    }
    case 3: {
        std::string out = "\"";
        // The bytes must be unsigned: as a signed char, 0xc3 would reach %02x as ffffffc3.
        for (unsigned char c : v.text) {
            // The quote and the backslash become hex too, so a quote in the data prints as \x22
            // and cannot be taken for the end of the string.
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "\"";
    }
    case 4: {
        std::string out = "[";
        for (const Json& item : v.items) {
            // A length of 1 means that just the opening bracket is there, so no comma is due yet.
            if (out.size() > 1)
                out += ',';
            out += describe(item);
        }
        return out + "]";
    }
    default: {
        std::string out = "{";
        for (const auto& [key, member] : v.members) {
            // The key is wrapped in a string value so that it gets the same escaping as other
            // text.
            Json k;
            k.kind = 3;
            k.text = key;
            if (out.size() > 1)
                out += ',';
            out += describe(k);
            out += ':';
            out += describe(member);
        }
        return out + "}";
    }
    }
}

// `expected` is written in describe's notation, not in JSON: the \xc3 in a raw literal there is
// four plain characters.
struct JsonCase {
    const char* what;
    std::string text;
    std::string expected;
};

class JsonValid : public ::testing::TestWithParam<JsonCase> {};

// Well-formed documents read as a strict parser reads them.
TEST_P(JsonValid, ReadsAsAStrictParser) {
    EXPECT_EQ(describe(Json::parse(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, JsonValid,
    ::testing::Values(
        JsonCase{"integers", "[0, -0, 7, -42, 123456789012345, 9007199254740993]",
                 "[0,-0,7,-42,123456789012345,9007199254740992]"},
        JsonCase{"fractions and exponents", "[0.5, -1.25, 1e3, 1E+3, 2.5e-3, -0.0e0, 0.1]",
                 "[0.5,-1.25,1000,1000,0.0025000000000000001,-0,0.10000000000000001]"},
        JsonCase{"extremes", "[1.7976931348623157e308, 5e-324]", "[1.7976931348623157e+308,4.9406564584124654e-324]"},
        JsonCase{"long integer goes through the C library", "12345678901234567890", "1.2345678901234567e+19"},
        JsonCase{"escapes", R"("\" \\ \/ \b \f \n \r \t")", R"("\x22 \x5c / \x08 \x0c \x0a \x0d \x09")"},
        JsonCase{"unicode escapes", R"("\u0041\u00e9\u20AC\u0000")", R"("A\xc3\xa9\xe2\x82\xac\x00")"},
        JsonCase{"surrogate pair", R"("\ud83d\ude00")", R"("\xf0\x9f\x98\x80")"},
        JsonCase{"raw UTF-8 is kept", "\"\xc3\xa9t\xc3\xa9\"", R"("\xc3\xa9t\xc3\xa9")"},
        JsonCase{"empty containers", R"([[], {}, "", [{}]])", R"([[],{},"",[{}]])"},
        JsonCase{"literals", "[true, false, null]", "[true,false,null]"},
        JsonCase{"object keys in byte order", R"({"b": 1, "a": {"z": [1, {"y": null}]}, "B": true})",
                 R"({"B":true,"a":{"z":[1,{"y":null}]},"b":1})"},
        JsonCase{"whitespace everywhere", " \r\n\t{ \"k\" \n:\t[ 1 , 2 ] , \"e\" : { } } \n", R"({"e":{},"k":[1,2]})"},
        JsonCase{"top-level scalars", R"("just text")", R"("just text")"},
        JsonCase{"a mod manifest",
                 R"({"name": "Okapi pack", "version": "1.2", "requires": ["base"], "settings": {"scale": 2}})",
                 R"({"name":"Okapi pack","requires":["base"],"settings":{"scale":2},"version":"1.2"})"}),
    testkit::CaseName());

class JsonTolerant : public ::testing::TestWithParam<JsonCase> {};

// Malformed text reads to whatever the reader's tolerances give, never to an error.
TEST_P(JsonTolerant, ReadsWhatTheToleranceGives) {
    EXPECT_EQ(describe(Json::parse(GetParam().text)), GetParam().expected);
}

// After a key one character is taken as the separator, whatever it is; in {"a"1} that is the 1, so
// the value starts at the brace and reads as 0. Repeated keys follow the kind of the later value:
// numbers and booleans replace, strings and arrays append, objects merge, null changes nothing. An
// unpaired surrogate becomes U+FFFD, the bytes ef bf bd.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTolerant,
    ::testing::Values(
        JsonCase{"empty text", "", "null"}, JsonCase{"whitespace only", " \n\r\t", "null"},
        JsonCase{"optional and repeated commas", "[1 2,,3]", "[1,2,3]"},
        JsonCase{"optional commas in objects", R"({"a":1 "b":2,,})", R"({"a":1,"b":2})"},
        JsonCase{"any separator", R"({"a"=1})", R"({"a":1})"},
        JsonCase{"missing separator eats the value", R"({"a"1})", R"({"a":0})"},
        JsonCase{"unchecked literals", "[trux, falsy, nulx]", "[true,false,null]"},
        JsonCase{"escape reads at most four hex digits", R"("\u41xy!")", R"("A!")"},
        JsonCase{"other escapes are the character", R"("\q\'")", R"("q'")"},
        JsonCase{"raw control characters kept", "\"a\nb\tc\"", R"("a\x0ab\x09c")"},
        JsonCase{"strtod forms", "[.5, +2, 0x10, -inf]", "[0.5,2,16,-inf]"},
        JsonCase{"duplicate number replaces", R"({"a":1,"a":2})", R"({"a":2})"},
        JsonCase{"duplicate string appends", R"({"a":"x","a":"y"})", R"({"a":"xy"})"},
        JsonCase{"duplicate array appends", R"({"a":[1],"a":[2,3]})", R"({"a":[1,2,3]})"},
        JsonCase{"duplicate object merges", R"({"a":{"b":1,"c":1},"a":{"c":2}})", R"({"a":{"b":1,"c":2}})"},
        JsonCase{"duplicate null keeps", R"({"a":"x","a":null})", R"({"a":"x"})"},
        JsonCase{"duplicate boolean replaces", R"({"a":5,"a":true})", R"({"a":true})"},
        JsonCase{"only the first value", R"(["a"]["b"])", R"(["a"])"},
        JsonCase{"truncated array", "[1, [2, \"thr", R"([1,[2,"thr"]])"},
        JsonCase{"truncated object", R"({"a": {"b")", R"({"a":{"b":null}})"},
        JsonCase{"backslash at the end", R"("ab\)", R"("ab")"},
        JsonCase{"stray characters in an array are stepped over", "[1 x 2 } : 3]", "[1,2,3]"},
        JsonCase{"stray character as a member value", R"({"a":x})", R"({"a":0,"}":null})"},
        JsonCase{"lone high surrogate", R"("\ud83dx")", R"("\xef\xbf\xbdx")"},
        JsonCase{"lone low surrogate", R"("\ude00")", R"("\xef\xbf\xbd")"},
        JsonCase{"high surrogate before a non-surrogate escape", R"("\ud83d\u0041")", R"("\xef\xbf\xbdA")"}),
    testkit::CaseName());

// `inner` inside `depth` arrays, followed by `after` inside the outermost one.
std::string nested(int depth, const std::string& inner, const std::string& after = "") {
    // nested(3, "1", ", 5") gives [[[1]], 5]: depth - 1 brackets close before `after`, and the
    // last one closes the outermost array. `depth` must be at least 1, since -1 would turn into a
    // huge repeat count.
    std::string text(depth, '[');
    text += inner;
    text.append(depth - 1, ']');
    text += after;
    text += ']';
    return text;
}

TEST(JsonReader, HostileTextEndsQuickly) {
    auto start = std::chrono::steady_clock::now();
    // With one recursive call per bracket and no limit, this text could exhaust the stack. The
    // "[x]" below checks another way to hang: a character that starts no value still has to be
    // consumed, or the array loop would not advance.
    Json deep = Json::parse(std::string(200000, '['));
    Json stray = Json::parse("[x]");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(describe(stray), "[]");

    int depth = 0;
    // The break leaves before ++depth runs, so the empty innermost array is not counted. The check
    // also keeps front() from being called on an empty array.
    for (const Json* v = &deep; v->kind == 4; v = &v->items.front(), ++depth)
        if (v->items.empty())
            break;
    EXPECT_EQ(depth, 512); // 512 levels are read; the 513th is empty and the rest is stepped over
}

TEST(JsonReader, TooDeepContainersAreReadEmptyAndReadingGoesOn) {
    // 512 is the deepest nesting read whole. The text has no spaces, so describe gives it back
    // unchanged.
    std::string kept = describe(Json::parse(nested(512, "1")));
    EXPECT_EQ(kept, nested(512, "1"));
    // The 513th level is stepped over, strings with brackets included; the rest of the text is read.
    Json v = Json::parse(nested(513, "\"]]\\\"[\"", ", 5"));
    // The skipped level holds the string "]]\"[". If its brackets were counted, or its escaped
    // quote ended it, the skipping would stop at the wrong bracket and the 5 would not land in the
    // outermost array.
    EXPECT_EQ(describe(v), nested(513, "", ",5"));
}

TEST(JsonReader, ReadKeepsItsPositionForLinesOfValues) {
    std::string text = "{\"t\":\"a\"}\n[1]  7";
    size_t pos = 0;
    Json first, second, third, past;
    Json::read(text, pos, first);
    // The first value is nine characters long. The position stops right behind it, leaving the
    // newline for the next call to step over.
    EXPECT_EQ(pos, 9u);
    Json::read(text, pos, second);
    Json::read(text, pos, third);
    EXPECT_EQ(describe(first) + describe(second) + describe(third), R"({"t":"a"}[1]7)");
    EXPECT_EQ(pos, text.size());
    Json::read(text, pos, past);
    EXPECT_EQ(past.kind, 0);

    // A value cut off by the end leaves the position at the end, never beyond it.
    for (std::string cut : {"[[", "{\"a\"", "tr", "\"x\\u12"}) {
        // "tr" shows the danger best: advancing by the full length of "true" would give 4 in a
        // text of 2, and a caller looping until pos equals the size would miss the end.
        pos = 0;
        Json v;
        Json::read(cut, pos, v);
        EXPECT_EQ(pos, cut.size()) << cut;
    }
}

TEST(JsonValue, AccessorsAnswerFallbacksAndSharedNulls) {
    Json v = Json::parse(R"({"mods": [{"name": "Okapi"}], "n": 3, "s": "7", "zero": 0, "empty": "", "no": false})");
    EXPECT_EQ(v["mods"][0]["name"].str("?"), "Okapi");
    // Index 3 is past the one-element array and yields a null, and looking up a key in that null
    // yields a null again, so a long chain ends in the fallback without checks in between.
    EXPECT_EQ(v["mods"][3]["name"].str("?"), "?");
    EXPECT_EQ(v["n"].num(5), 3);
    // The string "7" is not converted: num answers its fallback for a value of another kind, as
    // str does for the number below.
    EXPECT_EQ(v["s"].num(5), 5);
    EXPECT_EQ(v["n"].str("fb"), "fb");
    // Zero, the empty string and an array count as true, unlike zero and the empty string in
    // JavaScript; false and a missing member do not.
    EXPECT_TRUE(v["zero"].truthy());
    EXPECT_TRUE(v["empty"].truthy());
    EXPECT_TRUE(v["mods"].truthy());
    EXPECT_FALSE(v["no"].truthy());
    EXPECT_FALSE(v["missing"].truthy());

    const Json& missingKey = v["missing"];
    // v["n"] is a number, so a key lookup in it finds nothing and gives the same object as a
    // missing key does.
    EXPECT_EQ(&missingKey, &v["n"]["other"]); // one shared null for key lookups
    EXPECT_EQ(&v["mods"][3], &v[size_t{0}]);  // another for index lookups
    EXPECT_NE(&missingKey, &v["mods"][3]);
    EXPECT_EQ(missingKey.kind, 0);

    // A member that a repeated key turned into a number no longer answers as an object.
    Json changed = Json::parse(R"({"a":{"b":1},"a":2})");
    EXPECT_EQ(changed["a"]["b"].kind, 0);
}

TEST(JsonValue, MoveLeavesKindAndNumberButEmptiesContainers) {
    Json source = Json::parse(R"({"a":[1,2]})");
    Json taken(std::move(source));
    // A moved-from value still claims to be an object although its members are gone, so kind alone
    // does not tell whether a value still has its content.
    EXPECT_EQ(source.kind, 5);
    EXPECT_TRUE(source.members.empty());
    EXPECT_EQ(describe(taken), R"({"a":[1,2]})");

    Json text = Json::parse(R"("words")");
    Json target;
    target = std::move(text);
    EXPECT_EQ(text.kind, 3);
    EXPECT_TRUE(text.text.empty());
    EXPECT_EQ(target.str(""), "words");

    // Assigning a value its own child keeps the child.
    Json tree = Json::parse(R"([["inner"]])");
    // The source lives inside the target. The assignment has to take the child out before the old
    // items are destroyed, or it would move from a dead object.
    tree = std::move(tree.items[0]);
    EXPECT_EQ(describe(tree), R"(["inner"])");
}

} // namespace

} // namespace kx1
