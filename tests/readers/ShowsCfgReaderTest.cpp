/*
 * Checks the summary and the trace steps that readShowsCfg gives for a missing, an empty and a
 * filled shows.cfg, and that the reader is registered. Each case gets its own temporary game
 * folder with a zoo.ini and one archive, from which the resources are loaded. Listener then
 * gathers the steps through LabTrace's global switch and hook, so two listeners must not live at
 * once.
 */
#include "readers/ShowsCfgReader.h"

#include "../foundation/ResourceFixtures.h"
#include "ZipWriter.h"
#include "foundation/ConfigReader.h"
#include "foundation/LabTrace.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// A game folder whose one archive holds shows.cfg with the given text (none for nullptr).
struct ShowsGame {
    explicit ShowsGame(const char* shows, const std::string& archive) {
        testkit::writeFile(dir / "zoo.ini", testkit::zooIni("."));
        // This entry keeps the archive from being empty when shows is nullptr, so that only
        // shows.cfg is missing.
        std::vector<std::pair<std::string, std::string>> entries = {{"ui/other.txt", "x"}};
        if (shows)
            entries.push_back({"shows.cfg", shows});
        testkit::writeZip(dir / archive, entries);
    }
    testkit::TempDir dir;
};

struct Listener {
    Listener() {
        LabTrace::enabled = true;
        LabTrace::onStep = [this](const LabTrace::Step& s) {
            // Only the closing call of a step is kept, so a step gives one line and not two.
            if (s.enter)
                return;
            std::string line = s.description;
            for (const LabTrace::Field& f : s.fields)
                line += std::string(" ") + f.key + "=" + f.text;
            steps.push_back(line);
        };
    }
    // The hook captures this, so it has to be gone before the steps it writes to.
    ~Listener() {
        LabTrace::enabled = false;
        LabTrace::onStep = nullptr;
    }
    std::vector<std::string> steps;
};

TEST(ShowsCfgReader, IsRegistered) {
    bool found = false;
    for (const ConfigReader& r : configReaders())
        if (r.file == "shows.cfg" && r.name == "ShowsCfg")
            found = true;
    EXPECT_TRUE(found);
}

TEST(ShowsCfgReader, SummariesAndSteps) {
    struct Case {
        const char* what;
        const char* text; // nullptr: no shows.cfg
        const char* summary;
        // Sorted, not in file order: arena comes before show and name before tricks. Section and
        // key names are in lower case, values as written.
        std::vector<std::string> steps;
    } cases[] = {
        {"absent", nullptr, "not there", {"It isn't there file=shows.cfg"}},
        {"empty", "", "0 sections, 0 values", {}},
        {"values",
         "[Show]\r\nTricks = 3\r\nname=Splash\r\n[Arena]\r\nseats=40\r\n",
         "2 sections, 3 values",
         {"A value section=arena key=seats value=40", "A value section=show key=name value=Splash",
          "A value section=show key=tricks value=3"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowsGame game(c.text, "shows" + std::to_string(i++) + ".kxd");
        testkit::ScopedCwd cwd(game.dir.path());
        testkit::LoadedResources r(game.dir / "zoo.ini");
        // The constructor turns tracing on, so the untraced read below must switch it off after
        // this line.
        Listener listener;
        // Tracing off: the same answer, no steps.
        LabTrace::enabled = false;
        EXPECT_EQ(readShowsCfg(&r.resources), c.summary);
        EXPECT_TRUE(listener.steps.empty());
        LabTrace::enabled = true;
        EXPECT_EQ(readShowsCfg(&r.resources), c.summary);
        EXPECT_EQ(listener.steps, c.steps);
    }
}

} // namespace

} // namespace kx1
