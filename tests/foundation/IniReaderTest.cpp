/*
 * Pins down how the INI reader turns text into sections, keys and values, and how it converts
 * those values. The table-driven cases each parse one text and look up one key; the tests after
 * them cover section listing, integers, lists, files and lower-casing. Nearly all build the reader
 * from memory through parse(), and FilesAndSet goes through the path constructor instead.
 */
#include "foundation/IniReader.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kx1 {

namespace {

// Callers pass temporaries and go on using the reader afterwards, so the reader must hold its own
// copy of the text it needs.
IniReader parse(const std::string& text) {
    return IniReader(text.data(), text.size());
}

struct ParseCase {
    const char* what;
    std::string text;
    std::string section;
    std::string key;
    std::string expected; // "<default>" when the lookup must miss
};

class IniParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, Lookup) {
    const ParseCase& c = GetParam();
    // The default is a text that no case stores, which keeps a miss apart from a key stored with
    // an empty value.
    EXPECT_EQ(parse(c.text).get(c.section, c.key, "<default>"), c.expected) << c.what;
}

// Names are folded to lower case, so "A = 1" and "a=2" are one key and its values join with ';' to
// "1;2". A key counts only under a named header: "[]" ends section s, and a BOM keeps "[s]" from
// being seen as a header, so k is lost in both.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniParse,
    ::testing::Values(ParseCase{"repeated key appends", "[Sec]\nA = 1\na=2\n", "sec", "a", "1;2"},
                      ParseCase{"empty value is stored", "[s]\nkey=\n", "s", "key", ""},
                      ParseCase{"value of blanks kept", "[s]\nkey=   \n", "s", "key", "   "},
                      ParseCase{"lines above first header ignored", "k=1\n[s]\nj=2\n", "s", "k", "<default>"},
                      ParseCase{"empty header drops keys", "[s]\n[]\nk=1\n", "s", "k", "<default>"},
                      ParseCase{"text after ] ignored", "[Sec] trailing\nk=v\n", "sec", "k", "v"},
                      ParseCase{"blanks inside header kept", "[ Sec ]\nk=v\n", " sec ", "k", "v"},
                      ParseCase{"CR LF ends", "[s]\r\nk=v\r\n", "s", "k", "v"},
                      ParseCase{"stray CR inside line", "[s]\nk=v\ral\n", "s", "k", "val"},
                      ParseCase{"last line without LF", "[s]\nk=v", "s", "k", "v"},
                      ParseCase{"comments", "[s]\n;k=1\n  #k=2\nk=3\n", "s", "k", "3"},
                      ParseCase{"no inline comments", "[s]\nspeed = 5 ; fast\n", "s", "speed", "5 ; fast"},
                      ParseCase{"unclosed header keeps section", "[s]\n[t\nk=v\n", "s", "k", "v"},
                      ParseCase{"quotes are part of value", "[s]\nk=\"a b\"\n", "s", "k", "\"a b\""},
                      ParseCase{"key lookup ignores case", "[S]\nKey=v\n", "s", "KEY", "v"},
                      ParseCase{"BOM is not recognised", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "<default>"},
                      ParseCase{"key with blanks before =", "[s]\nmy key  =x\n", "s", "my key", "x"},
                      ParseCase{"tab-led line", "[s]\n\tk=v\n", "s", "k", "v"}),
    testkit::CaseName());

TEST(IniReader, SectionsOnlyWithKeysAndExactNames) {
    IniReader r = parse("[b]\nk=1\n[a]\n; only a comment\n[c]\nx=1\n");
    auto sections = r.getSections();
    // Section a holds only a comment and is left out. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, "b");
    EXPECT_EQ(sections[1].first, "c");
    EXPECT_TRUE(r.getSection("Sec").empty());
    // Section names are stored in lower case, but getSection() does not fold its argument, so
    // callers must pass "sec".
    EXPECT_EQ(parse("[Sec]\nk=1\n").getSection("sec").size(), 1u);
    EXPECT_TRUE(parse("[Sec]\nk=1\n").getSection("Sec").empty());
}

TEST(IniReader, IntegersAndTheirErrors) {
    IniReader r = parse("[s]\nn= -12abc\nempty=\nword=x\nbig=99999999999\n");
    int def = 7;
    // The leading number is taken and the rest dropped: " -12abc" gives -12. An empty value counts
    // as missing and gives the default.
    EXPECT_EQ(r.getInt("s", "n", def), -12);
    EXPECT_EQ(r.getInt("s", "empty", def), 7);
    EXPECT_EQ(r.getInt("s", "missing", def), 7);
    EXPECT_THROW(r.getInt("s", "word", def), std::invalid_argument);
    EXPECT_THROW(r.getInt("s", "big", def), std::out_of_range);
    EXPECT_EQ(r.getIntOr("s", "word", 5), 5);
    EXPECT_EQ(r.getIntOr("s", "big", 5), 5);
    EXPECT_EQ(r.getUnsigned("s", "missing", 3u), 3u);
}

TEST(IniReader, TheFormsForOutsideDataGiveTheDefaultForAnyValueThatIsNotANumber) {
    IniReader r = parse("[s]\nn=12x\nword=abc\nbig=99999999999999999999999\nsign=-\nlist=1;x;3\nok=4;;5\n");
    EXPECT_EQ(r.getUnsignedOr("s", "n", 3u), 12u);
    for (const char* key : {"word", "big", "sign"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(r.getIntOr("s", key, 5), 5);
        EXPECT_EQ(r.getUnsignedOr("s", key, 3u), 3u);
        // Both std::invalid_argument and std::out_of_range derive from std::logic_error, so one
        // check covers all three keys.
        EXPECT_THROW(r.getUnsigned("s", key, 3u), std::logic_error);
    }
    // One bad element voids the whole list: "1;x;3" gives nothing, not 1 and 3. Empty elements are
    // merely skipped.
    EXPECT_TRUE(r.getIntListOr("s", "list").empty());
    EXPECT_EQ(r.getIntListOr("s", "ok"), (std::vector<int>{4, 5}));
}

TEST(IniReader, Lists) {
    // Empty parts are kept at the start and in the middle, but a trailing ';' adds none.
    EXPECT_EQ(splitIniList("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitIniList("a;"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(splitIniList(";a"), (std::vector<std::string>{"", "a"}));
    IniReader r = parse("[s]\nok=1;;2\nbad=1;;x\nsingle=3\n");
    EXPECT_EQ(r.getIntList("s", "ok"), (std::vector<int>{1, 2}));
    EXPECT_THROW(r.getIntList("s", "bad"), std::invalid_argument);
    EXPECT_TRUE(r.isList("s", "ok"));
    EXPECT_FALSE(r.isList("s", "single"));
    EXPECT_TRUE(r.getList("s", "missing").empty());
}

TEST(IniReader, FilesAndSet) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "a.ini", "[S]\r\nk=v\r\n");
    IniReader r((dir / "a.ini").string());
    EXPECT_EQ(r.get("s", "k", ""), "v");
    // A missing file gives an empty reader, the same as an empty file, and does not throw.
    EXPECT_TRUE(IniReader((dir / "missing.ini").string()).getSections().empty());
    testkit::writeFile(dir / "empty.ini", "");
    EXPECT_TRUE(IniReader((dir / "empty.ini").string()).getSections().empty());
    // set() folds both names and replaces the value, whereas a repeated key in parsed text
    // appends.
    r.set("S", "K", "w;x");
    EXPECT_EQ(r.get("s", "k", ""), "w;x");
}

TEST(IniReader, LowerCaseHelpersChangeOnlyAsciiLetters) {
    // The byte C4 must pass through unchanged, since folding by a single-byte locale could alter
    // it and break the text's encoding.
    EXPECT_EQ(asciiLower("AbC-\xC4Z"), "abc-\xC4z");
    EXPECT_EQ(lower("AbC-\xC4Z"), "abc-\xC4z");
}

} // namespace

} // namespace kx1
