// The help window (panel 38) and its topics: help.cfg naming each topic's title text and its text
// resource, the window's layout with the topic list, the title and the text, and the texts themselves.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

// The second topic's section has no title: it stays out of the list.
const char kHelpConfig[] = "[topics]\n"
                           "topic = intro\n"
                           "topic = notes\n"
                           "topic = money\n"
                           "topic = animals\n"
                           "\n"
                           "[intro]\n"
                           "title = 28101\n"
                           "text = SAMPLE_HELP_INTRO\n"
                           "\n"
                           "[notes]\n"
                           "text = SAMPLE_HELP_NOTES\n"
                           "\n"
                           "[money]\n"
                           "title = 28102\n"
                           "text =  SAMPLE_HELP_MONEY \n"
                           "\n"
                           "[animals]\n"
                           "title = 28103\n"
                           "text = SAMPLE_HELP_ANIMALS\n";

std::string helpWindow() {
    const int w = 540, h = 400;
    Layout l = Layout::window(38, overDockCentre(h), w, h, u"Help");
    l.label(u"Topics", 12, 34, 180, kBold);
    l.list(28003, 12, 54, 180, h - 64);
    l.value(28002, 208, 34, w - 220, kHeading);
    l.well(204, 54, w - 216, h - 64);
    // The topic's text, broken into lines 272 pixels wide; until a topic is chosen, where to start.
    l.element(
        "text", "UIText",
        join(at(28005, 212, 60, w - 230, h - 76), {{"textid", std::to_string(say(u"Choose a topic on the left."))}}),
        fontKeys({25003, 25004}));
    return l.text();
}

} // namespace

void addHelpTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts) {
    strings[25003] = u"Arial";
    strings[25004] = u"10";
    strings[28101] = u"Welcome";
    strings[28102] = u"Money";
    strings[28103] = u"Animals";
    texts["SAMPLE_HELP_INTRO"] = "Welcome to the sample game, version %s.\r\n\r\n"
                                 "Build paths, adopt animals and keep your guests happy.\r\n";
    texts["SAMPLE_HELP_NOTES"] = "Notes that no topic lists.\r\n";
    texts["SAMPLE_HELP_MONEY"] = "Guests pay at the gate and in the shops. Staff and upkeep are paid every month.\r\n";
    texts["SAMPLE_HELP_ANIMALS"] = "Animals need food, water, shelter and a fenced exhibit of their own habitat.\r\n";
}

void addHelp(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "help.cfg", kHelpConfig);
    b.addToArchive(kArchive, "ui/help.lyt", helpWindow());
}

} // namespace sample

} // namespace kx1
