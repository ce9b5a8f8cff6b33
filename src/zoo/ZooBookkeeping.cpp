/*
 * Empties the money counters and message queues of guests, staff, animals and fences, booking the
 * amounts in the ledger and handing the texts to the hooks. Income passes through one helper that
 * filters the amount, books it and then runs the booked hook; texts pass through another that
 * tolerates an unset hook. The sequence of steps fixes the order in which bookings and messages
 * arrive. A null system simply skips its step.
 */
#include "zoo/ZooBookkeeping.h"

#include "animals/Animals.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "zoo/ZooSim.h"

#include <cmath>
#include <utility>

namespace kx1 {

namespace {

// Ledger categories as the shell books them.
constexpr int kGuestCount = 0;
constexpr int kAdmissions = 1;
constexpr int kDonations = 2;
constexpr int kPurchases = 3;
constexpr int kShows = 4;
constexpr int kCompost = 5;
constexpr int kTreatment = 8;

// Reads an amount and leaves 0 behind.
double take(double& amount) {
    return std::exchange(amount, 0.0);
}

// Refuses NaN and infinity as well as zero and negative amounts; one NaN added to the cash would
// turn each later balance into NaN.
bool positive(double amount) {
    return std::isfinite(amount) && amount > 0;
}

} // namespace

void bookFrame(const BookkeepingZoo& zoo, const BookkeepingHooks& hooks) {
    auto post = [&](const std::string& text, int kind, int targetKind, int target) {
        if (hooks.post)
            hooks.post(text, kind, targetKind, target);
    };
    auto earn = [&](int category, double amount) {
        // The callers have already emptied the source by now, so without books the amount is
        // dropped, not kept for the next frame.
        if (!positive(amount) || !zoo.books)
            return;
        zoo.books->earn(category, amount);
        if (hooks.booked)
            hooks.booked();
    };

    double admissions = 0;
    int admitted = 0;
    if (zoo.guests) {
        admissions = take(zoo.guests->admissionTotal);
        admitted = std::exchange(zoo.guests->admissionCount, 0);
        earn(kDonations, take(zoo.guests->donations));
    }
    if (hooks.takeShowTickets)
        earn(kShows, hooks.takeShowTickets());
    if (hooks.takeShowNews)
        for (const ZooNews& news : hooks.takeShowNews())
            post(news.text, news.kind, news.target >= 0 ? 1 : 0, news.target);
    if (zoo.guests)
        earn(kPurchases, take(zoo.guests->spent));
    if (admitted > 0) {
        earn(kAdmissions, admissions);
        // A head count, not money: it lands in slot 0, which the month's total leaves out.
        if (zoo.books)
            zoo.books->tally(kGuestCount, admitted);
    }

    // The guests' thoughts worth telling: "the zoo is full" and "too expensive" are warnings.
    if (zoo.guests)
        for (int32_t id : std::exchange(zoo.guests->messages, {}))
            post(zoo.resources ? zoo.resources->getString(static_cast<uint32_t>(id)) : std::string(),
                 id == 10021 || id == 10017 ? 1 : 0, 0, -1);
    // News about one guest, such as a drowning, points at that guest.
    if (zoo.guests)
        for (const Guests::Event& e : std::exchange(zoo.guests->events, {}))
            post(e.text, e.kind, 2, e.guest);

    // The queue is swapped for an empty one before the loop, so a message added while a hook runs
    // waits for the next call instead of disturbing the iteration.
    if (zoo.animals)
        for (const Animals::Message& m : std::exchange(zoo.animals->messages, {}))
            post(m.text, m.kind, m.animal >= 0 ? 1 : 0, m.animal);
    if (zoo.staff)
        for (const Staff::Message& m : std::exchange(zoo.staff->messages, {}))
            post(m.text, m.kind, m.subject >= 0 ? 3 : 0, m.subject);
    // The exhibits the player closed off are announced by name.
    if (zoo.fences)
        for (int32_t id : std::exchange(zoo.fences->newExhibitIds, {}))
            if (const Fences::Exhibit* e = zoo.fences->exhibit(id)) {
                std::string text = zoo.resources ? zoo.resources->getString(10549) : std::string();
                // Only the first "%s" gives way to the name; a text without one is posted
                // unchanged.
                if (size_t at = text.find("%s"); at != std::string::npos)
                    text.replace(at, 2, e->name);
                post(text, 0, 0, -1);
            }

    if (zoo.staff) {
        earn(kCompost, take(zoo.staff->compostIncome));
        // Kept as a positive amount, since spend does the subtracting.
        const double treatment = take(zoo.staff->keeperSpending);
        if (positive(treatment) && zoo.books) {
            zoo.books->spend(kTreatment, treatment);
            if (hooks.booked)
                hooks.booked();
        }
    }
    // An escape is told in an alert box.
    if (zoo.animals)
        for (const std::string& text : std::exchange(zoo.animals->events, {}))
            if (hooks.alert)
                hooks.alert(text);
}

} // namespace kx1
