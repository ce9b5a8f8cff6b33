// The rendered-text cache under a text that changes every frame, as money and clocks do.

#include "UiFixture.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;

TEST(FontManagerCache, StaysBoundedWhileAChangingTextIsDrawn) {
    Ui ui(200, 40);
    FontManager& fonts = ui.fonts();
    auto draw = [&](const std::string& text) {
        SDL_Texture* t = fonts.renderText(ui.renderer(), Sans, text, 0xffffffff, 0, true);
        SDL_Rect at{0, 0, 0, 0};
        fonts.textSize(t, &at.w, &at.h);
        RenderScale::renderTexture(ui.renderer(), t, nullptr, &at);
        return t;
    };
    SDL_Texture* steady = draw("Cash");
    ASSERT_TRUE(steady);
    size_t most = 0;
    for (int i = 0; i < 100000; ++i) {
        ASSERT_TRUE(draw(std::string(1, '$').append(std::to_string(i))));
        ASSERT_EQ(draw("Cash"), steady); // drawn every frame: never dropped
        most = std::max(most, fonts.cachedTexts());
        ASSERT_LE(fonts.cachedPixels(), FontManager::pixelLimit);
    }
    EXPECT_EQ(most, FontManager::textLimit);
    // The first values were dropped long ago and come back when asked, one in, one out.
    EXPECT_TRUE(draw("$0"));
    EXPECT_EQ(fonts.cachedTexts(), FontManager::textLimit);
    EXPECT_FALSE(ui.canvas.lit().empty());
}

} // namespace

} // namespace kx1
