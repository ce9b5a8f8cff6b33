// What the two date-strip suites share: element rectangles and texts, and pixel reads and hashes that stay
// inside the pictures they read.

#include "checks/timing/HudChecks.h"

#include "checks/CheckKit.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "world/World.h"

#include <SDL_image.h>

namespace kx1::hudcheck {

// Gives the date-strip suites readings of the game screen that tolerate a missing screen,
// comparisons of saved pictures, and a snapshot of the settings they change. pictureHash loads its
// file through loadRgba and reads it through pixelAt, so the byte order and bounds kept there hold
// for the hashes too. SavedHud copies the settings when it is made and writes them back once. The
// options checks start only after their copied settings report ok.
int runOptionsChecksOnACopy(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder) {
    const ScratchSettings settings;
    if (!settings.ok()) {
        SDL_Log("[Options] the settings file could not be copied aside for the checks");
        return 1;
    }
    return runOptionsChecks(renderer, resources, folder);
}

SDL_Rect hudRect(const UiGameScreen* screen, int id) {
    const UiElement* e = screen ? screen->find(id) : nullptr;
    return e ? e->bounds() : SDL_Rect{0, 0, 0, 0};
}

std::string hudText(const UiGameScreen* screen, int id) {
    // A dynamic_cast of null gives null, so no screen, an unknown id and an element of another
    // type all end as an empty string.
    const auto* text = screen ? dynamic_cast<const UiText*>(screen->find(id)) : nullptr;
    return text ? text->getText() : std::string();
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

SDL_Point centre(const SDL_Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Picture loadRgba(const std::string& path) {
    Picture loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return nullptr;
    Picture rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // pixelAt reads four bytes per column, so a row must hold at least w * 4 bytes: a picture 100
    // wide needs a pitch of 400 or more.
    if (!rgba || rgba->w <= 0 || rgba->h <= 0 || rgba->pitch < rgba->w * 4)
        return nullptr;
    return rgba;
}

bool pixelAt(const SDL_Surface* picture, int x, int y, uint32_t& rgba) {
    if (!picture || !picture->pixels || x < 0 || y < 0 || x >= picture->w || y >= picture->h ||
        picture->pitch < picture->w * 4)
        return false;
    // Rows lie pitch bytes apart, which can be more than w * 4: with a pitch of 48, pixel (2, 1)
    // starts at byte 56.
    const auto* p = static_cast<const uint8_t*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch +
                    static_cast<size_t>(x) * 4;
    rgba = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

uint64_t pictureHash(const std::string& path, const SDL_Rect& rect, bool perByte) {
    const Picture picture = loadRgba(path);
    if (!picture)
        return 0;
    // A rectangle wholly outside the picture leaves this starting value, which differs from the 0
    // of a failed load.
    uint64_t hash = 0x14650FB0739D0383ull;
    constexpr uint64_t prime = 0x100000001B3ull;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            uint32_t rgba = 0;
            if (!pixelAt(picture.get(), x, y, rgba))
                continue; // only the part of the rectangle inside the picture counts
            // One mode multiplies four times per pixel and the other once, so only hashes made
            // with the same mode can be compared.
            if (perByte) {
                for (int shift = 0; shift < 32; shift += 8) {
                    hash ^= (rgba >> shift) & 0xFF;
                    hash *= prime;
                }
            } else {
                hash ^= rgba;
                hash *= prime;
            }
        }
    return hash;
}

SavedHud::SavedHud(World* world, SDL_Window* window, const HudSettings& settings)
    : world_(world), window_(window), settings_(settings), daynight_(ExtraFlags::daynight),
      fastforward_(ExtraFlags::fastforward), celebrations_(ExtraFlags::celebrations), uiScale_(configuredUiScale) {
    // A missing switch is kept as false, and restore skips it by the same null test.
    clock_ = settings.clockSwitch && *settings.clockSwitch;
    widescreen_ = settings.widescreen && *settings.widescreen;
    paused_ = world && world->paused;
    lightingHour_ = world ? world->lightingHour() : -1;
    if (window)
        SDL_GetWindowSize(window, &width_, &height_);
}

void SavedHud::restore() {
    if (restored_)
        return;
    // Set before the writes, so the destructor after an explicit restore does not overwrite
    // settings changed since.
    restored_ = true;
    ExtraFlags::fastforward = fastforward_;
    ExtraFlags::celebrations = celebrations_;
    ExtraFlags::daynight = daynight_;
    if (settings_.clockSwitch)
        *settings_.clockSwitch = clock_;
    if (settings_.widescreen)
        *settings_.widescreen = widescreen_;
    configuredUiScale = uiScale_;
    if (window_ && width_ > 0 && height_ > 0)
        SDL_SetWindowSize(window_, width_, height_);
    if (world_)
        world_->lightingHour() = lightingHour_;
}

} // namespace kx1::hudcheck
