// The scenario checks' script triggers: a freeform children's map whose start finishes every research program.
// Part of the scenario-check set's archive, laid into a copy of the game only by a check run.

#include "SampleGameParts.h"

#include <string>

namespace kx1 {

namespace sample {

// The children's map: its start triggers finish the whole research tree, so a young player has every item.
const char kKidsMap[] = "[desc]\r\n"
                        "name=16125\r\n"
                        "[start]\r\n"
                        "triggers=allresearch\r\n"
                        "[allresearch]\r\n"
                        "trulea=10\r\n"
                        "targa=1\r\n";

void addScenarioCheckTriggers(SampleGameBuilder& b, const std::string& archive) {
    b.addToArchive(archive, "freeform/med_kids.scn", kKidsMap);
}

} // namespace sample

} // namespace kx1
