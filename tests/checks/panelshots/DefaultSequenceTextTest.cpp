// The default sequence's fixed-size verdict texts: a long name is cut at the buffer, never written past it.

#include "checks/panelshots/DefaultSequence.h"

#include <gtest/gtest.h>

namespace kx1 {

TEST(DefaultSequenceText, ALongNameIsCutAtTheBufferAndAShortTextIsWhole) {
    const std::string name(300, 'x');
    const std::string cut = boundedText(96, " half tiles at %.1f,%.1f; %s", 11.5, 42.0, name.c_str());
    EXPECT_EQ(cut.size(), 95u);
    EXPECT_EQ(cut.substr(0, 26), " half tiles at 11.5,42.0; ");
    EXPECT_EQ(boundedText(200, "exhibit books: viewed %.0f s, popularity %d", 12.4, 7),
              "exhibit books: viewed 12 s, popularity 7");
    EXPECT_EQ(boundedText(1, "%s", "anything"), "");
    EXPECT_EQ(boundedText(0, "%s", "anything"), "");
}

} // namespace kx1
