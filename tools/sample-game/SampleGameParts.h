#pragma once
// The parts of the sample game, one function per area, each adding what its readers need.

#include "SampleGame.h"

namespace kx1 {

namespace sample {

// The archives that make a game folder and the base game's own zoo.ini.
void addFoundation(SampleGameBuilder& builder);
// Archives in several folders, a loose override, an expansion folder and a mods folder with two mods.
void addResources(SampleGameBuilder& builder);
// A few short generated sounds.
void addSounds(SampleGameBuilder& builder);
// The language libraries (texts, the loading picture) and the cursor library.
void addLanguage(SampleGameBuilder& builder);
// Registry files, item definitions and the freeform game's unlock goals.
void addCatalog(SampleGameBuilder& builder);
// Palettes, interface pictures and buttons, a hut, a fountain and a walking animal, drawn by code.
void addArt(SampleGameBuilder& builder);

// Scenario goal files with their panels' texts, and a rename-cheat name table.
void addGoals(SampleGameBuilder& builder);
// Three species of their own (one walks, one swims, one lays eggs) with their files, behaviour sets and art.
void addAnimals(SampleGameBuilder& builder);

// The layouts of the start screen, the credits and the pickers, and the pictures behind them.
void addLayouts(SampleGameBuilder& builder);
// economy.cfg, the research tree and the flyer types with their art and sounds.
void addEconomy(SampleGameBuilder& builder);

// Maps in the base game's archive format, each written at several format versions.
void addMaps(SampleGameBuilder& builder);
// Dung and litter lying on the ground, and the world's loop and random sounds.
void addPiles(SampleGameBuilder& builder);

} // namespace sample

} // namespace kx1
