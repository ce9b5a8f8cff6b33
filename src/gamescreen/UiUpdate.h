#pragma once
// The updater as the player sees it: a one-line status label at the foot of the start screen, styled like
// the version label, with a small ring that turns while the updater is busy; and the modal update window
// (340 by 218 in the middle of the layout space) with the status, the versions, a detail text, a progress
// bar while downloading and the buttons Later and Update now (or Check now). Main thread only: it reads the
// updater through snapshots and its request operations.

#include "ui/Input.h"
#include "updates/Updater.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiLayout;

class UiUpdate {
public:
    explicit UiUpdate(ResourceManager* resources);
    ~UiUpdate();
    UiUpdate(const UiUpdate&) = delete;
    UiUpdate& operator=(const UiUpdate&) = delete;

    // The start screen's layout text with the status label's section (element 7120, made from the
    // "[version_label]" section) added; unchanged without a version label.
    static std::string addStatusSections(const std::string& layoutText);
    static std::string statusLabel(int status);
    // The label of a state: its status's label, but "Could not check for updates" after a check that reached
    // no feed.
    static std::string stateLabel(const Updater::Snapshot& state);
    // A byte count as "512 KB" or "84.0 MB".
    static std::string sizeText(uint64_t bytes);
    // The update window's layout text.
    static std::string windowLayoutText();

    // Writes the status label (element 7120 of the start layout).
    void refreshStatus(UiLayout* layout);
    // Draws the ring beside the label and, when open, the window (layout space).
    void draw(SDL_Renderer* renderer, UiLayout* layout);
    // True when the input was taken (the start screen then gets none). `labelClicks`: a click on the status
    // label may open the window.
    bool input(std::vector<Input>& events, bool labelClicks);
    // The per-frame step on the main menu: opens the window for a new offer, runs the automatic install,
    // refreshes the window's texts.
    void openWindow();
    // Closes the window and cancels a scheduled install.
    void dismiss();
    // The main button (12106, Return and keypad Enter).
    void runAction();
    void refreshWindow();
    Updater::Snapshot currentState() const;
    // Sets a text element of the window when its text differs.
    void setWindowText(int id, const std::string& text);

    ResourceManager* resources;
    std::unique_ptr<UiLayout> window;
    bool open = false;
    bool autoInstall = false; // Update now at status 3: install as soon as the download is ready
    uint32_t installAt = 0;   // tick count of the automatic install; 0 when none is scheduled
    int labelX = 0, labelY = 0, labelW = 0, labelH = 0;
    std::string message;                      // the error of the last failed install
    std::optional<Updater::Snapshot> example; // shown instead of the updater's state (the self-checks)
};

// The offline checks of the status label and the update window ("--update-ui-checks"): a report and a
// picture per status in `folder`; answers 0 when every check passed, else 1.
int runUpdateUiChecks(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder);

// The options window's own self-checks, which the update checks run last, writing their own report into the
// same folder; answers non-zero when one failed. Installed by the options window's checks; while it is unset
// the update checks leave them out.
extern std::function<int(SDL_Renderer*, ResourceManager*, const std::string& folder)> runOptionsChecksHook;

} // namespace kx1
