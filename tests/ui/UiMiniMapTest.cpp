#include "ui/UiMiniMap.h"

#include "LytWriter.h"
#include "UiFixture.h"
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// A minimap at (100, 50), 200 by 100, with a button on it, in a layout of its own.
struct Map {
    std::unique_ptr<UiLayout> layout;
    UiMiniMap* map = nullptr;
    std::vector<std::pair<float, float>> points;
    explicit Map(Ui& ui) {
        std::string text = LytWriter()
                               .element("map", "KXMiniMap", LytWriter::box(100, 50, 200, 100), {{"id", "1026"}})
                               .element("zoom", "UIButton", LytWriter::box(0, 0, 20, 20),
                                        {{"anchor", "1026"}, {"action", "1"}, {"target", "1007"}})
                               .text();
        layout = std::make_unique<UiLayout>(new IniReader(text.data(), text.size()), &ui.resources);
        map = dynamic_cast<UiMiniMap*>(layout->findElement(1026));
        map->pointHook = [this](float u, float v) { points.emplace_back(u, v); };
    }
    int input(const std::vector<Input>& events) { return map->input(events); }
};

TEST(UiMiniMapInput, PressesInsideTheDiamondSteerAndDragsAreClamped) {
    Ui ui;
    Map m(ui);
    ASSERT_NE(m.map, nullptr);
    // Before the first draw the rectangle is empty.
    m.input({press(200, 100)});
    EXPECT_FALSE(m.map->dragging);

    int painted = 0;
    m.map->drawHook = [&](SDL_Renderer*, const SDL_Rect& r) { painted += r.w == 200 && r.h == 100; };
    m.layout->draw(ui.renderer(), &screen);
    EXPECT_EQ(painted, 1);

    m.input({press(100 + 20, 50 + 10)}); // u 0.1, v 0.1: outside the diamond
    EXPECT_FALSE(m.map->dragging);
    EXPECT_TRUE(m.points.empty());

    FakeDevice::buttons = SDL_BUTTON_LMASK;
    m.input({press(200, 100)});
    ASSERT_EQ(m.points.size(), 1u);
    EXPECT_FLOAT_EQ(m.points[0].first, 0.5f);
    EXPECT_FLOAT_EQ(m.points[0].second, 0.5f);
    m.input({motion(20, 75)}); // beyond the left edge: steering from the edge
    ASSERT_EQ(m.points.size(), 2u);
    EXPECT_FLOAT_EQ(m.points[1].first, 0.0f);
    EXPECT_FLOAT_EQ(m.points[1].second, 0.25f);
    m.input({motion(1000, 1000)});
    EXPECT_FLOAT_EQ(m.points[2].first, 1.0f);
    EXPECT_FLOAT_EQ(m.points[2].second, 1.0f);

    FakeDevice::buttons = 0;
    m.input({motion(200, 100)});
    EXPECT_FALSE(m.map->dragging);
    EXPECT_EQ(m.points.size(), 3u);

    // Without a hook presses still start drags; a child button answers its own id.
    m.map->pointHook = nullptr;
    FakeDevice::buttons = SDL_BUTTON_LMASK;
    EXPECT_EQ(m.input({press(200, 100)}), 0);
    EXPECT_TRUE(m.map->dragging);
    EXPECT_EQ(m.layout->input({press(105, 55)}), 1007);
}

} // namespace

} // namespace kx1
