// The help window (panel 38) and its topics: help.cfg naming each topic's title text and its text
// resource, the window's layout with the topic list, the title and the text, and the texts themselves.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <iterator>
#include <string>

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

// The further topics, one short text each: title and text. Their titles are texts 28104 on, their text
// resources SAMPLE_HELP_<number>.
const struct {
    // UTF-16, because addHelpTexts copies it into the string table, whose values are
    // std::u16string. An entry's place in the table decides its number, so inserting or reordering
    // entries renumbers the ones after it in both the config and the texts.
    const char16_t* title;
    // Narrow text without a line ending; addHelpTexts appends the CR LF when it stores it.
    const char* text;
} kMoreTopics[] = {
    {u"Paths", "Guests walk only on paths. Drag from tile to tile to lay one."},
    {u"Fences", "Drag a fence along the ground; close the loop to make an exhibit."},
    {u"Gates", "Every exhibit gets a gate. Move it with the Move Gate button."},
    {u"Exhibits", "An exhibit's window shows its animals, its habitat and its visitors."},
    {u"Tanks", "Tank walls hold water. Drag a wall up or down to change its height."},
    {u"Water Filters", "A filter keeps a tank's water clean. Worn filters need a keeper."},
    {u"Terrain", "Paint the ground with a texture, or raise and lower it."},
    {u"Plants", "Trees and plants make an exhibit feel like home to its animals."},
    {u"Rocks", "Rocks give climbing animals something to stand on."},
    {u"Shelters", "Shelters let animals rest out of sight of the guests."},
    {u"Toys", "Toys keep animals busy and happy."},
    {u"Keepers", "Keepers feed the animals and clean their exhibits."},
    {u"Maintenance Workers", "Maintenance workers empty the bins and mend the fences."},
    {u"Tour Guides", "Tour guides take guests along the exhibits."},
    {u"Marine Specialists", "Marine specialists look after the animals in the tanks."},
    {u"Guests", "Guests come to see animals. Watch their thoughts to learn what they need."},
    {u"Food Stands", "Hungry guests look for a food stand near the path."},
    {u"Drink Stands", "Thirsty guests look for a drink stand near the path."},
    {u"Restrooms", "Guests need restrooms. Put a few along the busy paths."},
    {u"Benches", "Tired guests sit down on a bench or at a picnic table."},
    {u"Play Areas", "Children love swings, slides and bouncy castles."},
    {u"Trash", "Bins keep the paths clean. Litter makes guests unhappy."},
    {u"Donations", "Happy guests leave donations in the boxes by the exhibits."},
    {u"Admission", "Set the admission price in the Zoo Status window."},
    {u"Marketing", "A marketing campaign brings more guests, at a price each month."},
    {u"Research", "Fund research to find new animals, items and care."},
    {u"Awards", "Awards are given each year for the zoo's best work."},
    {u"The Zoo Rating", "The rating sums up your animals, guests, value and care."},
    {u"Animal Happiness", "Animals are happy with the right habitat, company and food."},
    {u"Animal Health", "Sick animals need a keeper's care. Check on them often."},
    {u"Young Animals", "Content animals raise young ones in their exhibit."},
    {u"Escapes", "A low or broken fence lets animals out. Mend fences in time."},
    {u"Scenarios", "A scenario sets goals to reach in a given time."},
    {u"Freeform", "In freeform play you build the zoo you like."},
    {u"Saving", "Save your zoo from the game menu."},
    {u"Loading", "Load a saved zoo from the main menu or the game menu."},
    {u"Options", "The options change the sound, the screen and the game."},
    {u"Sound", "Set the music and the sound effects in the options."},
    {u"Display", "Choose the screen size and the renderer in the options."},
    {u"Add-ons", "Add-ons bring new animals and items; turn them on or off."},
    {u"Updates", "The game can look for updates when it starts."},
    {u"The Map", "The small map shows the whole zoo. Click it to go there."},
    {u"Views", "Turn the view to see the zoo from all four sides."},
    {u"Zoom", "Zoom in to see details, or out to see more of the zoo."},
    {u"The Bulldozer", "The bulldozer removes what you point at and pays part of it back."},
    {u"Undo", "Undo takes back the last thing you built."},
    {u"Messages", "Messages tell you what happens in the zoo. The list keeps them."},
};

// help.cfg: the four topics above, then the further topics.
std::string helpConfig() {
    // One pass fills two pieces, because the topic lines and the topic sections go to different
    // places in the file.
    std::string list, sections;
    for (size_t i = 0; i < std::size(kMoreTopics); ++i) {
        // The number comes from the table position: entry 0, Paths, is 28104, and the last of the
        // 47 entries, Messages, is 28150. addHelpTexts counts from the same base, and the two must
        // change together or titles and texts would no longer match their topics.
        const std::string id = std::to_string(28104 + i);
        list += "topic = t" + id + "\n";
        // The leading newline puts a blank line before each section, as in the fixed part. For
        // Paths this gives [t28104] with title 28104 and text SAMPLE_HELP_28104.
        sections += "\n[t" + id + "]\ntitle = " + id + "\ntext = SAMPLE_HELP_" + id + "\n";
    }
    std::string text = kHelpConfig;
    // The list of topics is the first section: the further topics join its end.
    text.insert(text.find("\n\n") + 1, list);
    // The sections follow [animals], the last fixed one, whose final line already ends in a
    // newline.
    return text + sections;
}

// Builds the window as a title and text column beside the topic list. Sizes are mostly written as
// w or h less a margin, so the right column and the heights follow a change of the window's size,
// while the list stays 180 wide.
std::string helpWindow() {
    const int w = 540, h = 400;
    Layout l = Layout::window(38, overDockCentre(h), w, h, u"Help");
    l.label(u"Topics", 12, 34, 180, kBold);
    // The list spans x 12 to 192 and y 54 to 390, leaving 10 pixels below it in the 400 high
    // window.
    l.list(28003, 12, 54, 180, h - 64);
    l.value(28002, 208, 34, w - 220, kHeading);
    // The well runs from x 204 to 528, level with the list at top and bottom. The text element
    // lies inside it, inset 8 pixels on the left and 6 on the other sides, so the two need to be
    // moved together.
    l.well(204, 54, w - 216, h - 64);
    // The topic's text, broken into lines 272 pixels wide; until a topic is chosen, where to start.
    l.element(
        "text", "UIText",
        join(at(28005, 212, 60, w - 230, h - 76), {{"textid", std::to_string(say(u"Choose a topic on the left."))}}),
        fontKeys({25003, 25004}));
    return l.text();
}

} // namespace

// Supplies the strings and texts that helpConfig and helpWindow refer to only by number or name.
// Entries are assigned by key, so one already in either map under the same key is replaced.
void addHelpTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts) {
    // This and the next string are the two numbers helpWindow passes to fontKeys for the topic
    // text: a font name and a size, the size written as text.
    strings[25003] = u"Arial";
    strings[25004] = u"10";
    strings[28101] = u"Welcome";
    strings[28102] = u"Money";
    strings[28103] = u"Animals";
    // The %s is stored as it stands; nothing is filled in here.
    texts["SAMPLE_HELP_INTRO"] = "Welcome to the sample game, version %s.\r\n\r\n"
                                 "Build paths, adopt animals and keep your guests happy.\r\n";
    texts["SAMPLE_HELP_NOTES"] = "Notes that no topic lists.\r\n";
    // The key has no spaces, while the config writes this name with spaces around it, so a reader
    // of the config has to trim the value to find this text.
    texts["SAMPLE_HELP_MONEY"] = "Guests pay at the gate and in the shops. Staff and upkeep are paid every month.\r\n";
    texts["SAMPLE_HELP_ANIMALS"] = "Animals need food, water, shelter and a fenced exhibit of their own habitat.\r\n";
    for (size_t i = 0; i < std::size(kMoreTopics); ++i) {
        // The cast brings the size_t sum down to the map's 32-bit key; the range from 28104 to
        // 28150 begins right after the three fixed titles.
        strings[uint32_t(28104 + i)] = kMoreTopics[i].title;
        texts["SAMPLE_HELP_" + std::to_string(28104 + i)] = std::string(kMoreTopics[i].text) + "\r\n";
    }
}

// Adds only the config and the layout, both to the same archive. The titles, texts and font
// strings they name come from addHelpTexts, which has to be called separately.
void addHelp(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "help.cfg", helpConfig());
    b.addToArchive(kArchive, "ui/help.lyt", helpWindow());
}

} // namespace sample

} // namespace kx1
