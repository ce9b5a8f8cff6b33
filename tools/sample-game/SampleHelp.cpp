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
    LytWriter lyt;
    lyt.layoutInfo({{"id", "38"}, {"layer", "1"}, {"x", "center"}, {"y", "40"}, {"dx", "480"}, {"dy", "360"}});
    lyt.element("back", "UIImage", {{"normal", "ui/gamescrn/panel.bmp"}, {"x", "0"}, {"y", "0"}})
        .element("title", "UIImage",
                 {{"normal", "ui/gamescrn/title.bmp"}, {"x", "0"}, {"y", "0"}, {"alias", "-1"}, {"id", "381"}})
        .element("close", "UIButton", at(382, 412, 4, 64, 24),
                 {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "2"}})
        .element("topics", "UIListBox", at(28003, 12, 40, 168, 300), font())
        .element("heading", "UIText", at(28002, 192, 40, 276, 20), font())
        .element("text", "UIText", at(28005, 192, 68, 276, 272),
                 join(LytWriter::colour("forecolor", 255, 240, 200), {{"font", "25003"}, {"fontsize", "25004"}}));
    return lyt.text();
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
