// A guest rules file of any bytes: the types, rules, sounds and behaviour sets are read without a crash, and
// every kept set expands into plays for each type.

#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static Config config{"fuzz-missing.ini"};
    ResourceManager resources{&config};
    resources.setTextHook("guests/guests.ai", [text](ResourceManager*) { return text; });
    resources.setTextHook("scenery/fuzz/hut.ai", [text](ResourceManager*) { return text; });
    Guests guests;
    guests.load(&resources);
    if (!guests.types.empty() && guests.types.size() != 4)
        std::abort();
    Guests::Guest guest;
    for (size_t t = 0; t < guests.types.size(); ++t) {
        guest.type = int32_t(t);
        for (const auto& [name, entries] : guests.behaviorSets) {
            const std::string set = name.substr(name.rfind('\\') + 1);
            // A type's own set of that name stands before the shared one.
            const auto own = guests.behaviorSets.find(guests.types[t].name + "\\behaviorset\\" + set);
            const auto shared = guests.behaviorSets.find("behaviorset\\" + set);
            const auto chosen = own != guests.behaviorSets.end() ? own : shared;
            const size_t most = chosen != guests.behaviorSets.end() ? chosen->second.size() : entries.size();
            const std::vector<Guests::Move> moves = guests.behaviorSet(guest, set);
            if (moves.size() > most)
                std::abort();
        }
    }
    const Guests::BuildingInfo& hut = guests.buildingInfo("scenery/fuzz/hut.ai");
    if (hut.footprintX < 1 || hut.footprintY < 1)
        std::abort();
    guests.buildingSet(guest, hut, "food", 0);
    return 0;
}
