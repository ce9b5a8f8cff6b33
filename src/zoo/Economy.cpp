/*
 * Turns the text of an economy file into numbers in an Economy record. Tables pair each key with
 * the field it sets, so one loop per number type handles most keys, while the arrival chances,
 * admission bands and message interval have steps of their own. A missing or blank key leaves its
 * field alone, which lets several files be read over one another into the same record, the later
 * one winning.
 */
#include "zoo/Economy.h"

#include "foundation/IniReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kx1 {

// clampAdmissionPrice reads this record; readEconomyText writes only to the record it is handed.
Economy economy;

// With the default range of 0 to 100, a price of 120 becomes 100 and -5 becomes 0. If the minimum
// exceeds the maximum, the minimum wins.
float clampAdmissionPrice(float price) {
    return std::max(economy.cMinAdultAdmissionPrice, std::min(price, economy.cMaxAdultAdmissionPrice));
}

int economyInt(const char* text) {
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    long long value = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE)
        return value < 0 ? INT_MIN : INT_MAX;
    // Holds values that fit 64 bits but not an int: 3000000000 becomes INT_MAX.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float economyFloat(const char* text) {
    double value = std::strtod(text, nullptr);
    // strtod also accepts "inf" and "nan" and returns infinity for a number like 1e999; all of
    // these become 0.
    if (!std::isfinite(value))
        return 0.0f;
    // The limit lies just under the largest float, so the narrowing stays defined: 1e39 becomes
    // 3e38.
    return static_cast<float>(std::clamp<double>(value, -3.0e38, 3.0e38));
}

namespace {

struct FloatKey {
    const char* key;
    float Economy::*field;
};
struct IntKey {
    const char* key;
    int Economy::*field;
};

// A field is read from the files only if it is listed here or in one of the steps of
// readEconomyText.
const FloatKey kFloatKeys[] = {
    {"cMinAdultAdmissionPrice", &Economy::cMinAdultAdmissionPrice},
    {"cMaxAdultAdmissionPrice", &Economy::cMaxAdultAdmissionPrice},
    {"cPricingFactor", &Economy::cPricingFactor},
    {"cDonationFactor", &Economy::cDonationFactor},
    {"cBuildingUseCostDefault", &Economy::cBuildingUseCostDefault},
    {"cBuildingUseCostMax", &Economy::cBuildingUseCostMax},
    {"cZooDooRecyclingAmount", &Economy::cZooDooRecyclingAmount},
    {"cAdmissionMultiple", &Economy::cAdmissionMultiple},
    {"cItemCheap", &Economy::cItemCheap},
    {"cItemExpensive", &Economy::cItemExpensive},
    {"cPctSick", &Economy::cPctSick},
    {"cPctProtestors", &Economy::cPctProtestors},
    {"cPctHungry", &Economy::cPctHungry},
    {"cPctThirsty", &Economy::cPctThirsty},
    {"cPctBathroom", &Economy::cPctBathroom},
    {"cPctSouvenir", &Economy::cPctSouvenir},
    {"cPctTired", &Economy::cPctTired},
    {"cPctTrash", &Economy::cPctTrash},
    {"cHighAvgGuestHappyThreshold", &Economy::cHighAvgGuestHappyThreshold},
    {"cLowAvgGuestHappyThreshold", &Economy::cLowAvgGuestHappyThreshold},
};

const IntKey kIntKeys[] = {
    {"cDonationsAvail", &Economy::cDonationsAvail},
    {"cDonationLow", &Economy::cDonationLow},
    {"cDonationHigh", &Economy::cDonationHigh},
    {"cDonationChance", &Economy::cDonationChance},
    {"cMembershipJoinHappiness", &Economy::cMembershipJoinHappiness},
    {"cMembershipJoinFactor", &Economy::cMembershipJoinFactor},
    {"cEndowmentGiftLow", &Economy::cEndowmentGiftLow},
    {"cEndowmentGiftHigh", &Economy::cEndowmentGiftHigh},
    {"cMembershipJoinChance", &Economy::cMembershipJoinChance},
    {"cSpeciesAvailable", &Economy::cSpeciesAvailable},
};

// The order must match the indices of cCreateGuestChance, from very low to very high.
const char* const kGuestChanceKeys[5] = {"cCreateGuestChanceVeryLow", "cCreateGuestChanceLow", "cCreateGuestChanceMed",
                                         "cCreateGuestChanceHigh", "cCreateGuestChanceVeryHigh"};

const char* const kSection = "characteristics";

std::string trimmed(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// The value of a key with its blanks cut; empty when the key is missing.
std::string value(const IniReader& ini, const char* section, const char* key) {
    return trimmed(ini.get(section, key, ""));
}

} // namespace

void readEconomyText(const IniReader& ini, Economy& out) {
    for (const FloatKey& k : kFloatKeys)
        if (std::string v = value(ini, kSection, k.key); !v.empty())
            out.*k.field = economyFloat(v.c_str());
    for (const IntKey& k : kIntKeys)
        if (std::string v = value(ini, kSection, k.key); !v.empty())
            out.*k.field = economyInt(v.c_str());
    for (int i = 0; i < 5; ++i)
        if (std::string v = value(ini, kSection, kGuestChanceKeys[i]); !v.empty())
            out.cCreateGuestChance[i] = economyInt(v.c_str());
    // The bands are replaced all together or not at all: a list of four or six entries leaves the
    // five present values as they are.
    std::vector<std::string> bands = ini.getList(kSection, "cAdultAdmission");
    if (bands.size() == 5)
        for (int i = 0; i < 5; ++i)
            out.cAdultAdmission[i] = economyFloat(trimmed(bands[size_t(i)]).c_str());
    // Zero, a negative number or text without a number keeps the present interval, unlike the
    // other keys, where a 0 is stored.
    if (std::string v = value(ini, "checks", "message"); !v.empty()) {
        float interval = economyFloat(v.c_str());
        if (interval > 0)
            out.adviceInterval = interval;
    }
}

} // namespace kx1
