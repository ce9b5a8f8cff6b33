// The information lookups: pictures by id, characteristics under the species window's prefixes, image pairs
// and the element under the mouse that has a tooltip.

#include "../render/Canvas.h"
#include "BuyPanelFixture.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace liststest;

// The layout's elements come in the order of their section names.
std::string infoPanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "3"}, {"x", "0"}, {"y", "0"}, {"dx", "400"}, {"dy", "300"}})
        .element("region", "UIScrollingRegion", at(2040, 0, 200, 100, 50))
        .element("a_picture", "UIImage", join(at(9001, 10, 10, 100, 100), Keys{{"helpid", "5"}}))
        .element("b_button", "UIButton", join(at(9002, 20, 20, 30, 30), Keys{{"helpid", "6"}}))
        .element("mute", "UIImage", join(at(9003, 150, 10, 50, 50), Keys{{"helpid", "8"}}))
        .element("flat", "UIButton", join(at(9004, 150, 80, 0, 30), Keys{{"helpid", "7"}}))
        .element("unhelped", "UIButton", at(9005, 20, 20, 30, 30));
    return lyt.text();
}

struct InfoLookups : GameFolder {
    void SetUp() override {
        std::string images =
            "[images]\r\n9400=pictures/savanna\r\n9552=pictures/jungle\r\n9553=\r\n9700=pictures/moon\r\n";
        start({{30005, u"A picture with a tooltip"}}, {{"ui/infoimg.cfg", images}},
              {{"ui/gamescrn.lyt", hudText({3})}, {"ui/info.lyt", infoPanel()}}, {});
    }
};

TEST_F(InfoLookups, PicturesByIdFromTheImageTable) {
    EXPECT_EQ(screen->infoImage(9400), "pictures/savanna");
    EXPECT_EQ(screen->infoImage(9552), "pictures/jungle");
    EXPECT_EQ(screen->infoImage(9553), ""); // empty value
    EXPECT_EQ(screen->infoImage(9401), ""); // no key
    EXPECT_EQ(screen->infoImage(9700), ""); // outside the ids read
}

TEST_F(InfoLookups, AnEmptyImageNameHidesTheImageAndItsPartner) {
    UiGameScreen::ItemList& l = list(3);
    screen->setImagePair(l, 9001, 9002, "pictures/savanna");
    EXPECT_EQ(dynamic_cast<UiImage*>(element(9001))->imageName, "pictures/savanna");
    EXPECT_FALSE(hidden(9001));
    EXPECT_FALSE(hidden(9002));
    screen->setImagePair(l, 9001, 9002, "");
    EXPECT_TRUE(hidden(9001));
    EXPECT_TRUE(hidden(9002));
}

TEST_F(InfoLookups, TheLastVisibleHitWithAHelpIdIsTheTooltipElement) {
    rendertest::Canvas canvas(800, 600);
    screen->setPanel(3, true);
    screen->draw(canvas.renderer);
    UiLayout* layout = list(3).layout;
    auto under = [&](int x, int y) {
        UiElement* hit = nullptr;
        screen->findTooltipElement(layout, x, y, hit);
        return hit ? hit->id : 0;
    };
    EXPECT_EQ(under(25, 25), 9002); // the button over the picture
    EXPECT_EQ(under(80, 80), 9001); // the picture alone: its help text exists
    EXPECT_EQ(under(160, 20), 0);   // a picture without a help text
    EXPECT_EQ(under(150, 90), 0);   // no width, no hit
    EXPECT_EQ(under(110, 110), 0);  // right and bottom edges are outside
    EXPECT_EQ(under(10, 10), 9001); // left and top edges are inside
    element(9002)->hidden = true;
    EXPECT_EQ(under(25, 25), 9001);
}

TEST(SpeciesLookups, PrefixesAreTriedInOrderUntilOneAnswers) {
    std::string text = "[global]\r\ndefaultsubtype=Adult\r\n"
                       "[m/characteristics/integers]\r\nckeeper=0\r\n"
                       "[adult/characteristics/integers]\r\nckeeper=9552\r\n"
                       "[characteristics/integers]\r\nckeeper=1\r\ncera=7\r\n"
                       "[f/characteristics/strings]\r\ncpreficon=icons/she\r\n"
                       "[characteristics/strings]\r\ncpreficon=icons/any\r\n";
    IniReader config(text.c_str(), text.size());
    UiGameScreen screen(nullptr);
    EXPECT_EQ(screen.speciesInt("ckeeper"), 0); // no configuration
    screen.speciesConfig = &config;
    screen.speciesPrefixes = UiGameScreen::speciesPrefixesFor(config, false);
    EXPECT_EQ(screen.speciesPrefixes, (std::vector<std::string>{"m/", "m/", "adult/", ""}));
    EXPECT_EQ(screen.speciesInt("ckeeper"), 9552);
    EXPECT_EQ(screen.speciesInt("cera"), 7);
    EXPECT_EQ(screen.speciesString("cpreficon"), "icons/any");
    screen.speciesPrefixes = UiGameScreen::speciesPrefixesFor(config, true);
    EXPECT_EQ(screen.speciesString("cpreficon"), "icons/she");

    std::string staffText = "[m/characteristics/strings]\r\ncicon=\r\n[characteristics/strings]\r\ncicon=keeper\r\n";
    IniReader staffConfig(staffText.c_str(), staffText.size());
    screen.staffTypeConfig = &staffConfig;
    EXPECT_EQ(screen.staffTypeString("cicon"), "keeper");
}

} // namespace

} // namespace kx1
