#pragma once
// Where this build put the programs the tests start and the folders they read: set in one source of the test
// program (tests/BuildPaths.cpp), so that the other test sources compile to the same objects in every build
// folder and moving the build rebuilds nothing else. The test program's sources see this header without
// including it.

namespace kx1::testkit::buildpaths {

extern const char* const engine;
extern const char* const labctl;
extern const char* const sampleGame;
extern const char* const modcrate;
extern const char* const modcrateStandIns;
extern const char* const noLookups;
extern const char* const artifacts;
extern const char* const source;
extern const char* const artFuzzCorpus;

} // namespace kx1::testkit::buildpaths

#define KX1_ENGINE_PATH (::kx1::testkit::buildpaths::engine)
#define KX1_LABCTL_PATH (::kx1::testkit::buildpaths::labctl)
#define KX1_SAMPLE_GAME_PATH (::kx1::testkit::buildpaths::sampleGame)
#define KX1_MODCRATE_PATH (::kx1::testkit::buildpaths::modcrate)
#define KX1_MODCRATE_STANDINS (::kx1::testkit::buildpaths::modcrateStandIns)
#define KX1_NO_LOOKUPS_PATH (::kx1::testkit::buildpaths::noLookups)
#define KX1_TEST_ARTIFACTS (::kx1::testkit::buildpaths::artifacts)
#define KX1_SOURCE_DIR (::kx1::testkit::buildpaths::source)
#define KX1_ART_FUZZ_CORPUS (::kx1::testkit::buildpaths::artFuzzCorpus)
