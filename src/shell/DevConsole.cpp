/*
 * Keeps an in-game command line: frame inputs edit one pending line, Return submits it, and the
 * echo and the handler's reply land in the scroll-back that drawing reads. Typed text is cut only
 * at UTF-8 character boundaries, so the input line can be erased character by character. The
 * handler has to be set before commands other than "clear" give a reply; without one a line is
 * only echoed and remembered.
 */
#include "shell/DevConsole.h"

#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "shell/ShellState.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <sstream>

namespace kx1 {

DevConsole devConsole;

namespace {

constexpr int kBackquote = 96;

// Where the last whole UTF-8 character of `text` starts.
size_t lastCharacterStart(const std::string& text) {
    // The text must not be empty. Continuation bytes have the form 10xxxxxx, so the walk back
    // stops at the first other byte: for 61 C3 A9 it goes from 2 to 1.
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The bytes a UTF-8 character that starts with `lead` takes (1 for a byte that starts none).
size_t characterLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// The text's first `limit` bytes, shortened to whole UTF-8 characters; a character cut off at the end (the
// input layer copies a typed text into a fixed buffer) is dropped too.
std::string wholeCharacters(const std::string& text, size_t limit) {
    std::string out = text;
    if (out.size() > limit) {
        size_t end = limit;
        // If the first byte cut off is a continuation byte, the cut falls inside a character and
        // moves back to its lead. With a limit of 32 and a two-byte character at 31 and 32, 31
        // bytes stay.
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
            --end;
        out.resize(end);
    }
    if (!out.empty()) {
        size_t start = lastCharacterStart(out);
        // The lead byte promises more bytes than are left, so the incomplete character goes as a
        // whole.
        if (out.size() - start < characterLength(static_cast<unsigned char>(out[start])))
            out.resize(start);
    }
    return out;
}

// Packs red into the lowest byte and alpha into the highest: (255, 255, 160, 255) gives
// 0xFFA0FFFF.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

} // namespace

void DevConsole::toggle() {
    open = !open;
    if (!open) {
        SDL_StopTextInput();
        return;
    }
    SDL_StartTextInput();
    if (lines.empty())
        print(kGreeting);
}

void DevConsole::print(const std::string& text) {
    size_t start = 0;
    // An empty line between two breaks is kept, but a break at the very end adds none: "a\n\nb\n"
    // gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() > kMaxLines)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kMaxLines));
}

void DevConsole::submit() {
    // The line is copied and the input reset before anything runs, so the handler already finds an
    // empty input line and history browsing starts again from the newest entry.
    std::string line = input;
    input.clear();
    historyPos = -1;
    if (line.empty())
        return;
    history.push_back(line);
    print("> " + line);
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;)
        words.push_back(word);
    if (words.empty())
        return;
    // Handled after the echo, so the echoed command disappears with the rest; the history keeps
    // it.
    if (words[0] == "clear") {
        lines.clear();
        return;
    }
    if (handler) {
        std::string reply = handler(words);
        if (!reply.empty())
            print(reply);
    }
}

bool DevConsole::handleInput(std::vector<Input>& inputs) {
    // The toggle key is looked for before all else, even while closed. It takes the whole frame:
    // other inputs that came with it are not applied.
    for (const Input& in : inputs)
        if (in.category == InputCategory::System && in.kind == InputKind::Key &&
            (in.key == kBackquote || in.key == SDLK_F10)) {
            toggle();
            return true;
        }
    if (!open)
        return false;
    for (const Input& in : inputs) {
        if (in.category != InputCategory::System)
            continue;
        if (in.kind == InputKind::Text) {
            std::string text(in.text);
            // The backquote key also produces text, which would otherwise end up in the input line
            // after opening the console.
            if (text != "`")
                input += wholeCharacters(text, 32);
        } else if (in.kind == InputKind::Escape) {
            toggle();
            // Inputs after Escape in the same frame are dropped, and the frame still counts as
            // taken.
            break;
        } else if (in.kind == InputKind::Key) {
            if (in.key == SDLK_BACKSPACE) {
                // A whole character goes, so the line never holds half of one.
                if (!input.empty())
                    input.erase(lastCharacterStart(input));
            } else if (in.key == SDLK_RETURN || in.key == SDLK_KP_ENTER) {
                submit();
            } else if (in.key == SDLK_DOWN) {
                if (historyPos >= 0) {
                    ++historyPos;
                    // Stepping past the newest entry ends browsing and leaves an empty line.
                    if (historyPos >= static_cast<int>(history.size())) {
                        historyPos = -1;
                        input.clear();
                    } else {
                        input = history[size_t(historyPos)];
                    }
                }
            } else if (in.key == SDLK_UP && !history.empty()) {
                // Browsing starts one past the newest entry, so the first step lands on it. With
                // three entries the position goes 3 to 2, then 1, then 0, and stays at the oldest.
                if (historyPos < 0)
                    historyPos = static_cast<int>(history.size());
                if (historyPos > 0)
                    --historyPos;
                input = history[size_t(historyPos)];
            }
        }
    }
    return true;
}

void DevConsole::drawText(SDL_Renderer* renderer, ResourceManager* resources, const std::string& text, int x, int y,
                          uint32_t colour) {
    if (text.empty() || !resources || !resources->fontManager())
        return;
    FontManager* fonts = resources->fontManager();
    SDL_Texture* texture = fonts->renderText(renderer, 4136, text, colour, 4137, true);
    if (!texture)
        return;
    int w = 0, h = 0;
    fonts->textSize(texture, &w, &h);
    SDL_Rect at{x, y, w, h};
    RenderScale::renderTexture(renderer, texture, nullptr, &at);
}

void DevConsole::draw(SDL_Renderer* renderer, ResourceManager* resources, int width, int height) {
    if (!open || !renderer)
        return;
    // Half the output height, at most 316 pixels: 400 gives 200, 1080 gives 316.
    const int h = std::min(height / 2, 316);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 10, 16, 12, 215);
    SDL_Rect box{0, 0, width, h};
    RenderScale::fillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 120, 200, 120, 255);
    drawScaledLine(renderer, 0, float(h), float(width), float(h));
    if (resources && resources->fontManager())
        resources->fontManager()->scale = 1.0f;

    // Rows are 16 pixels high, and one is held back for the input line. A height of 316 gives 304
    // / 16 - 1 = 18 rows, so with 200 lines drawing starts at index 182; with fewer lines than
    // rows it starts at 0.
    const int shown = (h - 12) / 16 - 1;
    const size_t first = static_cast<size_t>(std::max(0, static_cast<int>(lines.size()) - shown));
    for (size_t i = first; i < lines.size(); ++i)
        drawText(renderer, resources, lines[i], 8, 4 + 16 * static_cast<int>(i - first), rgba(200, 230, 200, 255));
    // The cursor shows for 500 ms and hides for 500 ms: at tick 1200 the quotient is 2, so it
    // shows.
    const bool cursor = (SDL_GetTicks() / 500) % 2 == 0;
    drawText(renderer, resources, "> " + input + (cursor ? "_" : ""), 8, h - 20, rgba(255, 255, 160, 255));
}

} // namespace kx1
