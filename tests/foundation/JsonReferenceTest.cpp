// The reader against a well-known strict parser: on valid documents (keys unique) both give the same
// tree, node by node.

#include "foundation/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace kx1 {
namespace {

// Empty when equal, else the path of the first difference.
std::string differ(const Json& ours, const nlohmann::json& theirs, const std::string& path = "$") {
    // The reference's type picks the branch, so a wrong kind on our side is reported at this node,
    // before its children are compared.
    switch (theirs.type()) {
    case nlohmann::json::value_t::null:
        return ours.kind == 0 ? "" : path;
    case nlohmann::json::value_t::boolean:
        return ours.kind == 1 && ours.boolean == theirs.get<bool>() ? "" : path;
    // Json has one number kind, so the three reference number types are all compared as double.
    // The match is exact, with no tolerance: a last-digit rounding difference fails. The sign of
    // zero is not told apart, since -0.0 == 0.0.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return ours.kind == 2 && ours.number == theirs.get<double>() ? "" : path;
    case nlohmann::json::value_t::string:
        return ours.kind == 3 && ours.text == theirs.get<std::string>() ? "" : path;
    case nlohmann::json::value_t::array: {
        if (ours.kind != 4 || ours.items.size() != theirs.size())
            return path;
        for (size_t i = 0; i < theirs.size(); ++i)
            if (std::string d = differ(ours.items[i], theirs[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return "";
    }
    case nlohmann::json::value_t::object: {
        if (ours.kind != 5 || ours.members.size() != theirs.size())
            return path;
        // Both keep keys in byte order.
        auto mine = ours.members.begin();
        // The sizes are equal by now, so `mine` cannot run past its end. Pairing by position is
        // enough: a key missing on one side shows up as a differing key at some step.
        for (auto it = theirs.begin(); it != theirs.end(); ++it, ++mine) {
            if (mine->first != it.key())
                return path + "." + it.key();
            if (std::string d = differ(mine->second, it.value(), path + "." + it.key()); !d.empty())
                return d;
            // Compares addresses, not values: lookup by key has to reach the very member the
            // iterator stands on, not an equal one elsewhere.
            if (&ours[it.key()] != &mine->second)
                return path + "." + it.key() + " (lookup)";
        }
        return "";
    }
    default:
        return path + " (kind)";
    }
}

// A catalogue-like document of `count` entries.
std::string catalogue(int count) {
    std::string text = "{\"version\": 3, \"mods\": [";
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i);
        // Entry 13 gets the slug okapi-13, the rating 3.3e-1 (13 % 5, 13 % 10, 13 % 4) and the neg
        // value -13.5E+3.
        text += (i ? ",\n" : "\n") + std::string("{\"slug\": \"okapi-") + id + "\", \"id\": " + id +
                ", \"rating\": " + std::to_string(i % 5) + "." + std::to_string(i % 10) + "e-" + std::to_string(i % 4) +
                ", \"big\": " + std::to_string(9007199254740993ull + static_cast<unsigned>(i)) + ", \"neg\": -" + id +
                ".5E+3, \"about\": \"Caf\\u00e9 \\ud83e\\udd8a \\u2014 \\\"q\\\" \\\\ \\/ \\b\\f\\n\\r\\t\"" +
                ", \"tags\": [\"a\", \"b" + id + "\", [], {}], \"z\": null, \"on\": " + (i % 2 ? "true" : "false") +
                ", \"A\": {\"nested\": {\"deep\": [1, [2, [3]]]}}, \"\\u00e9\": 1}";
    }
    return text + "]}";
}

TEST(JsonReference, ValidDocumentsGiveTheSameTreeAsAStrictParser) {
    const std::string documents[] = {
        "null",
        "true",
        " false ",
        "0",
        "-0",
        "12345678901234567890",
        "-9223372036854775808",
        "1.5e300",
        "2.2250738585072014e-308",
        "4.9e-324",
        "0.1",
        "123.456e-7",
        "1E2",
        "\"\"",
        "\"\\u0000 nul and \\u007f\"",
        "\"\\ud800\\udc00 \\udbff\\udfff\"",
        "\"\\u00e9\\u0800\\uffff\"",
        "\"raw UTF-8: \xc3\xa9 \xf0\x9f\x90\x98\"",
        "[]",
        "{}",
        "[[[[[]]]]]",
        "[1, \"two\", [3], {\"four\": 4}, null, true, false]",
        "{\"b\": 1, \"a\": 2, \"\": 3, \"B\": 4, \"\\u00e9\": 5, \"ab\": 6, \"a\\u0000b\": 7}",
        " \t\r\n{ \"spaced\" \t:\r\n [ 1 ,\n2 ] } ",
        catalogue(3),
        catalogue(40),
    };
    for (const std::string& text : documents) {
        // The reference throws on malformed text, so an entry it rejects fails the test instead of
        // being compared.
        const nlohmann::json theirs = nlohmann::json::parse(text);
        EXPECT_EQ(differ(Json::parse(text), theirs), "") << text.substr(0, 200);
    }
}

// Objects large enough to find repeated keys through the index still read them as one member.
TEST(JsonReference, LargeObjectsKeepOneMemberPerKey) {
    std::string text = "{";
    // 7919 and 300 share no factor, so i * 7919 % 300 meets each key from k0 to k299 once, in
    // scattered order: k0, k119, k238, k57 and so on.
    for (int i = 0; i < 300; ++i)
        text += std::string("\"k") + std::to_string(i * 7919 % 300) + "\": [" + std::to_string(i) + "],";
    // The second round repeats the 300 keys in plain order. A repeated array is appended to the
    // first, so k119 ends as [[1],[-119]].
    for (int i = 0; i < 300; ++i)
        text += std::string("\"k") + std::to_string(i) + "\": [" + std::to_string(-i) + "],";
    // The last member leaves a comma before the brace, which the reader accepts.
    text += "}";
    Json v = Json::parse(text);
    ASSERT_EQ(v.members.size(), 300u);
    for (int i = 0; i < 300; ++i) {
        // Uses the first round's formula again, so the key found here is the one that was given
        // [i] first.
        const Json& items = v[std::string("k") + std::to_string(i * 7919 % 300)];
        ASSERT_EQ(items.items.size(), 2u);
        EXPECT_EQ(items[size_t{0}].num(0), i);
    }
    EXPECT_EQ(v["k5"][size_t{1}].num(0), -5);
}

} // namespace
} // namespace kx1
