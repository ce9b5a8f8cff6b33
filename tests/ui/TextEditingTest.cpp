#include "UiFixture.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;

// Two editable fields, drawn once so that they have their place: "name" at (10, 10, 200, 20) and "cash" at
// (10, 50, 200, 20).
struct Fields {
    Ui ui;
    std::unique_ptr<IniReader> ini = layout("[name]\ntype = UIEditableText\nfont = 100\nx = 10\ny = 10\ndx = 200\n"
                                            "dy = 20\ncharlimit = 5\n"
                                            "[cash]\ntype = UIEditableText\nfont = 100\nx = 10\ny = 50\ndx = 200\n"
                                            "dy = 20\nnumeric = 1\n");
    UiText name{ini.get(), &ui.resources, "name"};
    UiText cash{ini.get(), &ui.resources, "cash"};
    std::vector<std::string> committed;

    Fields() {
        name.setText("Leo");
        cash.setText("100");
        name.draw(ui.renderer(), &screen);
        cash.draw(ui.renderer(), &screen);
        for (UiText* t : {&name, &cash})
            t->onCommit = [this](const std::string& typed) { committed.push_back(typed); };
    }
    ~Fields() { UiText::endEditing(UiText::edited, false); }
    void events(std::vector<Input> in) {
        name.input(in);
        cash.input(in);
    }
};

TEST(TextEditing, NumericFieldTakesDigitsAndPoints) {
    Fields f;
    EXPECT_TRUE(f.name.editable);
    f.events({press(20, 55)});
    ASSERT_TRUE(UiText::isEditing(&f.cash));
    f.events({keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE)});
    f.events({typed("1"), typed("2"), typed("a"), typed("."), typed("5"), typed("\xc3\xa9")});
    EXPECT_EQ(f.cash.getText(), "12.5");
    f.events({keyPress(SDLK_KP_ENTER)});
    EXPECT_FALSE(UiText::anyEditing());
    EXPECT_EQ(f.committed, std::vector<std::string>{"12.5"});
    EXPECT_EQ(f.cash.getText(), "100"); // the owner decides what to show
}

TEST(TextEditing, ByteLimitAndWholeCharacters) {
    Fields f;
    f.events({press(20, 15)});
    ASSERT_TRUE(UiText::isEditing(&f.name));
    f.events({typed("d")});
    EXPECT_EQ(f.name.getText(), "Leod");
    f.events({typed("ef")}); // would be 6 bytes: dropped whole
    EXPECT_EQ(f.name.getText(), "Leod");
    f.events({typed("\xc3\xa9")}); // a two-byte character would be 6 bytes too
    EXPECT_EQ(f.name.getText(), "Leod");
    f.events({typed("e")});
    EXPECT_EQ(f.name.getText(), "Leode");

    // Backspace takes whole characters; a character cut short in an event is not typed.
    f.events({keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE)});
    EXPECT_EQ(f.name.getText(), "Le");
    f.events({typed("\xc3\xa9")});
    EXPECT_EQ(f.name.getText(), "Le\xc3\xa9");
    f.events({keyPress(SDLK_BACKSPACE)});
    EXPECT_EQ(f.name.getText(), "Le");
    f.events({typed("x\xe2\x82")}); // the three-byte euro sign without its last byte
    EXPECT_EQ(f.name.getText(), "Lex");
    for (int i = 0; i < 5; ++i)
        f.events({keyPress(SDLK_BACKSPACE)});
    EXPECT_EQ(f.name.getText(), "");
    f.name.setText("\x80\x80"); // stray continuation bytes go without reaching before the text
    f.events({keyPress(SDLK_BACKSPACE)});
    EXPECT_EQ(f.name.getText(), "");
}

TEST(TextEditing, EscapeRestoresAndEnterCommits) {
    Fields f;
    f.name.editingText = [] { return "L"; }; // the owner edits a shorter form
    f.events({press(20, 15)});
    EXPECT_EQ(f.name.getText(), "L");
    f.events({typed("ia"), escape()});
    EXPECT_FALSE(UiText::anyEditing());
    EXPECT_EQ(f.name.getText(), "Leo");
    EXPECT_TRUE(f.committed.empty());

    f.events({press(20, 15), typed("ia"), keyPress(SDLK_RETURN)});
    EXPECT_EQ(f.committed, std::vector<std::string>{"Lia"});
    EXPECT_EQ(f.name.getText(), "Leo");
    // Without an owner's function the typed text is lost.
    f.name.onCommit = nullptr;
    f.events({press(20, 15), typed("ia"), keyPress(SDLK_RETURN)});
    EXPECT_EQ(f.name.getText(), "Leo");
    // Keys other than these change nothing, and a text that is not edited ignores typing.
    f.events({typed("x"), keyPress(SDLK_BACKSPACE)});
    EXPECT_EQ(f.name.getText(), "Leo");
}

TEST(TextEditing, ClickInASecondFieldCommitsTheFirst) {
    Fields f;
    f.events({press(20, 15), typed("n")});
    EXPECT_TRUE(UiText::isEditing(&f.name));
    f.events({press(20, 55)});
    EXPECT_TRUE(UiText::isEditing(&f.cash));
    EXPECT_EQ(f.committed, std::vector<std::string>{"Leon"});
    // Asked in the other order the result is the same: one commit, the second field edited.
    f.name.input({press(20, 15)});
    f.cash.input({press(20, 15)});
    EXPECT_TRUE(UiText::isEditing(&f.name));
    EXPECT_EQ(f.committed, (std::vector<std::string>{"Leon", "100"}));
    // A click outside every field commits too; a disabled field does not start.
    f.events({press(300, 200)});
    EXPECT_FALSE(UiText::anyEditing());
    EXPECT_EQ(f.committed.size(), 3u);
    f.cash.setDisabled(true);
    f.events({press(20, 55)});
    EXPECT_FALSE(UiText::anyEditing());
    // A field that goes away while edited is simply forgotten.
    {
        UiText gone(f.ini.get(), &f.ui.resources, "name");
        UiText::beginEditing(&gone);
        EXPECT_TRUE(UiText::isEditing(&gone));
    }
    EXPECT_FALSE(UiText::anyEditing());
}

TEST(TextEditing, KeyHeldAtTheStartAndTheCaret) {
    Fields f;
    FakeDevice::keyHeld = true;
    f.events({press(20, 15)});
    FakeDevice::now += 399;
    f.events({typed("x")});
    EXPECT_EQ(f.name.getText(), "Leo"); // the key that opened the edit does not type itself
    FakeDevice::now += 1;
    f.events({typed("x")});
    EXPECT_EQ(f.name.getText(), "Leox");
    UiText::endEditing(&f.name, false);
    FakeDevice::keyHeld = false;
    f.events({press(20, 15), typed("y")});
    EXPECT_EQ(f.name.getText(), "Leoy");

    // The edited text shows on one line with a caret that shows for 500 ms and hides for 500 ms.
    auto litPixels = [&] {
        f.ui.canvas.clear();
        f.name.draw(f.ui.renderer(), &screen);
        return f.ui.canvas.lit().size();
    };
    FakeDevice::now = 5000;
    size_t shown = litPixels();
    FakeDevice::now = 5499;
    EXPECT_EQ(litPixels(), shown);
    FakeDevice::now = 5500;
    EXPECT_LT(litPixels(), shown);
    EXPECT_EQ(f.name.lines, std::vector<std::string>{"Leoy"}); // the shown lines come back after drawing
    FakeDevice::now = 6000;
    EXPECT_EQ(litPixels(), shown);
}

} // namespace

} // namespace kx1
