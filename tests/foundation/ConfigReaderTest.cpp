/*
 * Checks the process-wide list of config readers: that an entry registered during static
 * initialisation in a library is present, and that later registrations are appended in order. The
 * list is shared, so a test that adds to it must take its entries out again.
 */
#include "foundation/ConfigReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kx1 {

namespace {

std::string readA(ResourceManager*) {
    return "a";
}

std::string readB(ResourceManager* rm) {
    return rm ? "b with resources" : "b";
}

TEST(ConfigReaderRegistry, StaticRegistrationInAnUnreferencedLibrarySurvivesLinking) {
    const std::vector<ConfigReader>& readers = configReaders();
    auto it = std::find_if(readers.begin(), readers.end(), [](const ConfigReader& r) { return r.file == "probe.cfg"; });
    ASSERT_NE(it, readers.end());
    EXPECT_EQ(it->name, "ProbeCfg");
    EXPECT_EQ(it->read(nullptr), "probe read");
}

TEST(ConfigReaderRegistry, KeepsRegistrationOrderAndCopiesTheTexts) {
    std::vector<ConfigReader>& readers = configReaders();
    const size_t before = readers.size();
    // Both hold 0, but as separate objects they have different addresses, and the address is the
    // token.
    static const int tokenA = 0, tokenB = 0;
    std::string file = "a.cfg", name = "ACfg";
    EXPECT_EQ(registerConfigReader(&tokenA, file.c_str(), name.c_str(), readA), &tokenA);
    EXPECT_EQ(registerConfigReader(&tokenB, "b.cfg", "BCfg", readB), &tokenB);
    // Overwriting the sources shows that the entry keeps its own text, not the pointers it was
    // given.
    file.assign("overwritten");
    name.assign("overwritten");

    ASSERT_EQ(readers.size(), before + 2);
    EXPECT_EQ(readers[before].file, "a.cfg");
    EXPECT_EQ(readers[before].name, "ACfg");
    EXPECT_EQ(readers[before].read(nullptr), "a");
    EXPECT_EQ(readers[before + 1].file, "b.cfg");
    EXPECT_EQ(readers[before + 1].read(nullptr), "b");
    // Drops the two test entries; whatever was registered before them stays.
    readers.resize(before);
}

} // namespace

} // namespace kx1
