#pragma once
// The program's own file chooser, for a desktop without one: a list of the dialog's folder (the files of the
// selected file type) with a name field and the type, which a click on it or Tab moves to the next, drawn over
// the window until the player chooses or cancels. The frame loop stands still meanwhile, as it does for the
// desktop's modal dialogs.

#include "platform/FileDialogs.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

class FolderChooser {
public:
    FolderChooser(SDL_Renderer* renderer, ResourceManager* resources, const platform::FileDialog& dialog);

    // Runs until the player chooses or cancels; a quit request cancels and is handed on to the frame loop.
    platform::FileChoice run();

    // One event of the player; true once the dialog is done (`choice` then holds the answer).
    bool handle(const SDL_Event& event);
    void draw();

    std::string folder;
    std::vector<std::string> files; // the folder's files of the selected type, sorted
    int type = 1;                   // the selected file type, counted from 1
    std::string name;               // the name field
    int selected = -1;
    int firstShown = 0;
    std::string message;         // the line under the list: why the name was not taken
    bool confirmReplace = false; // the next accept replaces the named file
    platform::FileChoice choice;

    static constexpr int kRows = 12;

private:
    struct Box {
        int x, y, w, h;
        bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    // The panel's parts in window pixels, centred on the renderer's output.
    Box panel() const;
    Box row(int index) const;
    Box acceptButton() const;
    Box cancelButton() const;
    Box typeBox() const;
    // Lists the folder's files of the selected type; the named file is selected when it is among them.
    void list();
    // Selects the next file type (after the last, the first again).
    void nextType();
    // The named file's path, with the save type's extension when the name has none.
    std::string chosenPath() const;
    bool accept();
    void select(int index);
    void text(const std::string& text, int x, int y, uint32_t colour);
    void fill(const Box& box, uint8_t r, uint8_t g, uint8_t b);

    SDL_Renderer* renderer;
    ResourceManager* resources;
    const platform::FileDialog& dialog;
    bool done = false;
};

} // namespace kx1
