#pragma once
// Once a frame the shell moves what the zoo systems produced into the books and onto the game screen: the
// guests' admissions, donations and purchases, show tickets, compost sales and keepers' treatment costs
// become income and expenses; the news of guests, animals, staff and shows become messages. Each amount is
// taken from its owner (read and set to 0), so nothing is booked twice.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class Animals;
class ResourceManager;
class ZooSim;
class Fences;
class Guests;
class Staff;

// One piece of news for the message line.
struct ZooNews {
    std::string text;
    int kind = 0;
    int target = -1;
};

struct BookkeepingHooks {
    // The message line: text, kind, target kind (1 animal, 2 guest, 3 staff, 0 none) and target id.
    std::function<void(const std::string& text, int kind, int targetKind, int target)> post;
    // Follows every booking, so the cash text never lags a frame.
    std::function<void()> booked;
    // The shows' ticket income and news since the last call; unset, there are none.
    std::function<double()> takeShowTickets;
    std::function<std::vector<ZooNews>()> takeShowNews;
    // An alert box of the game screen.
    std::function<void(const std::string& text)> alert;
};

struct BookkeepingZoo {
    Guests* guests = nullptr;
    Animals* animals = nullptr;
    Staff* staff = nullptr;
    Fences* fences = nullptr;
    ResourceManager* resources = nullptr;
    ZooSim* books = nullptr;
};

// The money and the news of one frame.
void bookFrame(const BookkeepingZoo& zoo, const BookkeepingHooks& hooks);

} // namespace kx1
