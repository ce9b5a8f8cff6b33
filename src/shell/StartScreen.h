#pragma once
// The start screen: the base game's "startup.lyt", rewritten while it is read (the update status, and with
// the "optionswindow" switch the Game Options button in place of "ZooItems") and wired once it is built
// (version label, Game Options, the button that loads the last save). Also the question asked before a
// running game is left, and the small helpers of the screens.

#include "ui/UiScale.h"

#include <SDL.h>

#include <string>

namespace kx1 {

class ResourceManager;
class UiLayout;

// The resource name of a base-game layout: "ui/" + name.
std::string uiFile(const std::string& name);

// The text hook of "ui/startup.lyt": the layout text to parse.
std::string patchStartupLayout(ResourceManager* resources);
// The part of the patch for the "optionswindow" switch: the "ZooItems" button becomes the Game Options
// button, it and "Credits" are centred and the three buttons move. Unchanged without "[ZooItems]".
std::string patchStartupText(std::string text);
// With the Game Options button in its place, the base game's way to the Mods screen comes back as a button
// of its own: a copy of the "ZooItems" section named "Mods" (id 7118, still answering action 35) in the free
// row above Game Options. Unchanged without "[ZooItems]".
std::string addModsButton(std::string text);
// Rewrites the first line of the section whose key (before "=", trailing blanks and tabs dropped) is exactly
// `key` as key + " = " + value. Nothing changes when the section or the key is missing.
void setLayoutKey(std::string& text, const std::string& section, const std::string& key, const std::string& value);
// Replaces the first occurrence of `from` in the text; false when there is none.
bool replaceFirst(std::string& text, const std::string& from, const std::string& to);

// Wires the built start screen: the version label, the Game Options button and the last-save button.
void hookMainMenu(UiLayout* layout, ResourceManager* resources);

// Before a running game is left by the action: true when a question took the action over (it comes back
// queued once answered, followed by `then`), false when the caller goes on at once.
bool askSaveFirst(ResourceManager* resources, int action, const std::vector<int>& then = {});
// Where Yes saves to; empty: the save dialog asks.
extern std::string saveFirstPath;

// The options window's input transform outside the game: its drag scale while set, else the UI scale of the
// output; no offsets.
UiTransform optionsTransform(SDL_Renderer* renderer);

} // namespace kx1
