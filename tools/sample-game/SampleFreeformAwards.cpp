// The walled park's further freeform goals: the zoo's first exhibit with animals wins award 1 with its popup; a young
// zebra born in the zoo brings a $50,000 donation with a pausing popup; and milestones of guests, animals, cash,
// species and rating each post one message.

#include "SampleGameParts.h"

#include <map>
#include <string>

namespace kx1 {

namespace sample {

namespace {

// A milestone: measured by rule (a, b), met at `value` or more, posting message `text` once.
struct Milestone {
    const char* section;
    int rulea;
    int ruleb;
    int value;
    uint32_t text;
    const char16_t* message;
};

const Milestone kMilestones[] = {
    {"guests250", 1, 3, 250, 29101, u"250 guests are in your zoo at once!"},
    {"guests500", 1, 3, 500, 29102, u"500 guests are in your zoo at once!"},
    {"guests1000", 1, 3, 1000, 29103, u"1,000 guests are in your zoo at once!"},
    {"animals25", 1, 4, 25, 29104, u"Your zoo keeps 25 animals."},
    {"animals50", 1, 4, 50, 29105, u"Your zoo keeps 50 animals."},
    {"animals100", 1, 4, 100, 29106, u"Your zoo keeps 100 animals."},
    {"cash250k", 1, 7, 250000, 29107, u"Your zoo has $250,000 in the bank."},
    {"cash500k", 1, 7, 500000, 29108, u"Your zoo has $500,000 in the bank."},
    {"cash1m", 1, 7, 1000000, 29109, u"Your zoo has a million dollars in the bank!"},
    {"species10", 1, 6, 10, 29110, u"Ten species live in your exhibits."},
    {"species20", 1, 6, 20, 29111, u"Twenty species live in your exhibits."},
    {"rating75", 1, 2, 75, 29112, u"Your zoo's rating has reached 75."},
    {"rating90", 1, 2, 90, 29113, u"Your zoo's rating has reached 90!"},
    {"exhibits10", 3, 0, 10, 29114, u"Your zoo has ten exhibits."},
    {"exhibits25", 3, 0, 25, 29115, u"Your zoo has 25 exhibits."},
    {"awards3", 1, 11, 3, 29116, u"Your zoo has won three awards."},
};

std::string goalsText() {
    std::string list = "best_exhibit1;best_exhibit1_popup;panda_donate;panda_donate_popup";
    for (const Milestone& m : kMilestones)
        list += std::string(";") + m.section;
    std::string t = "[goals]\r\ngoal=" + list + "\r\n";
    // Award 1: an exhibit with animals in it.
    t += "[best_exhibit1]\r\nrulea=3\r\nruleb=1\r\ntype=0\r\nvalue=1\r\nsticky=1\r\ntrulea=6\r\ntarga=1\r\n";
    t += "[best_exhibit1_popup]\r\nrulea=3\r\nruleb=1\r\ntype=0\r\nvalue=1\r\nsticky=1\r\ntrulea=2\r\ntruleb=0\r\n"
         "targa=1\r\n";
    // A young zebra (sex-and-age code 3) born in the zoo.
    t += "[panda_donate]\r\nrulea=2\r\nruleb=2\r\narga=5004\r\nargb=3\r\ntype=0\r\nvalue=1\r\nsticky=1\r\n"
         "trulea=3\r\ntruleb=0\r\ntarga=50000\r\n";
    t += "[panda_donate_popup]\r\nrulea=2\r\nruleb=2\r\narga=5004\r\nargb=3\r\ntype=0\r\nvalue=1\r\nsticky=1\r\n"
         "trulea=2\r\ntruleb=0\r\ntarga=2\r\n";
    for (const Milestone& m : kMilestones)
        t += std::string("[") + m.section + "]\r\nrulea=" + std::to_string(m.rulea) +
             "\r\nruleb=" + std::to_string(m.ruleb) + "\r\ntype=0\r\nvalue=" + std::to_string(m.value) +
             "\r\nsticky=1\r\ntrulea=1\r\ntarga=" + std::to_string(m.text) + "\r\n";
    t += "[1]\r\nlayout=1\r\nbackground=ui/scenario/back\r\nok=1\r\nlongtext1=SAMPLE_award1\r\n";
    t += "[2]\r\nlayout=1\r\nbackground=ui/scenario/back\r\nok=1\r\npause=1\r\nlongtext1=SAMPLE_donation\r\n";
    return t;
}

} // namespace

const char kFreeformAwardsFile[] = "freeform/ffawards.scn";

void addFreeformAwards(SampleGameBuilder& b) {
    b.addToArchive("scenarios.kxd", kFreeformAwardsFile, goalsText());
    b.addToArchive("scenarios.kxd", "freeform/award1.txt",
                   "Congratulations! Your first exhibit with animals in it has won the First Exhibit Award.\r\n");
    b.addToArchive("scenarios.kxd", "freeform/donation.txt",
                   "A young zebra has been born in your zoo. A wildlife fund is so pleased that it donates $50,000 "
                   "to the zoo.\r\n");
}

void addFreeformAwardTexts(std::map<uint32_t, std::u16string>& strings) {
    strings[29001] = u"First Exhibit Award";
    for (const Milestone& m : kMilestones)
        strings[m.text] = m.message;
}

} // namespace sample

} // namespace kx1
