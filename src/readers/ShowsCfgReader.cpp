/*
 * Walks the sections of shows.cfg, traces each value for the Lab and answers a summary of the
 * counts. A static initialiser at the end registers the function under the file's name, so no
 * other code here has to call it.
 */
#include "readers/ShowsCfgReader.h"

#include "foundation/ConfigReader.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"

#include <memory>

namespace kx1 {

std::string readShowsCfg(ResourceManager* resources) {
    LabTrace::Scope scope(__FILE__, __LINE__, "readShowsCfg", "", "Reads shows.cfg");
    // The reader is owned here and freed on return. Null resources give a null reader, so the test
    // below returns before it would use resources.
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader("shows.cfg") : nullptr);
    // The manager answers an empty reader for a name nothing supplies: a missing file is told apart here.
    if (!ini || (ini->getSections().empty() && !resources->exists("shows.cfg"))) {
        LabTrace::step(__FILE__, __LINE__, "readShowsCfg", "", "It isn't there", {{"file", std::string("shows.cfg")}});
        return "not there";
    }
    int sections = 0, values = 0;
    for (const auto& [name, keys] : ini->getSections()) {
        ++sections;
        for (const auto& [key, value] : ini->getSection(name)) {
            ++values;
            LabTrace::step(__FILE__, __LINE__, "readShowsCfg", "", "A value",
                           {{"section", name}, {"key", key}, {"value", value}});
        }
    }
    // A file that exists but has no sections gives "0 sections, 0 values", not "not there".
    return std::to_string(sections) + " sections, " + std::to_string(values) + " values";
}

// The comma expression makes the registering call while statics are initialised, then yields 0 as
// the value.
[[maybe_unused]] static const int registration =
    (registerConfigReader(&registration, "shows.cfg", "ShowsCfg", readShowsCfg), 0);

} // namespace kx1
