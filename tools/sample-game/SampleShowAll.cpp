// What the show-all suite reaches for: the orca ball listed among the toys of the catalogue, so that the suite
// finds it as a show toy and puts it into its show tank for the orca's ball trick.

#include "SampleGameParts.h"

namespace kx1::sample {

void addShowAllContent(SampleGameBuilder& b) {
    b.addToArchive("items.kxd", "showtoys.cfg",
                   "; The show toys of the sample game\r\n[toys]\r\norcaball = scenery/toys/orcaball.ai\r\n");
}

} // namespace kx1::sample
