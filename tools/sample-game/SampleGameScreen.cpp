// The game screen's layouts: the HUD along the bottom of the window with the buttons that open the windows,
// the list of windows and the message line, the hire window, the scenario button, and the dialogs
// (question, message box, name entry, question with a picture). Our own arrangement over the pictures of
// the theme.

#include "LytWriter.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

constexpr int kToggle = 30; // the HUD's buttons

// A HUD button that opens and closes a window.
void hudToggle(Layout& hud, int id, int target, int x, const std::string& glyph, const std::u16string& tip) {
    hud.icon(id, x, 9, kToggle, kToggle, glyph, tip,
             {{"anchor", std::to_string(kDockId)},
              {"layer", "2"},
              {"action", "3"},
              {"target", std::to_string(target)},
              {"state", "2048"}});
}

// The HUD: the strip (1032) with the dock of the controls (1033) and the view pad (1034). On the dock, from
// the left: the buy windows and the bulldozer; the date strip (1035) with the pause and resume buttons and
// the date (1030); the cash panel (1037) with the cash (1016); the rating frame (1014) with the rating bar
// (1015); the windows of the zoo and the in-game menu. The left end of the strip's top is kept free for the
// scenario button's window.
std::string hud() {
    Layout hud = Layout::bare({{"id", "1"}, {"layer", "2"}});
    // Anchored elements draw under what they are anchored to in their layer, so each level of the HUD has a
    // layer of its own: the strip, the dock and the pad, what stands on them, and what stands on that.
    const Keys dock{{"anchor", std::to_string(kDockId)}, {"layer", "2"}};
    hud.element("bar", "UIImage",
                {{"id", std::to_string(kBarId)},
                 {"normal", kBarPicture},
                 {"x", "0"},
                 {"y", "bottom"},
                 {"dx", "whole"},
                 {"dynamicwidth", "1"},
                 {"layer", "0"}});
    hud.element("dock", "UIImage",
                {{"id", std::to_string(kDockId)},
                 {"anchor", std::to_string(kBarId)},
                 {"normal", picture("dock", kDockWidth, kBarHeight)},
                 {"x", "center"},
                 {"y", "0"},
                 {"layer", "1"}});
    hudToggle(hud, 1003, 3, 6, "paw", u"Adopt animals, and buy their shelters and toys.");
    hudToggle(hud, 1005, 4, 39, "house", u"Buy buildings and scenery: food stands, benches, trees.");
    hudToggle(hud, 1002, 8, 72, "fence", u"Build fences, paths and plant foliage and rocks.");
    hudToggle(hud, 1010, 10, 105, "person", u"Hire staff: keepers, maintenance workers and guides.");
    hud.icon(1028, 138, 9, kToggle, kToggle, "bulldozer", u"Bulldozer: click anything you built to remove it.",
             join(dock, {{"state", "2048"}}));
    // One buy window at a time.
    hud.radio({1003, 1005, 1010, 1002});

    // The date strip: its picture is the background of the date box that the game screen widens. It stands
    // on the window's bottom edge with the Pause button at its origin, (171, 566) of an 800 x 600 window, where
    // the speed control's face beside the button is drawn as the base game draws it.
    hud.element("datestrip", "UIImage",
                join(dock, {{"id", "1035"},
                            {"normal", "ui/main/backgnd3/backgnd3"},
                            {"x", "171"},
                            {"y", "14"},
                            {"helpid", std::to_string(tooltip(1035, u"Today's date in your zoo."))}}));
    // The buttons stand at the strip's origin and the date in the picture's well (44, 8), its text 2 inside
    // the well's rim: the game screen's own wider strip puts its date at the date's place plus the Pause
    // button's, as the base game lays it out.
    const Keys strip{{"anchor", "1035"}, {"layer", "3"}};
    hud.icon(1071, 0, 0, 34, 34, "roundpause", u"Pause the game.", strip);
    hud.icon(1072, 0, 0, 34, 34, "roundplay", u"Go on with the game.", join(strip, {{"state", "1"}}));
    hud.value(1030, 44, 8, 150, kBold, "", join(strip, {{"border", "2"}}));
    // The cash panel, on the bottom edge beside the date strip.
    hud.element("cashpanel", "UIImage",
                join(dock, {{"id", "1037"},
                            {"normal", "ui/main/backgnd4/backgnd4"},
                            {"x", "376"},
                            {"y", "14"},
                            {"helpid", std::to_string(tooltip(1037, u"Your zoo's cash."))}}));
    // The cash in the HUD's money font (1017, 1018).
    hud.value(1016, 20, 9, 92, Font{1017, 1018}, "center", {{"anchor", "1037"}, {"layer", "3"}});
    // The rating: its frame, as tall as the cash panel, the slot of its bar and the bar. The frame sits beside
    // the cash panel, placed against it, and leaves 20 pixels before the next button: the game speed control's
    // wider date box pushes the cash box and the rating that far to the right.
    hud.element("ratingframe", "UIImage",
                {{"anchor", "1037"},
                 {"layer", "2"},
                 {"id", "1014"},
                 {"normal", "ui/sample/rating/rating"},
                 {"x", "124"},
                 {"y", "0"}});
    const Keys frame{{"anchor", "1014"}, {"layer", "3"}};
    hud.label(u"Zoo rating", 4, 3, 66, kSmall, "", frame);
    hud.element("ratingslot", "UIImage",
                join(frame, {{"id", "1080"}, {"x", "4"}, {"y", "20"}, {"dx", "66"}, {"dy", "10"}}));
    hud.bar(1015, 4, 20, 66, u"Zoo rating: %d of 100. Happy animals and guests raise it.",
            {"barbad", "barmiddle", "bargood"}, join(frame, {{"transition", "34"}, {"transition", "67"}}));

    hudToggle(hud, 1046, 14, 600, "chart", u"Zoo status: your finances, the admission price and marketing.");
    hudToggle(hud, 1047, 15, 633, "flask", u"Research: choose what your scientists work on.");
    hudToggle(hud, 1049, 30, 666, "exhibit", u"Exhibits: every exhibit of your zoo and how it does.");
    hudToggle(hud, 1031, 31, 699, "people", u"Staff: everyone who works in your zoo.");
    hudToggle(hud, 1051, 38, 732, "help", u"Help: how to run your zoo.");
    hudToggle(hud, 1004, 5, 765, "menu", u"Game options: load, save, the settings, or leave the game.");

    // The view pad above the strip's right end, with the Goals button at its end.
    constexpr int kGoalsWidth = 44;
    hud.element("viewpad", "UIImage",
                {{"id", std::to_string(kViewPadId)},
                 {"anchor", std::to_string(kBarId)},
                 {"normal", picture("dock", 108 + kGoalsWidth, 30)},
                 {"x", "right"},
                 {"y", "-30"},
                 {"layer", "1"}});
    const Keys pad{{"anchor", std::to_string(kViewPadId)}, {"layer", "2"}};
    hud.icon(1023, 6, 5, 20, 20, "zoomout", u"Zoom out.", pad);
    hud.icon(1007, 30, 5, 20, 20, "zoomin", u"Zoom in.", pad);
    // The turns answer the actions 1009 and 1008.
    hud.icon(1058, 54, 5, 20, 20, "turnleft", u"Turn the view to the left.",
             join(pad, {{"action", "1"}, {"target", "1009"}}));
    hud.icon(1059, 78, 5, 20, 20, "turnright", u"Turn the view to the right.",
             join(pad, {{"action", "1"}, {"target", "1008"}}));
    // The Scenario information button, named for what it shows: it opens the goals window; the game greys it in a
    // freeform zoo.
    hud.button(4107, 102, 5, kGoalsWidth, 20, u"Goals",
               u"Goals: the scenario's story and every goal, the optional ones too, each with how it stands.",
               join(pad, {{"action", "3"}, {"target", "803"}, {"state", "2048"}}));
    addListPad(hud);
    addClosingHudButtons(hud, kViewPadId);
    return hud.text();
}

std::string panelList() {
    LytWriter lyt;
    lyt.element("hud", "UILayout", {{"layout", "ui/gamescrn.lyt"}, {"state", "1"}})
        .element("adopt", "UILayout", {{"layout", "ui/adopt.lyt"}})
        .element("buildings", "UILayout", {{"layout", "ui/buildngs.lyt"}})
        .element("hire", "UILayout", {{"layout", "ui/hire.lyt"}})
        .element("construct", "UILayout", {{"layout", "ui/constrct.lyt"}})
        .element("menu", "UILayout", {{"layout", "ui/gameopts.lyt"}})
        .element("zoostatus", "UILayout", {{"layout", "ui/zoostat.lyt"}})
        .element("research", "UILayout", {{"layout", "ui/research.lyt"}})
        .element("help", "UILayout", {{"layout", "ui/help.lyt"}})
        .element("scenario", "UILayout", {{"layout", "ui/scenbtn.lyt"}})
        .element("goals", "UILayout", {{"layout", "ui/goals.lyt"}})
        .element("messagelist", "UILayout", {{"layout", "ui/msglist.lyt"}})
        .element("animallist", "UILayout", {{"layout", "ui/animlist.lyt"}})
        .element("guestlist", "UILayout", {{"layout", "ui/guestlst.lyt"}});
    // The windows that open on one unit.
    lyt.element("animal", "UILayout", {{"layout", "ui/animal.lyt"}})
        .element("guest", "UILayout", {{"layout", "ui/guest.lyt"}})
        .element("shop", "UILayout", {{"layout", "ui/bldgshop.lyt"}})
        .element("building", "UILayout", {{"layout", "ui/bldginfo.lyt"}})
        .element("paint", "UILayout", {{"layout", "ui/paint.lyt"}})
        .element("colours", "UILayout", {{"layout", "ui/colours.lyt"}})
        .element("species", "UILayout", {{"layout", "ui/anmlinfo.lyt"}})
        .element("keeperadvice", "UILayout", {{"layout", "ui/kprinfo.lyt"}});
    // The exhibit, filter and staff windows.
    lyt.element("exhibits", "UILayout", {{"layout", "ui/exhibits.lyt"}})
        .element("tankfilter", "UILayout", {{"layout", "ui/tankfilt.lyt"}})
        .element("staff", "UILayout", {{"layout", "ui/staff.lyt"}})
        .element("helicopter", "UILayout", {{"layout", "ui/helicopt.lyt"}})
        .element("stafflist", "UILayout", {{"layout", "ui/stafflst.lyt"}})
        .element("stafftype", "UILayout", {{"layout", "ui/stafftype.lyt"}})
        .element("shows", "UILayout", {{"layout", "ui/shows.lyt"}});
    // The message line, at the top of the window in the middle.
    lyt.element("messages", "KXMessageQueue", {{"normal", picture("messages", 560, 30)}, {"x", "center"}, {"y", "6"}});
    return lyt.text();
}

// The hire window: the staff types in a list, the chosen type's name, wage and duties, and the buttons that
// turn the new member before it is placed.
std::string hireWindow() {
    const int w = 320, h = 360;
    Layout win = Layout::window(10, overDockLeft(h), w, h, u"Hire Staff");
    win.well(10, 36, w - 20, 168);
    win.element("list", "UIScrollingRegion", join(at(3640, 12, 38, w - 24, 164), {{"template", "3641"}}));
    // The cells' frame, as in the buy windows: a hidden button whose art the list takes; the chosen cell is lit.
    win.element("listcell", "UIButton",
                {{"id", "3641"}, {"animation", kCellArt}, {"iconfirst", "0"}, {"x", "0"}, {"y", "0"}});
    // The chosen type's picture frame, its name and wage, and the button that opens its information plaque.
    win.well(10, 210, w - 20, 24, {{"id", "3612"}});
    win.label(u"Hire:", 14, 214, 44, kBold, "", {{"id", "3610"}});
    win.value(3620, 60, 214, 140, kBold);
    win.value(3611, w - 112, 214, 100, kBold, "right");
    win.value(3613, 12, 240, w - 24, 70, kText, "");
    win.icon(3699, 12, h - 40, 26, 26, "info", u"All about this kind of staff.", {{"state", "2048"}});
    win.icon(3676, w - 72, h - 40, 26, 26, "turnleft", u"Turn the new member to the left before you place it.");
    win.icon(3677, w - 40, h - 40, 26, 26, "turnright", u"Turn the new member to the right before you place it.");
    return win.text();
}

// The scenario button above the left end of the HUD's strip (a window's negative y counts up from the bottom
// of what it is anchored to): the goal at hand as its caption; pressing it shows that goal's message again.
// The game screen shows it only while the goals give it a caption.
std::string scenarioButton() {
    const int w = 240, h = 32;
    Layout b = Layout::bare({{"id", "45400"},
                             {"layer", "1"},
                             {"anchor", std::to_string(kBarId)},
                             {"x", "4"},
                             {"y", std::to_string(-(kBarHeight + h + 8))},
                             {"dx", std::to_string(w)},
                             {"dy", std::to_string(h)}});
    b.button(45406, 0, 0, w, h, u"",
             u"The goal at hand: press it to read its message again. The Goals button lists every goal.");
    return b.text();
}

// The scenario's goals window, which the Scenario information button opens: the scenario's name, its story and its
// goals, one a row.
std::string goalsWindow() {
    const int w = 420, h = 300;
    Layout win = Layout::window(803, overDockCentre(h), w, h, u"Scenario Goals");
    win.value(4142, 12, 36, w - 24, kHeading);
    win.value(4143, 12, 60, w - 24, 64, kText, "");
    win.well(10, 130, w - 20, h - 140);
    win.list(4145, 14, 134, w - 28, h - 148, {{"miniconwidth", "16"}});
    return win.text();
}

// A dialog: the picture (base + 2 or + 4), the text (base + 6), the edit field (base + 8) of a name entry,
// and the four answering buttons Yes (+10), No (+11), OK (+12) and Cancel (+13); a confirmation moves Yes
// and No to their "altx".
std::string dialog(int base, bool nameEntry, int pictureOffset) {
    auto id = [base](int offset) { return base + offset; };
    const int w = 380, h = nameEntry ? 150 : 170;
    Layout d = Layout::bare({{"id", std::to_string(base)},
                             {"x", "center"},
                             {"y", "center"},
                             {"dx", std::to_string(w)},
                             {"dy", std::to_string(h)}});
    d.element("back", "UIImage", {{"normal", picture("window", w, h)}, {"x", "0"}, {"y", "0"}});
    if (nameEntry) {
        d.value(id(6), 20, 18, w - 40, 40, kBold, "");
        d.well(16, 64, w - 32, 28);
        d.edit(id(8), 24, 70, w - 48, kBold);
    } else {
        d.image(id(pictureOffset), 20, 22, 40, 40);
        d.value(id(6), 76, 22, w - 96, 90, kBold, "");
    }
    const int y = h - 40;
    d.button(id(10), 56, y, 80, 26, u"Yes", u"Yes.", {{"altx", "96"}}, 1910);
    d.button(id(11), 150, y, 80, 26, u"No", u"No.", {{"altx", "204"}}, 1911);
    d.button(id(12), (w - 80) / 2, y, 80, 26, u"OK", u"Close this message.", {}, 1912);
    d.button(id(13), 244, y, 80, 26, u"Cancel", u"Neither: go back.", {}, 1913);
    return d.text();
}

} // namespace

void addGameScreen(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/gamescrn.lyt", hud());
    b.addToArchive(kArchive, "ui/main.lyt", panelList());
    b.addToArchive(kArchive, "ui/hire.lyt", hireWindow());
    b.addToArchive(kArchive, "ui/scenbtn.lyt", scenarioButton());
    b.addToArchive(kArchive, "ui/goals.lyt", goalsWindow());
    b.addToArchive(kArchive, "ui/confirm.lyt", dialog(45000, false, 2));
    // The scenarios' panels and the end-of-scenario question: the same box under the ids of their layouts.
    b.addToArchive(kArchive, "ui/confirmm.lyt", dialog(45200, false, 4));
    b.addToArchive(kArchive, "ui/confirml.lyt", dialog(45100, false, 2));
    b.addToArchive(kArchive, "ui/newname.lyt", dialog(45300, true, 0));
}

} // namespace sample

} // namespace kx1
