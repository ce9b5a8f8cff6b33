#pragma once
// The developer console of a running game: a text overlay over the top of the screen with an input line, a
// history of submitted lines and a scroll-back of the last 200 lines; each submitted line goes, split into
// words, to the console's command interpreter.

#include "ui/Input.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

class DevConsole {
public:
    static constexpr size_t kMaxLines = 200;
    static constexpr const char* kGreeting = "Dev console - type 'help' for commands. ` or F10 closes.";

    // Opens (starting text input; the first time with the greeting) or closes it.
    void toggle();
    // Appends the text's lines, keeping the newest 200.
    void print(const std::string& text);
    // Runs the input line: echo, history, then "clear" or the handler's reply.
    void submit();
    // Sees the frame's inputs first; true when the console took the frame's keyboard input.
    bool handleInput(std::vector<Input>& inputs);
    bool isOpen() const { return open; }
    // The console over the top of the output (width x height pixels), when open.
    void draw(SDL_Renderer* renderer, ResourceManager* resources, int width, int height);
    void drawText(SDL_Renderer* renderer, ResourceManager* resources, const std::string& text, int x, int y,
                  uint32_t colour);

    // A line broken into pieces no wider than `width` by `measure`: at the last blank that fits, else between
    // characters; a line that fits, and an empty one, stay one piece.
    static std::vector<std::string> wrapLine(const std::string& line, int width,
                                             const std::function<int(const std::string&)>& measure);

    // Runs one command's words and answers the reply; set at start-up.
    std::function<std::string(const std::vector<std::string>& words)> handler;
    bool open = false;
    std::string input;
    std::vector<std::string> lines; // oldest first
    std::vector<std::string> history;
    int historyPos = -1; // the history entry shown, -1 when not browsing

private:
    // The scroll-back as last broken to the box's width, kept while neither changes.
    int wrappedWidth = -1;
    std::vector<std::string> wrappedFrom;
    std::vector<std::string> wrapped;
};

extern DevConsole devConsole;

// Answers one command line that the caller has split into words.
std::string handleCommand(const std::vector<std::string>& words, ResourceManager* resources);

} // namespace kx1
