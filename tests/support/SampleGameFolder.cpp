/*
 * Hands out the folder path compiled in as KX1_TEST_SAMPLE_GAME, but only when a zoo.ini file
 * stands in it.
 */
#include "SampleGameFolder.h"

#include <system_error>

namespace kx1 {

namespace testkit {

std::filesystem::path builtSampleGame() {
#ifdef KX1_TEST_SAMPLE_GAME
    std::error_code ec;
    const std::filesystem::path folder = KX1_TEST_SAMPLE_GAME;
    if (std::filesystem::is_regular_file(folder / "zoo.ini", ec))
        return folder;
#endif
    return {};
}

} // namespace testkit

} // namespace kx1
