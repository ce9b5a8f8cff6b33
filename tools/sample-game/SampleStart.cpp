// The maps of the sample scenarios: each scenario's zoo lies beside its ".scn" file under the same stem.

#include "SampleGameParts.h"
#include "SampleMaps.h"

namespace kx1 {

namespace sample {

void addScenarioMaps(SampleGameBuilder& b) {
    for (const char* stem : {"lakeside", "isle"})
        b.addToArchive("maps.kxd", std::string("scenario/sample/") + stem + ".zoo", testkit::zooFile(smallMap(106)));
    b.addToArchive("maps.kxd", "scenario/sample/ridge.zoo", testkit::zooFile(largeMap(106, 48)));
}

} // namespace sample

} // namespace kx1
