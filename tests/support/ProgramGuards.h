#pragma once
// Guards of program-wide state that a run of the program, a fixture or a test changes and that outlives them in
// one test process: the item catalogue, the art scaler's settings and SDL's hints and subsystems. Each saves the
// state when made and puts it back when it goes.

#include "foundation/ItemCatalog.h"
#include "render/ArtScaler.h"

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

// The item catalogue: the items of the game folder it was built from and the running game's unlock state.
// A catalogue left built from one folder's resources would answer another folder's game.
class CatalogueGuard {
public:
    CatalogueGuard()
        : items_(catalogue().items), built_(catalogue().built), unlockLevel_(catalogue().unlockLevel),
          overrides_(catalogue().overrides), scenario_(catalogue().scenario), untimed_(catalogue().untimed) {}
    ~CatalogueGuard() {
        ItemCatalog& c = catalogue();
        c.items = items_;
        c.built = built_;
        c.unlockLevel = unlockLevel_;
        c.overrides = overrides_;
        c.scenario = scenario_;
        c.untimed = untimed_;
    }
    CatalogueGuard(const CatalogueGuard&) = delete;
    CatalogueGuard& operator=(const CatalogueGuard&) = delete;

    // The catalogue of a program that has not built it yet.
    static void empty() {
        ItemCatalog& c = catalogue();
        c.clear();
        c.built = false;
        c.unlockLevel = 0;
        c.overrides.clear();
        c.scenario = false;
        c.untimed = false;
    }

private:
    static ItemCatalog& catalogue() { return *ItemCatalog::instance(); }

    std::vector<ItemCatalog::Item> items_;
    bool built_;
    int unlockLevel_;
    std::map<std::string, bool> overrides_;
    bool scenario_;
    bool untimed_;
};

// The art scaler's mode, factor and sharpness, which the program's start-up sets from the settings.
class ArtScalerGuard {
public:
    ArtScalerGuard() = default;
    ~ArtScalerGuard() {
        if (ArtScaler::mode() != mode_ || ArtScaler::factor() != factor_ || ArtScaler::sharpness() != sharpness_)
            ArtScaler::init(mode_, factor_, sharpness_);
    }
    ArtScalerGuard(const ArtScalerGuard&) = delete;
    ArtScalerGuard& operator=(const ArtScalerGuard&) = delete;

private:
    int mode_ = ArtScaler::mode();
    int factor_ = ArtScaler::factor();
    float sharpness_ = ArtScaler::sharpness();
};

// The SDL hints the program and the tests set (a renderer driver left at "opengl" would choose the next
// window's renderer), and SDL's subsystems: those started meanwhile are shut down again, so that the next
// window starts the video subsystem on the driver it asks for.
class SdlGuard {
public:
    SdlGuard() {
        for (size_t i = 0; i < kHints.size(); ++i)
            if (const char* value = SDL_GetHint(kHints[i]))
                hints_[i] = value;
    }
    ~SdlGuard() {
        for (size_t i = 0; i < kHints.size(); ++i) {
            const char* now = SDL_GetHint(kHints[i]);
            if (hints_[i] ? now && *hints_[i] == now : !now)
                continue;
            SDL_ResetHint(kHints[i]);
            if (hints_[i])
                SDL_SetHint(kHints[i], hints_[i]->c_str());
        }
        // A subsystem started twice needs two shutdowns.
        for (int i = 0; i < 8 && (SDL_WasInit(SDL_INIT_EVERYTHING) & ~started_); ++i)
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~started_);
    }
    SdlGuard(const SdlGuard&) = delete;
    SdlGuard& operator=(const SdlGuard&) = delete;

private:
    static constexpr std::array<const char*, 5> kHints = {SDL_HINT_RENDER_DRIVER, SDL_HINT_AUDIODRIVER,
                                                          SDL_HINT_RENDER_VSYNC, SDL_HINT_RENDER_SCALE_QUALITY,
                                                          SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH};
    std::array<std::optional<std::string>, kHints.size()> hints_;
    Uint32 started_ = SDL_WasInit(SDL_INIT_EVERYTHING);
};

} // namespace testkit

} // namespace kx1
