/*
 * Asks for one missing face at two point sizes and two scales: the two sizes give different fonts,
 * while the fallback line is logged once for the face.
 */
#include "TestFiles.h"
#include "UiFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;

TEST(FontFallbackLog, OnceForAFaceWhateverItsSizes) {
    Ui ui;
    ui.strings[7000] = "No Such Face";
    ui.strings[7001] = "12";
    ui.strings[7010] = "16";
    testkit::LogCapture log;
    TTF_Font* small = ui.fonts().getFont(7000, 0, 1.0f);
    TTF_Font* large = ui.fonts().getFont(7000, 7010, 1.0f);
    ui.fonts().getFont(7000, 0, 2.0f);
    EXPECT_NE(small, large);
    EXPECT_EQ(log.count("[FontManager] 'No Such Face' not found, using "), 1u);
}

} // namespace

} // namespace kx1
