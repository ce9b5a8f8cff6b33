/*
 * Maps a POSIX locale name to a Windows language id through a fixed table. userDefaultLcid picks
 * the environment variable, and lcidForLocale normalises its value and looks it up, first as
 * language and territory, then as the language alone. Both fall back to 1033, so callers get a
 * usable id for any input.
 */
#include "platform/Locale.h"

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace platform {

namespace {

struct LocaleId {
    const char* name; // language, or language "_" territory
    uint32_t lcid;
};

// Pairs first; a language alone gives the id Windows uses for that language's main country.
const LocaleId kLocales[] = {
    {"ar_SA", 1025}, {"bg_BG", 1026},  {"ca_ES", 1027},  {"zh_TW", 1028}, {"cs_CZ", 1029},  {"da_DK", 1030},
    {"de_DE", 1031}, {"el_GR", 1032},  {"en_US", 1033},  {"es_ES", 3082}, {"fi_FI", 1035},  {"fr_FR", 1036},
    {"he_IL", 1037}, {"hu_HU", 1038},  {"is_IS", 1039},  {"it_IT", 1040}, {"ja_JP", 1041},  {"ko_KR", 1042},
    {"nl_NL", 1043}, {"nb_NO", 1044},  {"no_NO", 1044},  {"pl_PL", 1045}, {"pt_BR", 1046},  {"ro_RO", 1048},
    {"ru_RU", 1049}, {"hr_HR", 1050},  {"sk_SK", 1051},  {"sq_AL", 1052}, {"sv_SE", 1053},  {"th_TH", 1054},
    {"tr_TR", 1055}, {"id_ID", 1057},  {"uk_UA", 1058},  {"be_BY", 1059}, {"sl_SI", 1060},  {"et_EE", 1061},
    {"lv_LV", 1062}, {"lt_LT", 1063},  {"vi_VN", 1066},  {"zh_CN", 2052}, {"de_CH", 2055},  {"en_GB", 2057},
    {"es_MX", 2058}, {"fr_BE", 2060},  {"it_CH", 2064},  {"nl_BE", 2067}, {"nn_NO", 2068},  {"pt_PT", 2070},
    {"sv_FI", 2077}, {"zh_HK", 3076},  {"de_AT", 3079},  {"en_AU", 3081}, {"fr_CA", 3084},  {"zh_SG", 4100},
    {"de_LU", 4103}, {"en_CA", 4105},  {"fr_CH", 4108},  {"en_NZ", 5129}, {"fr_LU", 5132},  {"en_IE", 6153},
    {"en_ZA", 7177}, {"es_AR", 11274}, {"es_CL", 13322}, {"es_CO", 9226}, {"en_IN", 16393}, {"ar", 1025},
    {"bg", 1026},    {"ca", 1027},     {"zh", 2052},     {"cs", 1029},    {"da", 1030},     {"de", 1031},
    {"el", 1032},    {"en", 1033},     {"es", 3082},     {"fi", 1035},    {"fr", 1036},     {"he", 1037},
    {"hu", 1038},    {"is", 1039},     {"it", 1040},     {"ja", 1041},    {"ko", 1042},     {"nl", 1043},
    {"nb", 1044},    {"no", 1044},     {"nn", 2068},     {"pl", 1045},    {"pt", 1046},     {"ro", 1048},
    {"ru", 1049},    {"hr", 1050},     {"sk", 1051},     {"sq", 1052},    {"sv", 1053},     {"th", 1054},
    {"tr", 1055},    {"id", 1057},     {"uk", 1058},     {"be", 1059},    {"sl", 1060},     {"et", 1061},
    {"lv", 1062},    {"lt", 1063},     {"vi", 1066},
};

// Case matters here, so the caller normalises first. No table entry has the id 0, which leaves it
// free to mean "not found".
uint32_t find(const std::string& name) {
    for (const LocaleId& l : kLocales)
        if (name == l.name)
            return l.lcid;
    return 0;
}

} // namespace

uint32_t lcidForLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]; "C" and "POSIX" name no language and fall through.
    size_t end = locale.find_first_of(".@");
    // When there is no suffix, end is npos and the whole name is kept.
    std::string base = locale.substr(0, end);
    size_t bar = base.find('_');
    std::string language = base.substr(0, bar);
    // Only ASCII letters are changed, by hand, so the result does not depend on the process's own
    // locale.
    for (char& c : language)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (bar != std::string::npos) {
        std::string territory = base.substr(bar + 1);
        for (char& c : territory)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // "DE_at.UTF-8" becomes "de_AT" and gives 3079; "de_XX" is not in the table and falls
        // through to "de", 1031.
        if (uint32_t id = find(language + "_" + territory))
            return id;
    }
    if (uint32_t id = find(language))
        return id;
    return 1033;
}

uint32_t userDefaultLcid() {
    // The first variable with a value decides, even if its locale is unknown: LC_ALL=C with
    // LANG=de_DE gives 1033, not 1031.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return lcidForLocale(value);
    }
    return 1033;
}

} // namespace platform

} // namespace kx1
