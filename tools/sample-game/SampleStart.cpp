// The maps of the sample scenarios: each scenario's zoo lies beside its ".scn" file under the same stem, with the
// picture that the scenario list shows of it.

#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "SamplePreviews.h"

namespace kx1 {

namespace sample {

void addScenarioMaps(SampleGameBuilder& b) {
    for (auto [stem, map] : {std::pair{"lakeside", smallMap(106)}, std::pair{"ridge", largeMap(106, 48)},
                             std::pair{"isle", smallMap(106)}}) {
        const std::string name = std::string("scenario/sample/") + stem;
        b.addToArchive("maps.kxd", name + ".zoo", testkit::zooFile(map));
        addMapPreview(b, "scenarios.kxd", name, map);
    }
}

} // namespace sample

} // namespace kx1
