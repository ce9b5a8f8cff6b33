// The knowledge base as the repository's two files give it.

#include "lab/KnowledgeBase.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Writes a small knowledge.json and engine_refs.csv into a folder "re", loads them and checks what
// each odd entry turns into. Lookups by address, or by struct and field, work on the loaded lists,
// where two functions may share one address. The second load uses the same object, so entries of
// the first would show if they stayed.
TEST(KnowledgeBase, ReadsFunctionsStructsNumbersAndCitations) {
    testkit::TempDir root;
    std::filesystem::create_directories(root / "re");
    testkit::writeFile(root / "re" / "knowledge.json", R"({
      "functions": {
        "0xabc": {"name": "tick", "class": "Animal", "provisional": true, "engine": ["a", 3]},
        "abc": {"name": "other"},
        "4a6acc": {"name": "plain", "provisional": 0}
      },
      "structs": {"Animal": {"summary": "s", "fields": {"0x10": {"name": "hunger"}, "4": {"name": "id"}}}},
      "constants": {"12abc": {"meaning": "twelve"}, "x5": {"meaning": "zero"}, "-3": {"meaning": "minus"}}
    })");
    testkit::writeFile(root / "re" / "engine_refs.csv", "address,location,text\n"
                                                        "abc,src/a.cpp:10,\"a, b, c\"\n"
                                                        "abc,src/b.cpp:2,\"\n"
                                                        "4a6acc,src/c.cpp:3,\"cut\n"
                                                        "nocomma\n"
                                                        "abc,\n"
                                                        "abc,only one\n");
    KnowledgeBase kb;
    kb.load(root.path());
    ASSERT_EQ(kb.functions.size(), 3u);
    EXPECT_EQ(kb.functions[0].address, 0xabcu); // "0xabc" sorts before "abc"
    EXPECT_EQ(kb.functions[2].address, 0xabcu);
    // Two entries share this address, and the first in key order gives the name: class, name, and
    // a star for provisional.
    EXPECT_EQ(kb.displayName(0xabc, "?"), "Animal::tick*");
    EXPECT_EQ(kb.displayName(0x4a6acc, "?"), "plain*"); // any value but false counts as provisional
    EXPECT_EQ(kb.displayName(0x123, "fallback"), "fallback");
    EXPECT_EQ(kb.functions[0].engine, (std::vector<std::string>{"a", ""}));

    ASSERT_EQ(kb.structs.size(), 1u);
    EXPECT_EQ(kb.fieldOffset("Animal", "hunger"), 0x10);
    EXPECT_EQ(kb.fieldOffset("Animal", "id"), 4);
    EXPECT_EQ(kb.fieldOffset("Animal", "nothing"), -1);
    EXPECT_EQ(kb.fieldOffset("Guest", "id"), -1);
    // Fields go by offset, 4 before 0x10, though as text the key "0x10" would come first.
    EXPECT_EQ(kb.structs[0].fields[0].name, "id");

    // Only the leading decimal part of a key counts, so "12abc" gives 12 and "x5" gives 0. The
    // order is by value.
    ASSERT_EQ(kb.numbers.size(), 3u);
    EXPECT_EQ(kb.numbers[0].value, -3);
    EXPECT_EQ(kb.numbers[1].value, 0);
    EXPECT_EQ(kb.numbers[2].value, 12);

    // The header is no citation and the last three rows lack a second comma, which leaves three.
    ASSERT_EQ(kb.citations.size(), 3u);
    auto [from, to] = kb.citations.equal_range(0xabc);
    ASSERT_EQ(std::distance(from, to), 2);
    EXPECT_EQ(from->second.location, "src/a.cpp:10");
    EXPECT_EQ(from->second.text, "a, b, c");
    EXPECT_EQ(std::next(from)->second.text, "\""); // one quote alone stays
    // A leading quote costs the text its first and its last character, whatever the last one is.
    EXPECT_EQ(kb.citations.find(0x4a6acc)->second.text, "cu");

    // A reload replaces everything, also when the files are gone.
    std::filesystem::remove_all(root / "re");
    kb.load(root.path());
    EXPECT_TRUE(kb.functions.empty());
    EXPECT_TRUE(kb.citations.empty());
}

} // namespace

} // namespace kx1
