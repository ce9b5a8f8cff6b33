// The selection commands in the running Lab host: the sample's saved zoo listed in the outline, a watched
// zebra that rests and is removed, an exhibit action through the program's own console and a word that is
// refused.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(LabSelectionProgram, SelectActWatchAndOutline) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    const int port = sample.port;
    labtest::Client app(port);
    ASSERT_TRUE(app.ok());
    // ASSERT_TRUE leaves only this lambda when a send fails; the test itself goes on and then
    // fails at the reply it waits for. The newline added here ends each command.
    auto send = [&](const std::string& line) { ASSERT_TRUE(app.send(line + "\n")); };

    send(R"({"cmd":"load","map":"save:Lab Zoo"})");
    EXPECT_EQ(app.waitFor(R"({"t":"outline")"),
              R"({"t":"outline","exhibits":[{"id":1,"name":"Zebra Exhibit","tank":false,"animals":3}],)"
              R"("animals":[{"id":1024,"name":"Zed","species":"Plains Zebra","exhibit":1},)"
              R"({"id":1025,"name":"Zia","species":"Plains Zebra","exhibit":1},)"
              R"({"id":1026,"name":"Zoe","species":"Plains Zebra","exhibit":1}],"staff":[],"guests":[],"guestCount":0,)"
              R"("buildings":[{"i":0,"name":"Lab Gate"},{"i":1,"name":"Fountain"},{"i":2,"name":"Fountain"}],)"
              R"("scenery":[{"file":"scenery/other/lamp.ai","name":"Sample Lamp","i":[3,4,5,6]}]})");

    send(R"({"cmd":"watch","id":1024,"on":true})");
    EXPECT_EQ(app.waitFor(R"({"t":"watch")"),
              R"({"t":"watch","rows":[{"t":0,"id":1024,"what":"Zed","doing":"stand","x":15.5,"y":29.5}],)"
              R"("watching":[{"id":1024,"what":"Zed"}]})");
    // Both act and remove work on the current selection, so the select has to come before them.
    send(R"({"cmd":"select","kind":"animal","id":1024})");
    send(R"({"cmd":"act","action":"behave","arg":"brest"})");
    send(R"({"cmd":"advance","seconds":1})");
    send(R"({"cmd":"remove"})");
    send(R"({"cmd":"advance","seconds":1})");
    // The rest shows up at 0.1, and the remainder of that second adds no row, because the zebra
    // neither moves nor changes what it does.
    EXPECT_EQ(app.waitFor(R"({"t":"watch")"),
              R"({"t":"watch","rows":[{"t":0,"id":1024,"what":"Zed","doing":"stand","x":15.5,"y":29.5},)"
              R"({"t":0.1,"id":1024,"what":"Zed","doing":"brest","x":15.5,"y":29.5}],)"
              R"("watching":[{"id":1024,"what":"Zed"}]})");
    // The removal itself writes no row. The first sample of the next second finds the animal
    // missing, hence 1.1, a position of 0,0 and an empty watching list.
    const std::string gone = app.waitFor(R"({"t":"watch")");
    EXPECT_NE(gone.find(R"x({"t":1.1,"id":1024,"what":"Zed","doing":"(gone)","x":0,"y":0}],"watching":[]})x"),
              std::string::npos)
        << gone;

    send(R"({"cmd":"select","kind":"exhibit","id":1})");
    send(R"({"cmd":"act","action":"dung","arg":"2"})");
    EXPECT_EQ(app.waitFor(R"({"t":"note")"), R"({"t":"note","text":"2 dung piles in Zebra Exhibit"})");
    // The action word is checked before anything reaches the console, so a word outside the
    // exhibit actions yields a note and no money.
    send(R"({"cmd":"act","action":"money","arg":"99999"})");
    EXPECT_EQ(app.waitFor(R"({"t":"note")"), R"({"t":"note","text":"No exhibit action called money"})");

    // An exit code of 0 shows that the host ended by itself after the command; its error output is
    // printed otherwise.
    send(R"({"cmd":"quit"})");
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
