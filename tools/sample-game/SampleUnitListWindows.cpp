// The list windows of the zoo's units that the HUD's list pad opens: the Animal List (panel 16) and the Guest
// List (panel 12), each with six category tabs and a count per category over one list of units, and the pad
// itself, left of the view pad, with the Message List's button (1006) beside them.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <map>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

struct Category {
    int button;
    int count;
    const char16_t* caption;
};

// A list window: the category tabs in a row, each with its count under it, the title of the chosen category,
// and the list of units.
std::string unitList(int panel, const std::u16string& caption, int title, int list,
                     const std::vector<Category>& categories) {
    const int w = 380, h = 300;
    Layout l = Layout::window(panel, overDockRight(w, h), w, h, caption);
    std::vector<int> tabs;
    for (size_t i = 0; i < categories.size(); ++i) {
        const int x = 10 + int(i) * 60;
        l.button(categories[i].button, x, 34, 56, 20, categories[i].caption, categories[i].caption);
        l.value(categories[i].count, x, 56, 56, kText, "center");
        tabs.push_back(categories[i].button);
    }
    l.radio(tabs);
    l.value(title, 10, 74, w - 20, kBold);
    l.well(10, 92, w - 20, h - 102);
    l.list(list, 12, 94, w - 24, h - 106);
    return l.text();
}

} // namespace

void addListPad(Layout& hud) {
    constexpr int kListPadId = 1036;
    hud.element("listpad", "UIImage",
                {{"id", std::to_string(kListPadId)},
                 {"anchor", std::to_string(kViewPadId)},
                 {"normal", picture("dock", 80, 30)},
                 {"x", "-84"},
                 {"y", "0"},
                 {"layer", "1"}});
    const Layout::Keys pad{{"anchor", std::to_string(kListPadId)}, {"layer", "2"}, {"action", "3"}, {"state", "2048"}};
    auto toggle = [&](int id, int x, int target, const char* glyph, const std::u16string& tip) {
        Layout::Keys keys = pad;
        keys.push_back({"target", std::to_string(target)});
        hud.icon(id, x, 5, 20, 20, glyph, tip, keys);
    };
    toggle(1012, 6, 16, "paw", u"Animal List: every animal of your zoo.");
    toggle(1019, 30, 12, "people", u"Guest List: every guest in your zoo.");
    toggle(1006, 54, 29, "menu", u"Message List: the messages of the message line.");
}

void addUnitListWindows(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/animlist.lyt",
                   unitList(16, u"Animal List", 3835, 3805,
                            {{3815, 3816, u"All"},
                             {3817, 3818, u"Unhappy"},
                             {3819, 3820, u"Sick"},
                             {3821, 3822, u"Hungry"},
                             {3823, 3824, u"Homes"},
                             {3838, 3839, u"Loose"}}));
    b.addToArchive(kArchive, "ui/guestlst.lyt",
                   unitList(12, u"Guest List", 3727, 3705,
                            {{3715, 3716, u"All"},
                             {3717, 3718, u"Unhappy"},
                             {3719, 3720, u"Thirsty"},
                             {3721, 3722, u"Hungry"},
                             {3723, 3724, u"Restroom"},
                             {3725, 3726, u"Tired"}}));
}

void addUnitListTexts(std::map<uint32_t, std::u16string>& strings) {
    // The titles of the categories, the animals' then the guests'.
    const std::pair<uint32_t, const char16_t*> titles[] = {{3825, u"All Animals"},
                                                           {3826, u"Unhappy Animals"},
                                                           {3827, u"Sick Animals"},
                                                           {3828, u"Hungry Animals"},
                                                           {3829, u"Animals Wanting a Better Home"},
                                                           {3840, u"Escaped Animals"},
                                                           {3727, u"All Guests"},
                                                           {3728, u"Unhappy Guests"},
                                                           {3729, u"Thirsty Guests"},
                                                           {3730, u"Hungry Guests"},
                                                           {3731, u"Guests Needing a Restroom"},
                                                           {3732, u"Tired Guests"}};
    for (const auto& [id, text] : titles)
        strings[id] = text;
}

} // namespace kx1::sample
