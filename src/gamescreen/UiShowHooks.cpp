// Two lines added to the base game's layouts without changing the files: the shows window's status line
// (71100) and the commercial building window's line naming the show a grandstand belongs to (71110). Each
// hook answers the layout file's text with one section appended.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"

namespace kx1 {

namespace {

std::string textSection(const char* name, int id, int x, int y, int dx, int dy) {
    return std::string("\n[") + name + "]\ntype=UIText\nid=" + std::to_string(id) + "\nx=" + std::to_string(x) +
           "\ny=" + std::to_string(y) + "\ndx=" + std::to_string(dx) + "\ndy=" + std::to_string(dy) +
           "\nfont=3452\nfontsize=3453\nborder=0\ntransparent=1\nshadowtext=1\nlayer=7\nforecolor=255\n"
           "forecolor=228\nforecolor=173\n";
}

} // namespace

std::string UiGameScreen::showStatusHook(ResourceManager* resources) {
    return (resources ? resources->getText("ui/show.lyt") : std::string()) +
           textSection("ShowStatus", 71100, 12, 244, 418, 22);
}

std::string UiGameScreen::linkedShowHook(ResourceManager* resources) {
    return (resources ? resources->getText("ui/infocom.lyt") : std::string()) +
           textSection("LinkedShow", 71110, 15, 190, 177, 18);
}

} // namespace kx1
