#pragma once

namespace kx1 {

// The records that pass between the shell and every screen: one input event of a frame, the action ids
// that screens answer, and which screen is showing.

namespace InputCategory {
inline constexpr int Mouse = 1;
inline constexpr int System = 2; // keyboard and system
} // namespace InputCategory

namespace InputKind {
inline constexpr int LeftDown = 1;
inline constexpr int RightDown = 2;
inline constexpr int Motion = 3;
inline constexpr int WheelUp = 5; // turned away from the user
inline constexpr int WheelDown = 6;
inline constexpr int Escape = 7;
inline constexpr int Quit = 8; // the window was closed
inline constexpr int LeftUp = 9;
inline constexpr int RightUp = 10;
inline constexpr int Key = 11;  // any other key pressed; the code is in `key`
inline constexpr int Text = 12; // text entered; the text is in `text`
} // namespace InputKind

// One input event, copied by value. Made in window pixels with both position pairs equal; the mapping into
// the 800x600 layout space reads x2, y2 and then overwrites both pairs with the layout position.
struct Input {
    int category = 0;
    int kind = 0;
    int x = 0, y = 0;
    int x2 = 0, y2 = 0;
    int key = 0;        // SDL key code of a kind 11 press, else 0
    char text[32] = {}; // UTF-8 of a kind 12 event, zero-terminated, at most 31 bytes
};

// The integer action ids that elements answer and the shell dispatches. Buttons also answer their own ids.
namespace UiAction {
inline constexpr int Quit = 1;
inline constexpr int MainMenu = 2;
inline constexpr int ScenarioPicker = 32;
inline constexpr int ModsScreen = 35;
inline constexpr int FreeformPicker = 39;
inline constexpr int Credits = 40;
inline constexpr int RefreshScenarioPage = 100;
inline constexpr int RefreshFreeformPage = 101;
inline constexpr int ModDetails = 102;
inline constexpr int ZoomIn = 1007;
inline constexpr int TurnViewRight = 1008;
inline constexpr int TurnViewLeft = 1009;
inline constexpr int ZoomOut = 1023;
inline constexpr int Pause = 1071;
inline constexpr int Resume = 1072;
inline constexpr int LoadGame = 1501;
inline constexpr int SaveGame = 1502;
inline constexpr int ExitToMenu = 1503;
inline constexpr int ExitGame = 1504;
inline constexpr int LoadChosenSave = 7112;
inline constexpr int LoadLastSave = 7113;
inline constexpr int BackToMenu = 7114;
inline constexpr int ModsFolder = 7141;
inline constexpr int ModsTab = 7144;
inline constexpr int AddMod = 7145;
inline constexpr int ModsSort = 7146;
inline constexpr int StartingCashUp = 11511;
inline constexpr int StartingCashDown = 11512;
inline constexpr int StartFreeform = 11513;
inline constexpr int StartScenario = 50008;
inline constexpr int Nothing = 9999; // a window may also answer 0 for nothing
inline constexpr int DisabledButton = 50900;
// Ids that open panels of the game screen; outside the game they lead back to the start screen.
inline constexpr int FirstPanel = 2000001;
inline constexpr int LastPanel = 2999999;

inline constexpr bool isPanel(int id) {
    return id >= FirstPanel && id <= LastPanel;
}
} // namespace UiAction

// The screen that is showing. 4 is not used.
enum class ScreenState : int {
    Menu = 0,
    Scenarios = 1,
    FreeformPicker = 2,
    Credits = 3,
    ModsScreen = 5,
    Game = 6,
};

} // namespace kx1
