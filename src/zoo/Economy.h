#pragma once
// The tunable numbers of the zoo's money model: admission range and bands, guest arrival chances, item
// price bands, building use costs, membership and gift rules, foundation gifts, the thresholds of the guest
// advice and the period of the simulation step's periodic checks. One program-wide record, rebuilt from the
// built-in defaults, "economy.cfg" and the scenario's own economy file by `ZooSim::loadEconomy`; every other
// part only reads it.

#include "foundation/IniReader.h"

#include <string>

namespace kx1 {

struct Economy {
    float cMinAdultAdmissionPrice = 0.0f;
    float cMaxAdultAdmissionPrice = 100.0f;
    float cPricingFactor = 1.0f;
    float cDonationFactor = 2.7777799e-13f;
    float cBuildingUseCostDefault = 29.0f;
    float cBuildingUseCostMax = 100.0f;
    float cZooDooRecyclingAmount = 50.0f;
    float cAdmissionMultiple = 1.0f;
    float cItemCheap = 0.8f;
    float cItemExpensive = 1.2f;
    // Admission bands, highest first.
    float cAdultAdmission[5] = {50, 20, 10, 5, 0};
    // Arrival chances in percent: very low, low, medium, high, very high.
    int cCreateGuestChance[5] = {1, 1, 1, 1, 1};
    // Milliseconds between the periodic guest-advice and low-cash messages ([checks] "message").
    float adviceInterval = 10000.0f;
    float cPctSick = 0.3f;
    float cPctProtestors = 0.3f;
    float cPctHungry = 0.2f;
    float cPctThirsty = 0.2f;
    float cPctBathroom = 0.3f;
    float cPctSouvenir = 0.7f;
    float cPctTired = 0.3f;
    float cPctTrash = 0.4f;
    float cHighAvgGuestHappyThreshold = 80.0f;
    float cLowAvgGuestHappyThreshold = -20.0f;
    int cDonationsAvail = 3;
    int cDonationLow = 10000;
    int cDonationHigh = 20000;
    int cDonationChance = 0;
    int cMembershipJoinHappiness = 80;
    int cMembershipJoinFactor = 0;
    int cEndowmentGiftLow = 10000;
    int cEndowmentGiftHigh = 20000;
    int cMembershipJoinChance = 50;
    int cSpeciesAvailable = 44;
};

extern Economy economy;

// The price held to the economy's admission range: the larger of the minimum and the smaller of the price
// and the maximum.
float clampAdmissionPrice(float price);

// How the economy files write their numbers: an integer is the leading digits (with a sign) and 0 without
// any; a float the leading decimal number, 0 without one.
int economyInt(const char* text);
float economyFloat(const char* text);

// Replaces the fields whose keys the economy file sets (see `readEconomy`).
void readEconomyText(const IniReader& ini, Economy& into);

} // namespace kx1
