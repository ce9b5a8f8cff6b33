#pragma once
// The ids of the buttons the player-driven tests of the program click, as the sample game's layouts give them.

namespace kx1::testkit::buttons {

// The start screen and the map pickers.
constexpr int kNewZoo = 7110, kScenarios = 7111, kContinue = 7113, kPlay = 11513, kStartScenario = 50008;
// The game screen's buttons.
constexpr int kConstruct = 1002, kAdopt = 1003, kGameMenu = 1004, kBuildings = 1005, kHire = 1010;
// The buy panels' tabs.
constexpr int kStructuresButton = 3001, kAnimalsButton = 2075, kFenceButton = 3251, kPathsButton = 3252;
// The game menu and the question boxes.
constexpr int kOptionsSave = 9202, kOptionsMainMenu = 9203, kQuestionNo = 45011, kPanelOk = 45212;
// The staff window and its exhibits page.
constexpr int kStaffWindow = 17, kExhibitsTab = 3564, kAssign = 3578;

} // namespace kx1::testkit::buttons
