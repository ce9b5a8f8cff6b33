// Layout files come from the game's data and from mods. The input is up to three layout texts separated by
// lines "%%": the screen itself and the files "ui/a.lyt" and "ui/b.lyt" that its sections may nest. The
// screen is built, drawn in every pass onto a software renderer over a surface, given mouse input over its
// elements and drawn again.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiLayout.h"
#include "ui/WindowLock.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

struct Setup {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<ResourceManager> resources;
    int uses = 0;
    std::string nested[2];

    Setup() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        FontManager::installFactory();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // A fresh manager now and then: fonts are opened per font and size id, and layouts name any ids.
    ResourceManager* fresh() {
        if (!resources || ++uses % 256 == 0) {
            resources = std::make_unique<ResourceManager>(nullptr);
            FontManager* fonts = resources->fontManager();
            fonts->fontFolder = "/usr/share/fonts/truetype/dejavu/";
            fonts->lookup = [](uint32_t id) { return id % 3 == 0 ? std::string() : "Text " + std::to_string(id); };
            resources->setTextHook("ui/a.lyt", [this](ResourceManager*) { return nested[0]; });
            resources->setTextHook("ui/b.lyt", [this](ResourceManager*) { return nested[1]; });
        }
        return resources.get();
    }
};

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 2) {
        size_t at = text.find("\n%%\n", start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 4;
    }
    parts.push_back(text.substr(start));
    return parts;
}

Input mouse(int kind, int x, int y) {
    Input in;
    in.category = InputCategory::Mouse;
    in.kind = kind;
    in.x = in.x2 = x;
    in.y = in.y2 = y;
    return in;
}

void visit(UiElement* e, std::vector<Input>& events, int depth) {
    if (depth > 64)
        return;
    SDL_Rect r = e->bounds();
    int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    events.push_back(mouse(InputKind::Motion, cx, cy));
    events.push_back(mouse(InputKind::LeftDown, cx, cy));
    events.push_back(mouse(InputKind::WheelDown, cx, cy));
    events.push_back(mouse(InputKind::LeftUp, r.x, r.y));
    for (const auto& child : e->children)
        visit(child.get(), events, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    std::vector<std::string> parts = split(std::string(reinterpret_cast<const char*>(data), size));
    setup->nested[0] = parts.size() > 1 ? parts[1] : std::string();
    setup->nested[1] = parts.size() > 2 ? parts[2] : std::string();
    ResourceManager* resources = setup->fresh();

    UiLayout layout(new IniReader(parts[0].data(), parts[0].size()), resources);
    const SDL_Rect screen{0, 0, 800, 600};
    for (int pass : {0, 1, 2}) {
        uiDrawPass = pass;
        layout.draw(setup->renderer, pass == 1 ? nullptr : &screen);
    }
    uiDrawPass = 0;

    std::vector<Input> events;
    for (const auto& child : layout.children)
        visit(child.get(), events, 0);
    if (events.size() > 4096)
        events.resize(4096);
    layout.input(events);
    layout.syncToggles();
    layout.draw(setup->renderer, &screen);
    for (int id : {0, -1, 1, 7119, 50002})
        layout.findElement(id);
    WindowLock::place(&layout, screen, SDL_Rect{770, 10, 16, 16});
    return 0;
}
