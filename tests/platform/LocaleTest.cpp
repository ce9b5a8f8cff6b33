/*
 * Checks how POSIX locale names map to numeric Windows language ids and which environment variable
 * supplies the name. The second test sets or unsets LC_ALL, LC_MESSAGES and LANG itself, so the
 * machine's own locale does not matter.
 */
#include "platform/Locale.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Encoding and modifier are ignored. An unknown region falls back to its language, so fr_XX gives
// 1036 like fr; an unknown language gives 1033.
TEST(Locale, LanguageIdsOfLocaleNames) {
    struct Case {
        const char* locale;
        uint32_t lcid;
    } cases[] = {
        {"en_US.UTF-8", 1033}, {"de_DE.UTF-8", 1031},
        {"de_AT", 3079},       {"en_GB.ISO-8859-1", 2057},
        {"pt_BR@euro", 1046},  {"pt_PT.utf8", 2070},
        {"fr_XX", 1036},       {"fr", 1036},
        {"sv_fi", 2077},       {"C", 1033},
        {"POSIX", 1033},       {"C.UTF-8", 1033},
        {"xx_YY", 1033},       {"", 1033},
        {"es_ES.UTF-8", 3082}, {"zh_TW", 1028},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::lcidForLocale(c.locale), c.lcid) << c.locale;
}

TEST(Locale, FirstSetVariableDecides) {
    testkit::ScopedEnv all("LC_ALL", "");
    testkit::ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
    testkit::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(platform::userDefaultLcid(), 1036u); // an empty LC_ALL counts as unset
    {
        testkit::ScopedEnv set("LC_ALL", "it_IT");
        EXPECT_EQ(platform::userDefaultLcid(), 1040u);
    }
    // Unsetting the variables one by one exposes the next in line, ending at the default 1033.
    testkit::ScopedEnv noMessages("LC_MESSAGES", std::nullopt);
    EXPECT_EQ(platform::userDefaultLcid(), 1031u);
    testkit::ScopedEnv noLang("LANG", std::nullopt);
    EXPECT_EQ(platform::userDefaultLcid(), 1033u);
}

} // namespace

} // namespace kx1
