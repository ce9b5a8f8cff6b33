// The one line of JSON that --import-mod prints, whatever its texts hold.

#include "foundation/Json.h"
#include "mods/ModImport.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

TEST(ImportModLine, EveryTextIsOneValidJsonString) {
    struct Case {
        std::string text, json;
    };
    for (const Case& c : {
             Case{"plain", "\"plain\""},
             Case{"say \"hi\" C:\\mods", "\"say \\\"hi\\\" C:\\\\mods\""},
             Case{"two\nlines\r\tand\b\f", "\"two\\nlines\\r\\tand\\b\\f\""},
             Case{std::string("nul\0bell\x07\x1f", 10), "\"nul\\u0000bell\\u0007\\u001f\""},
             Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x92", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x92\""},
             Case{"bad \xff\xc3 \xed\xa0\x80 \xc0\xaf", "\"bad \\ufffd\\ufffd \\ufffd\\ufffd\\ufffd \\ufffd\\ufffd\""},
         })
        EXPECT_EQ(jsonString(c.text), c.json) << c.text;

    ModImport r{false, "mods/a\"b", "A\\B", "line one\nline two"};
    std::string line = importModLine(r);
    // The message's own line break is escaped, so the newline at the end is the real one and a
    // reader can take the output line by line.
    EXPECT_EQ(line, "{\"ok\": false, \"folder\": \"mods/a\\\"b\", \"name\": \"A\\\\B\", \"message\": \"line "
                    "one\\nline two\"}\n");
    // No control character is left in the line but its end.
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }), 1);
    // Parsing the line back must return the original texts, which shows that the escapes undo
    // themselves.
    Json parsed = Json::parse(line);
    EXPECT_EQ(parsed["message"].str(""), "line one\nline two");
    EXPECT_EQ(parsed["folder"].str(""), "mods/a\"b");
    EXPECT_EQ(parsed["name"].str(""), "A\\B");
    EXPECT_TRUE(Json::parse(importModLine({true, "", "", ""}))["ok"].truthy());
}

} // namespace

} // namespace kx1
