#pragma once
// Embedded mode: the game window living inside another program's window (X11 reparenting), driven by one
// command per line on standard input. A detached reader thread runs the commands; what the main loop must do
// it leaves in atomic flags and a locked buffer that the shell polls once a frame. Not embedded, every answer
// here is one atomic load.

#include <SDL.h>

#include <functional>
#include <string>

namespace kx1 {

namespace Embed {

// Stand-ins for tests; unset, the attached state answers.
struct Hooks {
    std::function<bool()> active;              // embedded mode is on
    std::function<std::string()> takeShotPath; // the pending "shot" path, cleared on read; empty when none
};
extern Hooks hooks;

bool active();
std::string takeShotPath();

// Puts the window into the embedding app's window (given by its handle); false on failure.
bool attach(SDL_Window* window, const std::string& handle);
bool hidden();
bool quitRequested();
// SDL's key state merged with the keys the embedding app holds down (512 entries by scancode).
const Uint8* keyboardState();
// Each true once per request.
bool takeSnapRequest();
bool takeElementsRequest();
// The next pending feature line; empty when none.
std::string takeFeatureLines();
// True with the corners of a pending terrain request.
bool takeTerrainRequest(int& x0, int& y0, int& x1, int& y1);

// Runs one command line; false for "quit".
bool handleLine(const std::string& line);
// Takes the complete lines from the front of the buffer and runs them. Of the placement lines ("rect ",
// "place ") among them only the last before each other line runs, just before it (the last of all at the
// end): a burst of placements applies once. False when a line answered stop.
bool runLines(std::string& buffer, const std::function<bool(const std::string&)>& run);
// The reader thread's body: reads the descriptor until it ends or a line answers stop, then asks the program
// to quit.
void readInput(int fd);
// Forgets every request and held key (for tests).
void reset();

} // namespace Embed

} // namespace kx1
