// Links against the engine's library from another project: reads an INI text and prints one of its values.
#include "foundation/IniReader.h"

#include <SDL.h>

#include <cstdio>
#include <string>

int main() {
    const std::string text = "[embedded]\nanswer = 42\n";
    kx1::IniReader ini(text.data(), text.size());
    const std::string answer = ini.get("embedded", "answer", "");
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::printf("answer=%s sdl=%d.%d\n", answer.c_str(), sdl.major, sdl.minor);
    return answer == "42" ? 0 : 1;
}
