// The developer console: opening and closing, typing, the history, the scroll-back and its box.

#include "shell/DevConsole.h"

#include "../render/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kx1 {

namespace {

// Hand-made inputs go to a DevConsole in batches, and the tests then read its open flag, input
// line, scroll-back and history directly. No window or event queue takes part; only the last test
// draws, on a canvas whose pixels it reads back. Each test has a console of its own, so state
// carries over only between the calls within one test.
Input key(int code) {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Key;
    in.key = code;
    return in;
}

// Copies at most one byte less than the field holds, so a longer text is cut by bytes, possibly
// inside a character.
Input text(const char* t) {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Text;
    std::strncpy(in.text, t, sizeof in.text - 1);
    return in;
}

Input escape() {
    Input in;
    in.category = InputCategory::System;
    in.kind = InputKind::Escape;
    return in;
}

bool feed(DevConsole& c, std::vector<Input> inputs) {
    return c.handleInput(inputs);
}

TEST(DevConsole, OpensWithTheGreetingAndTheBackquoteIsNeverTyped) {
    DevConsole c;
    EXPECT_FALSE(feed(c, {text("a")}));
    // One press arrives as both a key and a text; the key opens the console and the text must not
    // land in the line.
    EXPECT_TRUE(feed(c, {key('`'), text("`")}));
    EXPECT_TRUE(c.open);
    EXPECT_EQ(c.lines, std::vector<std::string>{DevConsole::kGreeting});
    EXPECT_TRUE(feed(c, {text("`"), text("ab")}));
    EXPECT_EQ(c.input, "ab");
    EXPECT_TRUE(feed(c, {key(SDLK_F10)}));
    EXPECT_FALSE(c.open);
    feed(c, {key('`')});
    EXPECT_EQ(c.lines.size(), 1u); // the greeting only once
    // Escape closes the console in the middle of the batch, so the text after it is dropped and
    // the earlier line stays.
    EXPECT_TRUE(feed(c, {escape(), text("lost")}));
    EXPECT_FALSE(c.open);
    EXPECT_EQ(c.input, "ab");
}

TEST(DevConsole, SubmitEchoesRunsTheHandlerAndKeepsTheNewest200Lines) {
    DevConsole c;
    std::vector<std::string> seen;
    c.handler = [&](const std::vector<std::string>& words) {
        seen = words;
        std::string reply;
        for (int i = 1; i <= 300; ++i)
            reply += "line " + std::to_string(i) + "\n";
        return reply;
    };
    c.open = true;
    c.input = "  month   2 ";
    c.submit();
    EXPECT_EQ(seen, (std::vector<std::string>{"month", "2"}));
    ASSERT_EQ(c.lines.size(), 200u);
    EXPECT_EQ(c.lines.front(), "line 101");
    EXPECT_EQ(c.lines.back(), "line 300");
    EXPECT_EQ(c.input, "");

    // The last newline ends the line "b" and adds no empty one, so three lines are appended and
    // the three oldest go.
    c.print("a\n\nb\n");
    EXPECT_EQ(c.lines[197], "a");
    EXPECT_EQ(c.lines[198], "");
    EXPECT_EQ(c.lines[199], "b");

    // The first word alone selects clear. The handler's 300 lines don't appear, and history keeps
    // each line as typed, spaces included.
    c.input = "clear now";
    c.submit();
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(c.history, (std::vector<std::string>{"  month   2 ", "clear now"}));
}

TEST(DevConsole, HistoryBrowsingAndWholeCharactersDeleted) {
    DevConsole c;
    c.open = true;
    feed(c, {key(SDLK_UP)});
    EXPECT_EQ(c.input, "");
    feed(c, {key(SDLK_DOWN)});
    EXPECT_EQ(c.historyPos, -1);
    for (const char* line : {"one", "two", "three"}) {
        c.input = line;
        c.submit();
    }
    // The fourth Up stays on the oldest line.
    const char* want[] = {"three", "two", "one", "one"};
    for (const char* w : want) {
        feed(c, {key(SDLK_UP)});
        EXPECT_EQ(c.input, w);
    }
    feed(c, {key(SDLK_DOWN)});
    EXPECT_EQ(c.input, "two");
    // The first Down reaches "three"; the second leaves the history, with an empty line and
    // position -1.
    feed(c, {key(SDLK_DOWN), key(SDLK_DOWN)});
    EXPECT_EQ(c.input, "");
    EXPECT_EQ(c.historyPos, -1);

    // One press takes a whole character, however many bytes it has.
    feed(c, {text("a\xC3\xA9")});
    feed(c, {key(SDLK_BACKSPACE)});
    EXPECT_EQ(c.input, "a");

    // A text cut inside a character leaves that character out, so the line stays whole UTF-8.
    feed(c, {text("b\xC3"), text("\xE2\x82"), text("\xF0\x9F\x98"), text("c")});
    EXPECT_EQ(c.input, "abc");
    std::string cut(30, 'x');
    feed(c, {text((cut + "\xC3").c_str())});
    EXPECT_EQ(c.input, "abc" + cut);
}

TEST(DevConsole, TheBoxIsHalfTheOutputAtMost316High) {
    for (int height : {100, 700}) {
        SCOPED_TRACE(height);
        rendertest::Canvas canvas(120, height);
        DevConsole c;
        c.draw(canvas.renderer, nullptr, 120, height);
        EXPECT_EQ(canvas.pixels()[5 * 120 + 5] & 0xFFFFFF, 0u); // closed: nothing drawn
        c.open = true;
        c.draw(canvas.renderer, nullptr, 120, height);
        // Height 100 gives 50, while 700 would give 350 and is held at 316.
        const int h = std::min(height / 2, 316);
        std::vector<uint32_t> p = canvas.pixels();
        EXPECT_NE(p[5 * 120 + 5] & 0xFFFFFF, 0u);
        // Pixels are indexed as row times width plus column: row h holds the coloured edge, and
        // two rows below it the canvas is untouched.
        EXPECT_EQ(p[static_cast<size_t>(h) * 120 + 60] & 0xFFFFFF, 0x78C878u);
        EXPECT_EQ(p[static_cast<size_t>(h + 2) * 120 + 60] & 0xFFFFFF, 0u);
    }
}

} // namespace

} // namespace kx1
