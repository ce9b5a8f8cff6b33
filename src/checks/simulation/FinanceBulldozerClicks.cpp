// The finance checks after the bulldozer's rectangle: a press that slides a little into the next tile is a
// drag and sliding back makes it a click; a right click takes a drag back; a building asks before it goes and
// pays 80% back; a single path tile pays 80% as it is. Then the message history: repeats within the minimum
// interval are dropped, and the history keeps the newest 25.

#include "checks/simulation/FinanceChecks.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/ZooSim.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kx1 {

namespace {

std::string n(long long value) {
    return std::to_string(value);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// The cases build on one another: the first lays three path tiles and takes one, and the second
// needs the other two still there. Presses and releases go through the same mouse calls
// throughout, and each result is compared with the map, the marks or the object count.
void FinanceChecks::bulldozerClicks() {
    World& w = *world_;
    // The pointer is moved first, so the press happens where the world already has the mouse.
    auto pressAt = [&](int x, int y) {
        w.mouseMove(x, y);
        press(x, y);
    };
    auto releaseAt = [&](int x, int y) {
        lastRelease_ = release(x, y);
        return lastRelease_;
    };

    for (int px = 34; px <= 36; ++px)
        w.map.setPath(px, 38, "dirtpath");
    // The press point lies a quarter of the way from the midpoint of the two centres towards tile
    // 34, and the slide's end equally far towards tile 35. They are thus a quarter of the centre
    // distance apart: centres 64 px apart give 16, the most the check allows.
    int c34x = 0, c34y = 0, c35x = 0, c35y = 0;
    tileCentre(34, 38, c34x, c34y);
    tileCentre(35, 38, c35x, c35y);
    const int mx = (c34x + c35x) / 2, my = (c34y + c35y) / 2;
    const int px = mx + (c34x - mx) / 4, py = my + (c34y - my) / 4;
    const int qx = mx + (c35x - mx) / 4, qy = my + (c35y - my) / 4;
    pressAt(px, py);
    w.mouseMove(qx, qy);
    // Read before the pointer slides back, because that move is expected to clear the flag.
    const bool dragOver = w.bulldozeAreaOn;
    w.mouseMove(px, py);
    const bool clickBack = !w.bulldozeAreaOn && w.bulldozeMarkCount() == 0;
    World::ToolResult r = releaseAt(px, py);
    const int dx = std::abs(qx - px), dy = std::abs(qy - py);
    check("the bulldozer: " + n(dx) + "," + n(dy) + " px into the next tile is a drag; back by the press, a click " +
              "(0x509071)",
          dragOver && clickBack && dx <= 16 && dy <= 16);
    // A negative pathAt means the tile has no path. The two neighbours must keep theirs, which
    // shows that the release acted as a click and not as the rectangle.
    check("let go there: the pressed tile's path alone taken",
          w.map.pathAt(34, 38) < 0 && w.map.pathAt(35, 38) >= 0 && w.map.pathAt(36, 38) >= 0 && r.refund > 0);

    // The rectangle from 35,38 to 37,41 covers both remaining path tiles, so a drag that was not
    // taken back would remove them and show up in the check.
    int ax = 0, ay = 0, bx = 0, by = 0;
    tileCentre(35, 38, ax, ay);
    tileCentre(37, 41, bx, by);
    pressAt(ax, ay);
    w.mouseMove(bx, by);
    const bool dragging = w.bulldozeAreaOn;
    const bool cancelled = w.cancelAction();
    // The button is still down here. Moving on after the cancel shows that the drag does not start
    // again before the release.
    w.mouseMove(bx + 20, by + 20);
    const bool ended = !w.bulldozeAreaOn && w.bulldozeMarkCount() == 0;
    r = releaseAt(bx + 20, by + 20);
    check("a right click mid bulldozer drag takes it back, the tool kept; the release takes nothing (0x509870)",
          dragging && cancelled && ended && w.bulldozerMode() && r.refund == 0 && w.map.pathAt(35, 38) >= 0 &&
              w.map.pathAt(36, 38) >= 0);
    w.map.setPath(35, 38, "");
    w.map.setPath(36, 38, "");

    const ItemCatalog* catalog = ItemCatalog::instance();
    const ItemCatalog::Item* stand = catalog ? catalog->find("scenery/building/vendfood.ai") : nullptr;
    // Without a catalogue or this stand in it, the building case is skipped and adds no checks.
    if (stand) {
        const size_t count = w.objects.objects.size();
        int sx = 0, sy = 0;
        tileCentre(35, 42, sx, sy);
        pressAt(sx, sy);
        r = releaseAt(sx, sy);
        // This is a reference into r, so r must not be assigned again while the question is in
        // use.
        const std::string& question = r.hoveredQuestion;
        const bool asked = !question.empty() && r.refund == 0 && w.objects.objects.size() == count;
        // Only the text before the placeholder can be compared, since the rest depends on the
        // building. rfind with position 0 then tests for a prefix, and an empty opening matches
        // any question.
        std::string opening = resources_ ? resources_->getString(154) : std::string();
        if (const size_t at = opening.find("%s"); at != std::string::npos)
            opening.resize(at);
        // The cast drops the cents: a cost of 99 gives 79.2 and the text "Refund: $79". The money
        // paid back below keeps its fraction.
        const std::string refund = "Refund: $" + n(static_cast<long long>(float(stand->cost) * 0.8f));
        check("a building bulldozed is asked about first (" + quoted(question) + ")",
              asked && question.rfind(opening, 0) == 0 && question.find(refund) != std::string::npos);
        // This call stands for the Yes answer. The object count must drop by one only now, not at
        // the release above.
        const float back = w.bulldozeHovered();
        check("Yes: the building gone, $" + financeFloating(back) + " back (80% of $" + n(stand->cost) + ")",
              w.objects.objects.size() + 1 == count && std::fabs(back - float(stand->cost) * 0.8f) < 0.001f);
    }
    // The first two answers must follow the player's confirm setting, so the check also holds with
    // the setting off. The trash can must answer no either way.
    const bool confirm = ZooSim::confirmSell();
    check("buildings and the tank filter ask (cNeedsConfirm 1), a trash can doesn't",
          ZooSim::sellNeedsConfirm(resources_, "scenery/building/vendfood.ai") == confirm &&
              ZooSim::sellNeedsConfirm(resources_, "scenery/other/filter1.ai") == confirm &&
              !ZooSim::sellNeedsConfirm(resources_, "scenery/other/trshcan.ai"));
    // The fraction .9 tells the two roundings apart: cutting gives 1,234, rounding to nearest
    // would give 1,235.
    const std::string text = ZooSim::sellText(resources_, "X", 1234.9f);
    check("the question's refund cut toward zero and grouped (" + quoted(text) + ")",
          text.find("Refund: $1,234") != std::string::npos);

    // The tool is put away while the new path tile is laid and taken up again for a press and
    // release on that one tile.
    w.setBulldozer(false);
    lastRelease_ = World::ToolResult();
    w.map.setPath(38, 32, "afpath");
    w.setBulldozer(true);
    int tx = 0, ty = 0;
    tileCentre(38, 32, tx, ty);
    pressAt(tx, ty);
    const World::ToolResult tile = release(tx, ty);
    w.setBulldozer(false);
    // 80% of 18 is 14.4. The narrow tolerance rules out a refund rounded to 14 or 15.
    check("an $18 path tile bulldozed: $" + financeFloating(tile.refund) + " back (80% as it is)",
          w.map.pathAt(38, 32) < 0 && std::fabs(tile.refund - 14.4f) < 0.0001f);
}

// The history is emptied first and given back afterwards, so that what the zoo had posted before neither
// swallows the growth under the cap nor is lost to the player.
void FinanceChecks::messageHistory() {
    if (!screen_) {
        check("a game screen to post messages on", false);
        return;
    }
    UiGameScreen& s = *screen_;
    // Both guards last until the method returns, so all the counts below start from an empty
    // history. They build on one another (1, 2, 4, 5, then 25), and a post added or moved shifts
    // each later expectation.
    ValueGuard<std::vector<UiGameScreen::Message>> history(s.messages, {});
    ValueGuard<int> posted(s.messageCount);
    auto grown = [&] { return static_cast<long long>(s.messages.size()); };
    auto post = [&](const std::string& text, int kind) { s.postMessage(text, kind, 0, -1); };

    post("finance check: advice", 2);
    post("finance check: advice", 2);
    check("a kind-2 message posted twice within " + n(s.minimumMessageInterval) + " s: kept once (" + n(grown()) + ")",
          grown() == 1);
    post("finance check: news", 0);
    post("finance check: news", 0);
    check("a kind-0 one too (" + n(grown() - 1) + ")", grown() == 2);
    post("finance check: kind 3", 3);
    post("finance check: kind 3", 3);
    check("a kind-3 message posted twice: kept twice (" + n(grown() - 2) + ")", grown() == 4);
    {
        // The guard's block ends before the next check, so the usual interval is back for the 30
        // posts that follow.
        ValueGuard<int> interval(s.minimumMessageInterval, 0);
        post("finance check: advice", 2);
    }
    check("with minimumMessageInterval 0 the kind-2 one is taken again", grown() == 5);
    // Each text differs, so the repeat rule drops none of them. 5 + 30 makes 35 messages, of which
    // the cap must drop the 10 oldest.
    for (int i = 0; i < 30; ++i)
        post("finance check: message " + std::to_string(i), 1);
    const std::string newest = s.messages.empty() ? std::string() : s.messages.front().text;
    check("30 more posted: " + n(grown()) + " kept, the newest first (" + newest + ")",
          grown() == 25 && newest == "finance check: message 29");
}

} // namespace kx1
