// The zoo status window and the research window. The zoo status window shows one page at a time, chosen by
// its tabs: the zoo (name, admission, counts, marketing, cash and value), its books of four months, four
// graphs of the last twelve months (one at a time), the awards won, the buildings that sell to guests, and the
// research done. The research window shows what the two branches work on and, for the branch of the
// pressed tab, its categories, funding and current project. Our own arrangement; the element ids are the
// ones the game screen looks up.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using Keys = testkit::LytWriter::Keys;

constexpr int kStatusW = 540, kStatusH = 430;
constexpr int kPageTop = 64, kPageW = kStatusW - 24, kPageH = kStatusH - kPageTop - 10;

// A tab that shows the page of its target: pressed, it stays pressed until another tab is.
Keys tabKeys(int page, bool first) {
    return {{"action", "3"}, {"target", std::to_string(page)}, {"state", first ? "4104" : "4096"}};
}

// A label and the value beside it.
void row(Layout& l, const std::u16string& label, int id, int x, int y, int labelW, int valueW, bool edit = false) {
    l.label(label, x, y, labelW, kBold);
    if (edit)
        l.edit(id, x + labelW + 4, y, valueW, kText);
    else
        l.value(id, x + labelW + 4, y, valueW, kText);
}

// The economy's admission multiple, its cAdmissionMultiple in economy.cfg (SampleEconomy.cpp): a guest pays it
// times the admission price, a child half of that.
constexpr char kAdmissionMultiple[] = "3.5";

// "An adult pays 3.5 x", before the price it multiplies.
std::u16string paysLabel(const std::u16string& who) {
    std::u16string text = who + u" pays ";
    for (const char c : std::string(kAdmissionMultiple))
        text += char16_t(c);
    return text + u" \u00d7";
}

std::string overviewPage() {
    Layout p = Layout::page(14101, 12, kPageTop, kPageW, kPageH);
    p.label(u"Zoo name:", 0, 4, 110, kBold, "", {{"id", "4198"}});
    p.well(114, 0, 250, 24);
    p.edit(4199, 120, 4, 238, kBold);
    p.label(u"Admission:", 0, 38, 110, kBold);
    p.icon(4191, 114, 34, 22, 22, "minus", u"Lower the admission price by 25 cents.", {{"repeating", "1"}});
    p.well(140, 34, 80, 22);
    p.edit(4190, 146, 38, 70, kBold);
    p.icon(4195, 224, 34, 22, 22, "plus", u"Raise the admission price by 25 cents.", {{"repeating", "1"}});
    // What a guest pays at the gate: the multiple, then the price it multiplies (half of it for a child).
    p.label(paysLabel(u"An adult"), 252, 38, 136, kText, "", {{"id", "14193"}});
    p.value(4193, 392, 38, 80, kText);
    p.label(paysLabel(u"A child"), 252, 56, 136, kText, "", {{"id", "14194"}});
    p.value(4194, 392, 56, 80, kText);

    // The zoo in numbers, in two columns.
    const struct {
        const char16_t* label;
        int id;
    } counts[] = {{u"Animals:", 4115}, {u"Exhibits:", 4117},   {u"Guests in the zoo:", 4121},
                  {u"Staff:", 4122},   {u"Fun things:", 4119}, {u"Guests admitted:", 4171}};
    for (int i = 0; i < 6; ++i)
        row(p, counts[i].label, counts[i].id, (i / 3) * 256, 78 + (i % 3) * 22, 150, 90);

    p.label(u"Marketing:", 0, 156, 110, kBold);
    p.icon(4052, 114, 152, 22, 22, "left", u"A smaller marketing campaign.");
    p.value(4054, 142, 156, 310, kText);
    p.icon(4053, 458, 152, 22, 22, "right", u"A bigger marketing campaign.");

    row(p, u"Cash:", 3926, 0, 198, 150, 120);
    row(p, u"This month so far:", 3991, 0, 220, 150, 120);
    row(p, u"Value of the zoo:", 3928, 0, 242, 150, 120);
    return p.text();
}

std::string financesPage() {
    Layout p = Layout::page(14102, 12, kPageTop, kPageW, kPageH);
    const struct {
        const char16_t* label;
        int id;
    } rows[] = {{u"Guests admitted", 3930},
                {u"Admissions", 3931},
                {u"Donations", 3938},
                {u"Concessions", 3936},
                {u"Shows", 3942},
                {u"Sales", 3939},
                {u"Construction", 3932},
                {u"Animals", 3933},
                {u"Upkeep", 3934},
                {u"Staff", 3937},
                {u"Research", 3935},
                {u"Marketing", 3940},
                {u"Total", 3941}};
    p.well(0, 20, kPageW, 13 * 21 + 6);
    int y = 24;
    for (const auto& r : rows) {
        p.label(r.label, 8, y, 130, r.id == 3941 ? kBold : kText);
        y += 21;
    }
    // The month columns in the order of the months: the window fills column 0 with this month and columns 1 to 3
    // with three, two and one month back, so column 0 stands at the right.
    for (int c = 0; c < 4; ++c) {
        const int x = 150 + 88 * (c == 0 ? 3 : c - 1);
        p.value(3920 + c, x, 2, 84, kBold, "right");
        y = 24;
        for (const auto& r : rows) {
            p.value(r.id + 15 * c, x, y, 84, r.id == 3941 ? kBold : kText, "right");
            y += 21;
        }
    }
    return p.text();
}

// One graph on a page of its own, with its bar style toggle.
std::string graphPage(int page, int graph, int style, const std::u16string& title, bool money) {
    Layout p = Layout::page(page, 0, 32, kPageW, kPageH - 32);
    p.label(title, 0, 4, 300, kBold);
    p.button(style, kPageW - 90, 0, 90, 22, u"Bars", u"Show bars in place of a line.", {{"state", "2048"}});
    Keys keys = join(at(graph, 0, 30, kPageW, kPageH - 72), fontKeys(kSmall));
    keys = join(keys, {{"maxbarwidth", "40"}, {"barspacing", "12"}, {"numylabels", "6"}});
    for (const auto& [key, rgb] : std::vector<std::pair<std::string, std::string>>{{"linecolor", "240;200;70"},
                                                                                   {"boxcolor", "90;150;80"},
                                                                                   {"axislinecolor", "200;190;150"},
                                                                                   {"pointcolor", "30;40;30"},
                                                                                   {"xlabelcolor", "236;222;170"},
                                                                                   {"ylabelcolorpos", "150;220;130"},
                                                                                   {"pointlabelcolor", "150;220;130"}})
        keys.emplace_back(key, rgb);
    if (money)
        keys.emplace_back("yismoney", "1");
    p.element("graph", "UIGraph", keys);
    return p.text();
}

std::string graphsPage() {
    Layout p = Layout::page(14103, 12, kPageTop, kPageW, kPageH);
    // The tabs carry the base game's button ids, which the program's own checks press.
    const struct {
        int id, page;
        const char16_t* caption;
        const char16_t* tip;
    } tabs[] = {{4106, 14111, u"Rating", u"The zoo rating of each month."},
                {13982, 14112, u"Donations", u"The donations of each month."},
                {13983, 14113, u"Profit", u"What each month earned, less what it cost."},
                {13984, 14114, u"Guests", u"The guests in the zoo each month."}};
    std::vector<int> ids;
    int x = 0;
    for (const auto& t : tabs) {
        p.button(t.id, x, 0, 100, 22, t.caption, t.tip, tabKeys(t.page, ids.empty()));
        ids.push_back(t.id);
        x += 104;
    }
    p.radio(ids);
    p.nested("page1", "ui/zoostat/rating.lyt");
    p.nested("page2", "ui/zoostat/donate.lyt");
    p.nested("page3", "ui/zoostat/profit.lyt");
    p.nested("page4", "ui/zoostat/guests.lyt");
    return p.text();
}

std::string buildingsPage() {
    Layout p = Layout::page(14104, 12, kPageTop, kPageW, kPageH);
    // Sort buttons with their labels over the list's columns: name, months open, guests, profit, per month.
    const struct {
        const char16_t* label;
        const char16_t* tip;
        int x, w;
    } columns[] = {{u"Building", u"Sort by the buildings' names.", 0, 150},
                   {u"Months", u"Sort by the months each has been open.", 208, 60},
                   {u"Guests", u"Sort by the guests each has served.", 276, 60},
                   {u"Profit", u"Sort by what each has earned.", 350, 64},
                   {u"A month", u"Sort by what each earns a month.", 428, 80}};
    std::vector<int> sorts;
    for (int k = 0; k < 5; ++k) {
        p.icon(4175 + k, columns[k].x, 0, 18, 18, "sort", columns[k].tip, {{"state", k == 0 ? "4104" : "4096"}});
        // The label turns bright while its column sorts the list.
        p.label(columns[k].label, columns[k].x + 22, 2, columns[k].w - 22, kBold, "",
                {{"id", std::to_string(4184 + k)}});
        sorts.push_back(4175 + k);
    }
    p.radio(sorts);
    p.list(
        4172, 0, 24, kPageW, kPageH - 30,
        {{"column", "0"}, {"column", "2"}, {"column", "200"}, {"column", "268"}, {"column", "336"}, {"column", "420"}});
    return p.text();
}

std::string researchPage() {
    Layout p = Layout::page(14105, 12, kPageTop, kPageW, kPageH);
    p.label(u"Research done", 0, 0, kPageW, kBold);
    p.list(4164, 0, 22, kPageW, kPageH - 30, {{"miniconwidth", "30"}, {"miniconheight", "24"}});
    return p.text();
}

std::string awardsPage() {
    Layout p = Layout::page(14106, 12, kPageTop, kPageW, kPageH);
    p.label(u"Awards won", 0, 0, 250, kBold);
    p.label(u"Zoos win awards each year for their guests, their animals and their exhibits.", 0, 20, kPageW, kText);
    p.list(4124, 0, 44, kPageW, kPageH - 52, {{"miniconwidth", "30"}, {"miniconheight", "24"}});
    return p.text();
}

std::string zooStatusWindow() {
    Layout w = Layout::window(14, overDockCentre(kStatusH), kStatusW, kStatusH, u"Zoo Status");
    addZooStatusClose(w, kStatusW);
    const struct {
        int page;
        const char16_t* caption;
        const char16_t* tip;
        const char* file;
    } tabs[] = {{14101, u"The Zoo", u"Your zoo's name, admission price, marketing and money.", "ui/zoostat/zoo.lyt"},
                {14102, u"Books", u"Money in and out over the last four months.", "ui/zoostat/books.lyt"},
                {14103, u"Graphs", u"How the zoo did over the last twelve months.", "ui/zoostat/graphs.lyt"},
                {14106, u"Awards", u"The awards your zoo has won.", "ui/zoostat/awards.lyt"},
                {14104, u"Buildings", u"The buildings that sell to your guests.", "ui/zoostat/shops.lyt"},
                {14105, u"Research", u"The research your zoo has done.", "ui/zoostat/research.lyt"}};
    // The tabs carry the base game's button ids, which the program's own checks press.
    const int tabIds[] = {4104, 4154, 4153, 4105, 4180, 4181};
    std::vector<int> ids;
    int x = 12;
    for (const auto& t : tabs) {
        const int id = tabIds[ids.size()];
        w.button(id, x, 34, 82, 24, t.caption, t.tip, tabKeys(t.page, ids.empty()));
        w.nested("page" + std::to_string(ids.size()), t.file);
        ids.push_back(id);
        x += 86;
    }
    w.radio(ids);
    return w.text();
}

std::string researchWindow() {
    const int w = 420, h = 380;
    Layout r = Layout::window(15, overDockCentre(h), w, h, u"Research");
    // What each branch works on.
    r.label(u"Now researching", 12, 34, 300, kBold);
    r.well(10, 54, w - 20, 84);
    r.image(4019, 16, 60, 32, 32);
    r.labelOf(23100, 56, 58, 160, kSmall);
    r.value(4016, 56, 74, 240, kText);
    r.bar(4018, 300, 78, 100, u"Done: %d%");
    r.image(4020, 16, 100, 32, 32);
    r.labelOf(23102, 56, 98, 160, kSmall);
    r.value(4012, 56, 114, 240, kText);
    r.bar(4014, 300, 118, 100, u"Done: %d%");

    // The branch of the pressed tab.
    r.button(4009, 12, 148, 180, 24, u"Animal Research", u"The animal branch: care and new species.",
             {{"state", "4104"}}, 4109);
    say(4109, u"Research that helps you care for animals and bring new species to your zoo.");
    r.button(4010, 200, 148, 180, 24, u"Building Research", u"The building branch: better stalls.", {{"state", "4096"}},
             4110);
    say(4110, u"Research that makes your food stands and shops better.");
    r.radio({4009, 4010});
    r.value(4001, 12, 178, w - 24, 38, kText, "");
    r.label(u"Work on:", 12, 222, 200, kBold);
    r.list(4022, 12, 242, 200, 82, {{"toggleselect", "1"}, {"miniconwidth", "22"}});
    r.label(u"Funding:", 224, 222, 180, kBold);
    r.icon(4003, 224, 244, 22, 22, "minus", u"Spend less on this branch.");
    r.value(4006, 250, 248, 124, kText, "center");
    r.icon(4004, 378, 244, 22, 22, "plus", u"Spend more on this branch.");
    r.label(u"Category:", 224, 276, 80, kText);
    r.value(4024, 306, 276, 100, kText);
    r.label(u"Project:", 224, 296, 80, kText);
    r.value(4025, 306, 296, 100, kText);
    r.image(4029, 12, 334, 32, 32);
    r.bar(4027, 56, 346, 200, u"This project is %d% done.");
    return r.text();
}

// The marketing campaigns the zoo status window steps through: their names (the monthly cost in front of the
// campaign's size), monthly costs and the guests they bring.
std::string marketingList() {
    std::string text = "[marketing]\r\nfunding = none\r\nfunding = min\r\nfunding = radio\r\n";
    const struct {
        const char* section;
        const char16_t* name;
        int cost, benefit;
    } campaigns[] = {{"none", u"%s none", 0, 0}, {"min", u"%s min", 200, 5}, {"radio", u"%s radio", 900, 10}};
    for (const auto& c : campaigns)
        text += std::string("\r\n[") + c.section + "]\r\nname = " + std::to_string(say(c.name)) +
                "\r\ncost = " + std::to_string(c.cost) + "\r\nbenefit = " + std::to_string(c.benefit) + "\r\n";
    return text;
}

} // namespace

void addStatusWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "mktg.cfg", "[marketing]\r\nmarketing = marketing.cfg\r\n");
    b.addToArchive(kArchive, "marketing.cfg", marketingList());
    b.addToArchive(kArchive, "ui/zoostat.lyt", zooStatusWindow());
    b.addToArchive(kArchive, "ui/zoostat/zoo.lyt", overviewPage());
    b.addToArchive(kArchive, "ui/zoostat/books.lyt", financesPage());
    b.addToArchive(kArchive, "ui/zoostat/graphs.lyt", graphsPage());
    b.addToArchive(kArchive, "ui/zoostat/rating.lyt", graphPage(14111, 4150, 4152, u"The zoo rating", false));
    b.addToArchive(kArchive, "ui/zoostat/donate.lyt", graphPage(14112, 13978, 13992, u"Donations", true));
    b.addToArchive(kArchive, "ui/zoostat/profit.lyt", graphPage(14113, 13967, 13995, u"Profit", true));
    b.addToArchive(kArchive, "ui/zoostat/guests.lyt", graphPage(14114, 13965, 13998, u"Guests in the zoo", false));
    b.addToArchive(kArchive, "ui/zoostat/shops.lyt", buildingsPage());
    b.addToArchive(kArchive, "ui/zoostat/research.lyt", researchPage());
    b.addToArchive(kArchive, "ui/zoostat/awards.lyt", awardsPage());
    b.addToArchive(kArchive, "ui/research.lyt", researchWindow());
}

} // namespace sample

} // namespace kx1
