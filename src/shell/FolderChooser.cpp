/*
 * Shows a modal panel in which the player picks a listed file or types a name. Its run method
 * polls events and feeds them to handle, which answers true when the dialog is over; accept fills
 * choice on the way out, and a cancel empties it. Drawing and hit testing both compute their boxes
 * afresh from the renderer's output size, so clicks match the picture after a resize. A change of
 * name or type through the dialog's controls also clears confirmReplace, so a confirmation holds
 * only for the path it was asked about.
 */
#include "shell/FolderChooser.h"

#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <filesystem>

namespace kx1 {

namespace {

// The console's face: a fixed-width font that every game's language library names.
constexpr int kFont = 4136;
constexpr int kFontSize = 4137;
constexpr int kRowHeight = 20;
constexpr int kPanelWidth = 520;
// With 12 rows this is 96 + 240 + 72 = 408: the rows start 56 below the top and end at 296, the
// name field follows at 304, and the buttons start at 372.
constexpr int kPanelHeight = 96 + FolderChooser::kRows * kRowHeight + 72;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kPale = 0xffc8e6c8;
constexpr uint32_t kRed = 0xff6e6eff;

// The folder of a preset file wins over dialog.folder; with neither given, the working directory
// is used.
std::string folderOf(const platform::FileDialog& dialog) {
    namespace fs = std::filesystem;
    if (!dialog.file.empty())
        return fs::path(dialog.file).parent_path().string();
    return dialog.folder.empty() ? std::string(".") : dialog.folder;
}

} // namespace

// The dialog is held by reference, so it must outlive the chooser.
FolderChooser::FolderChooser(SDL_Renderer* renderer, ResourceManager* resources, const platform::FileDialog& dialog)
    : renderer(renderer), resources(resources), dialog(dialog) {
    namespace fs = std::filesystem;
    folder = folderOf(dialog);
    if (!dialog.file.empty())
        name = fs::path(dialog.file).filename().string();
    // Must follow the name's assignment, because list looks the name up to preselect its row.
    list();
}

void FolderChooser::list() {
    namespace fs = std::filesystem;
    // Selection and scroll position are indices into the old list, so they are reset with it.
    files.clear();
    selected = -1;
    firstShown = 0;
    // Types count from 1, filters from 0. Without filters, type 1 gives 0 >= 0 in the test below,
    // and every regular file is listed.
    const size_t shown = size_t(type) - 1;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing; the list then holds only what
    // was read before the error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string file = it->path().filename().string();
        if (it->is_regular_file(typeError) &&
            (shown >= dialog.filters.size() || platform::matchesFilter(file, dialog.filters[shown])))
            files.push_back(file);
    }
    // Directory order is unspecified, and the index found below must be the position in the sorted
    // list.
    std::sort(files.begin(), files.end());
    const auto named = std::find(files.begin(), files.end(), name);
    if (named != files.end())
        select(static_cast<int>(named - files.begin()));
}

void FolderChooser::nextType() {
    if (dialog.filters.size() < 2)
        return;
    // With three types the sequence is 1, 2, 3, 1.
    type = type >= static_cast<int>(dialog.filters.size()) ? 1 : type + 1;
    // Another type can mean another default extension and so another path, which the earlier
    // confirmation did not cover.
    confirmReplace = false;
    message.clear();
    list();
}

FolderChooser::Box FolderChooser::panel() const {
    // Stands in when there is no renderer; the panel's corner is then at 140, 96.
    int w = 800, h = 600;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    return {(w - kPanelWidth) / 2, (h - kPanelHeight) / 2, kPanelWidth, kPanelHeight};
}

// Takes an index into files, not a line on screen: with firstShown at 5, file 5 gets the top row.
FolderChooser::Box FolderChooser::row(int index) const {
    const Box p = panel();
    return {p.x + 16, p.y + 56 + (index - firstShown) * kRowHeight, p.w - 32, kRowHeight};
}

FolderChooser::Box FolderChooser::acceptButton() const {
    const Box p = panel();
    return {p.x + p.w - 216, p.y + p.h - 36, 96, 26};
}

FolderChooser::Box FolderChooser::cancelButton() const {
    const Box p = panel();
    return {p.x + p.w - 112, p.y + p.h - 36, 96, 26};
}

// Fills the space from the left margin to 8 pixels before the accept button, which comes to 280
// pixels.
FolderChooser::Box FolderChooser::typeBox() const {
    const Box p = panel();
    const Box accept = acceptButton();
    return {p.x + 16, accept.y, accept.x - 8 - (p.x + 16), accept.h};
}

void FolderChooser::select(int index) {
    // Out-of-range indices are ignored, so the arrow keys can step past either end without a check
    // of their own.
    if (index < 0 || index >= static_cast<int>(files.size()))
        return;
    selected = index;
    name = files[size_t(index)];
    confirmReplace = false;
    message.clear();
    // Scrolls just far enough to show the row: from 0, index 20 gives clamp(0, 9, 20) = 9, so rows
    // 9 to 20 show.
    firstShown = std::clamp(firstShown, std::max(0, index - kRows + 1), index);
}

std::string FolderChooser::chosenPath() const {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(folder) / name;
    return platform::withDefaultExtension(dialog, path.string(), type);
}

bool FolderChooser::accept() {
    namespace fs = std::filesystem;
    if (name.empty() || name == "." || name == "..")
        return false;
    // The checks below run on the completed path, extension included, so they test the same file
    // that is returned.
    const std::string path = chosenPath();
    std::error_code ec;
    const bool there = fs::exists(path, ec);
    if (dialog.mustExist && !fs::is_regular_file(path, ec)) {
        message = fs::path(path).filename().string() + " is not there.";
        return false;
    }
    // The first accept of an existing file only asks; a second one with the name and type
    // untouched gets past this test.
    if (dialog.save && dialog.overwritePrompt && there && !confirmReplace) {
        message = fs::path(path).filename().string() + " is there already: choose Save again to replace it.";
        confirmReplace = true;
        return false;
    }
    choice.path = path;
    choice.filter = type;
    return true;
}

bool FolderChooser::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: {
        // The frame loop still gets the request once the dialog is gone.
        SDL_Event again = event;
        // Returning true stops run before it polls again; otherwise it would read this event
        // straight back.
        SDL_PushEvent(&again);
        choice = {};
        return true;
    }
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            choice = {};
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return accept();
        case SDLK_BACKSPACE:
            if (!name.empty()) {
                // One character, not one byte of a UTF-8 sequence.
                size_t cut = name.size() - 1;
                // Continuation bytes have the top bits 10. For the bytes C3 A9, cut moves from A9
                // back to C3 and both are erased.
                while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
                    --cut;
                name.erase(cut);
                confirmReplace = false;
                message.clear();
            }
            return false;
        case SDLK_UP:
            // With nothing selected, Up starts at the last file; in an empty list that is -1,
            // which select ignores.
            select(selected < 0 ? static_cast<int>(files.size()) - 1 : selected - 1);
            return false;
        case SDLK_DOWN:
            select(selected + 1);
            return false;
        case SDLK_TAB:
            nextType();
            return false;
        default:
            return false;
        }
    case SDL_TEXTINPUT: {
        const std::string typed = event.text.text;
        // Typed text with a path separator is dropped whole. The limit of 200 counts bytes, not
        // characters.
        if (typed.find_first_of("/\\") == std::string::npos && name.size() + typed.size() < 200) {
            name += typed;
            confirmReplace = false;
            message.clear();
        }
        return false;
    }
    case SDL_MOUSEWHEEL: {
        // The largest firstShown that still fills the list: 20 files give 8, and 12 or fewer give
        // 0.
        const int last = std::max(0, static_cast<int>(files.size()) - kRows);
        firstShown = std::clamp(firstShown + (event.wheel.y > 0 ? -1 : 1), 0, last);
        return false;
    }
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        const int x = event.button.x, y = event.button.y;
        if (acceptButton().contains(x, y))
            return accept();
        if (cancelButton().contains(x, y)) {
            choice = {};
            return true;
        }
        if (typeBox().contains(x, y)) {
            nextType();
            return false;
        }
        for (int i = firstShown; i < std::min(static_cast<int>(files.size()), firstShown + kRows); ++i)
            if (row(i).contains(x, y)) {
                select(i);
                // select has just cleared confirmReplace, so a double-click on an existing file
                // can raise the replace question but not answer it; Enter or the button does that.
                return event.button.clicks >= 2 && accept();
            }
        return false;
    }
    default:
        return false;
    }
}

void FolderChooser::fill(const Box& box, uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_Rect rect{box.x, box.y, box.w, box.h};
    RenderScale::fillRect(renderer, &rect);
}

void FolderChooser::text(const std::string& line, int x, int y, uint32_t colour) {
    FontManager* fonts = resources ? resources->fontManager() : nullptr;
    if (line.empty() || !fonts)
        return;
    SDL_Texture* texture = fonts->renderText(renderer, kFont, line, colour, kFontSize, true);
    if (!texture)
        return;
    int w = 0, h = 0;
    fonts->textSize(texture, &w, &h);
    SDL_Rect at{x, y, w, h};
    RenderScale::renderTexture(renderer, texture, nullptr, &at);
}

void FolderChooser::draw() {
    if (!renderer)
        return;
    FontManager* fonts = resources ? resources->fontManager() : nullptr;
    const float scale = fonts ? fonts->scale : 1.0f;
    // The panel's measurements are fixed pixels, so text is drawn at scale 1. The font manager is
    // shared, hence the old value is put back at the end.
    if (fonts)
        fonts->scale = 1.0f;
    SDL_SetRenderDrawColor(renderer, 12, 18, 14, 255);
    SDL_RenderClear(renderer);
    const Box p = panel();
    fill(p, 40, 60, 48);
    fill({p.x + 2, p.y + 2, p.w - 4, p.h - 4}, 28, 42, 34);
    text(dialog.title, p.x + 16, p.y + 12, kWhite);
    text(folder, p.x + 16, p.y + 32, kPale);
    for (int i = firstShown; i < std::min(static_cast<int>(files.size()), firstShown + kRows); ++i) {
        const Box r = row(i);
        if (i == selected)
            fill(r, 70, 95, 60);
        text(files[size_t(i)], r.x + 6, r.y + 2, kWhite);
    }
    if (files.empty())
        text("No saved zoos in this folder.", p.x + 22, p.y + 58, kPale);
    const int fieldY = p.y + 56 + kRows * kRowHeight + 8;
    text("Name:", p.x + 16, fieldY + 3, kPale);
    fill({p.x + 72, fieldY, p.w - 88, 22}, 12, 20, 16);
    // Toggles every half second; run redraws without waiting for events, so the cursor blinks
    // while the player is idle.
    const bool cursor = (SDL_GetTicks() / 500) % 2 == 0;
    text(name + (cursor ? "_" : ""), p.x + 78, fieldY + 3, kWhite);
    text(message, p.x + 16, fieldY + 28, kRed);
    if (!dialog.filters.empty()) {
        const Box t = typeBox();
        if (dialog.filters.size() > 1)
            fill(t, 12, 20, 16);
        // type is at least 1 and filters is not empty here, so the subtraction cannot wrap.
        const size_t shown = std::min(size_t(type), dialog.filters.size()) - 1;
        text("Type: " + dialog.filters[shown].text, t.x + 6, t.y + 5, kPale);
    }
    for (const auto& [box, caption] :
         {std::pair{acceptButton(), dialog.save ? "Save" : "Open"}, std::pair{cancelButton(), "Cancel"}}) {
        fill(box, 90, 110, 70);
        text(caption, box.x + 12, box.y + 5, kWhite);
    }
    if (fonts)
        fonts->scale = scale;
}

platform::FileChoice FolderChooser::run() {
    // SDL sends text events only while text input is active. The earlier state is kept so that a
    // caller already using text input does not lose it.
    const bool typing = SDL_IsTextInputActive();
    SDL_StartTextInput();
    while (!done) {
        SDL_Event event;
        // Stops at the deciding event and leaves later ones queued for the frame loop.
        while (!done && SDL_PollEvent(&event))
            done = handle(event);
        if (done)
            break;
        draw();
        SDL_RenderPresent(renderer);
        SDL_Delay(15);
    }
    if (!typing)
        SDL_StopTextInput();
    return choice;
}

} // namespace kx1
