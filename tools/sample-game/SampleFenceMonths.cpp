// The unlock levels at which the tank walls and the water filter reach the fence buy list of a timed freeform
// game: the deep home-tank wall from the start (January), the glass tank wall from level 2, the deep sea wall
// from level 3, and at level 6 (June) the water filter and the glass tank wall with black bars. The filter is no
// fence file, so it heads the list once it is offered; the tank walls follow it by price.

#include "SampleGameParts.h"

#include <initializer_list>
#include <string>

namespace kx1::sample {

namespace {

const int kGlassTankWallNameId = 5206;
const int kDeepSeaTankWallNameId = 5731;
const int kBarredTankWallNameId = 5732;
const int kWaterFilterNameId = 5703;

std::string month(const std::string& goal, int level, std::initializer_list<int> ids) {
    std::string text = "[" + goal + "]\r\nvalue = " + std::to_string(level) + "\r\ntarga = " + goal + "Ids\r\n\r\n[" +
                       goal + "Ids]\r\n";
    for (int id : ids)
        text += "id = " + std::to_string(id) + "\r\n";
    return text + "\r\n";
}

} // namespace

void addFenceMonths(SampleGameBuilder& b) {
    const std::string text = "; When the tank walls and the filter can be bought\r\n[goals]\r\ngoal = start\r\n"
                             "goal = second\r\ngoal = third\r\ngoal = june\r\n\r\n" +
                             month("start", 0, {kHomeTankWallNameId}) + month("second", 2, {kGlassTankWallNameId}) +
                             month("third", 3, {kDeepSeaTankWallNameId}) +
                             month("june", 6, {kWaterFilterNameId, kBarredTankWallNameId});
    b.addToArchive("items.kxd", "freeform/unlockfences.scn", text);
}

} // namespace kx1::sample
