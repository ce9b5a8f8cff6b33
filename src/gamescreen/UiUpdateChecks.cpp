// The offline self-checks of the start screen's update status and the update window: a fixed example state
// in place of the updater's (no network request is made), one report line per check and one picture per
// status.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiUpdate.h"
#include "render/RenderScale.h"
#include "ui/UiDevice.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace kx1 {

namespace {

// Each number is set as the example's status and also names its picture, so 3 gives update-3.png.
constexpr int kShownStatuses[] = {2, 3, 4, 5, 6, 8, 9};

// The figures are chosen to be readable in the window: 84.0 MB / 128.0 MB at 6.2 MB/s, with about
// 7 seconds left.
Updater::Snapshot exampleState(int status) {
    Updater::Snapshot state;
    state.status = status;
    state.offer.version = "2099.1.1";
    state.bytesDone = 0x5400000;
    state.bytesTotal = 0x8000000;
    state.rate = 6501171.2;
    state.secondsLeft = 7.0;
    state.statusText = "Offline verification example: no network request was made.";
    return state;
}

// The limits are the window's rectangle, 230 + 340 = 570 and 191 + 218 = 409; they must follow
// kWindowRect if that changes.
bool inside(const SDL_Rect& r) {
    return r.x >= 230 && r.y >= 191 && r.x + r.w <= 570 && r.y + r.h <= 409;
}

bool capture(SDL_Renderer* renderer, const std::string& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    SDL_Rect rect{0, 0, 800, 600};
    // A failed read skips the PNG, and the surface is freed in both cases.
    bool saved =
        RenderScale::readPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
        IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace

int runUpdateUiChecks(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder) {
    std::error_code made;
    // A folder that already exists is no error here, so the checks can be run again into the same
    // one.
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::cerr << "--update-ui-checks: can't make the folder " << folder << ": " << made.message() << "\n";
        return 1;
    }

    UiUpdate update(resources);
    const std::string text = UiUpdate::addStatusSections(resources->getText("ui/startup.lyt"));
    UiLayout layout(new IniReader(text.data(), text.size()), resources);
    std::ofstream report(folder + "/checks.txt", std::ios::binary | std::ios::trunc);
    bool failed = false;
    // Writes one report line and remembers a failure without stopping, so the report covers the
    // later checks as well.
    auto line = [&](bool pass, const std::string& what) {
        report << (pass ? "PASS " : "FAIL ") << what << "\n";
        failed = failed || !pass;
    };

    UiElement* version = layout.findElement(7119);
    UiElement* status = layout.findElement(7120);
    if (auto* label = dynamic_cast<UiText*>(version))
        label->setText(std::string("Version Number: ") + Updater::version());
    const bool labels = version && status;
    line(labels, "version and status labels exist");
    if (labels) {
        // The status section is a copy of the version section, so these keys must read the same in
        // both. A key missing from both reads as empty twice and passes.
        for (const char* key : {"font", "fontsize", "y", "dy", "border", "forecolor", "shadowtext"})
            line(layout.ini->get(status->name(), key, "") == layout.ini->get(version->name(), key, ""),
                 std::string("native footer ") + key);
    }

    RenderScale::State& st = RenderScale::state(renderer);
    // At scale 1 without clipping, layout units equal pixels, as capture() expects for its 800 by
    // 600 picture.
    st.current.scaleX = st.current.scaleY = 1;
    st.current.wholeOutput = true;
    st.current.clipEnabled = false;
    RenderScale::applyViewport(renderer, st);
    RenderScale::applyClipRect(renderer, st);

    for (int shown : kShownStatuses) {
        update.example = exampleState(shown);
        // The window stays closed for Checking, so that picture shows the start layout with its
        // label and ring alone.
        update.open = shown != Updater::Checking;
        update.refreshWindow();

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        update.refreshStatus(&layout);
        SDL_Rect screen{0, 0, 800, 600};
        layout.draw(renderer, &screen);
        update.draw(renderer, &layout);

        const std::string label = UiUpdate::statusLabel(shown);
        if (labels)
            line(version->bounds().y == status->bounds().y, "footer baseline " + label);
        if (update.open)
            for (int id = 12101; id <= 12107; ++id) {
                UiElement* element = update.window->findElement(id);
                line(element && inside(element->bounds()), "dialog contains element " + std::to_string(id));
            }
        // The picture must be taken before presenting, since SDL does not keep the back buffer's
        // contents afterwards.
        line(capture(renderer, folder + "/update-" + std::to_string(shown) + ".png"), "capture " + label);
        RenderScale::renderPresent(renderer);
    }

    update.open = true;
    update.autoInstall = true;
    // Set in the future, as if an automatic install were waiting; Escape has to reset all three
    // fields.
    update.installAt = UiDevice::ticks() + 300;
    Input escape;
    escape.category = InputCategory::System;
    escape.kind = InputKind::Escape;
    std::vector<Input> events{escape};
    update.input(events, false);
    line(!update.open && !update.autoInstall && update.installAt == 0,
         "Escape dismisses and cancels automatic install");
    // Closing flushes the file, so a write that failed late, for instance on a full disk, is seen
    // by fail() and fails the run.
    report.close();
    if (report.fail())
        failed = true;

    // Runs after the report is closed, and an unset hook counts as passed.
    if (runOptionsChecksHook && runOptionsChecksHook(renderer, resources, folder) != 0)
        failed = true;
    return failed ? 1 : 0;
}

} // namespace kx1
