// The build's paths, from the definitions this one source is compiled with (tests/CMakeLists.txt).

namespace kx1::testkit::buildpaths {

extern const char* const engine = KX1_BUILD_ENGINE_PATH;
extern const char* const labctl = KX1_BUILD_LABCTL_PATH;
extern const char* const sampleGame = KX1_BUILD_SAMPLE_GAME_PATH;
extern const char* const modcrate = KX1_BUILD_MODCRATE_PATH;
extern const char* const modcrateStandIns = KX1_BUILD_MODCRATE_STANDINS;
extern const char* const noLookups = KX1_BUILD_NO_LOOKUPS_PATH;
extern const char* const artifacts = KX1_BUILD_TEST_ARTIFACTS;
extern const char* const source = KX1_BUILD_SOURCE_DIR;
extern const char* const artFuzzCorpus = KX1_BUILD_ART_FUZZ_CORPUS;

} // namespace kx1::testkit::buildpaths
