#pragma once
// The in-game screen: HUD, panels, dialogs and tool choices, one per game. This first form has no panels
// and no dialogs; it keeps the message history and the few values the shell reads and writes.

#include "ui/Input.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiElement;
class UiLayout;
class UiOptions;

class UiGameScreen {
public:
    struct Dialog {
        bool modal = false;
    };
    struct Panel {
        UiLayout* layout = nullptr;
        int id = 0;
        bool opensAndCloses = false;
        bool open = false;
    };
    struct Message {
        std::string text;
        int kind = 0;
        int targetKind = 0;
        int targetId = -1;
    };
    // The zoo-status record of the zoo-status panel.
    struct ScenarioPage {
        std::string name;
        int staff = 0;
    };

    explicit UiGameScreen(ResourceManager* resources);
    ~UiGameScreen();
    UiGameScreen(const UiGameScreen&) = delete;
    UiGameScreen& operator=(const UiGameScreen&) = delete;

    // The element with that id in any panel, or null.
    UiElement* find(int id) const;
    bool isPanelOpen(int panel) const;
    void openHelp(int topic);
    // Closes the dialog or the topmost open panel; true when something closed.
    bool closeTopmost();
    void toggleGameMenu();
    bool bulldozerOn() const;
    void bulldozerOff();
    bool optionsOpen() const;
    void rotateSelection(int direction);
    // Asks the question with Yes, No and Cancel; Cancel calls nothing.
    void askYesNoCancel(const std::string& question, std::function<void()> yes, std::function<void()> no);
    // A line on the message line and in the message history.
    void postMessage(const std::string& text, int kind, int targetKind, int targetId);
    void setGameSpeed(int speed);
    void refreshBuyLists();
    ScenarioPage scenarioPage() const { return page; }
    void setScenarioPage(const ScenarioPage& record) { page = record; }
    void drawDialog(SDL_Renderer* renderer, const SDL_Rect& parent);
    void draw(SDL_Renderer* renderer);

    Dialog* dialog = nullptr; // the open dialog, null when none
    UiOptions* options = nullptr;
    int monthCount = 0;
    bool snapshot = false;
    int shownSpeed = 1;
    std::vector<Panel> panels;
    std::vector<Message> messages;

private:
    ResourceManager* resources_;
    ScenarioPage page;
};

} // namespace kx1
