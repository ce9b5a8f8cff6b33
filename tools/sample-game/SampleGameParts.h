#pragma once
// The parts of the sample game, one function per area, each adding what its readers need.

#include "SampleGame.h"
#include "ZooWriter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
// A scenario's welcome, for its "start" triggers to name: the trigger section "welcome", which opens the panel
// `panel` with the language text named; the panel holds the zoo until its OK is pressed.
std::string scenarioWelcome(int panel, const std::string& text);
// Three species of their own (one walks, one swims, one lays eggs) with their files, behaviour sets and art.
void addAnimals(SampleGameBuilder& builder);
// Two mods of the art pipeline: high-definition pictures of the ambler, and a screen shader.
void addArtMods(SampleGameBuilder& builder);
// "StreetLightHd": the street light at four times its size with its baked lamp layers.
void addHdStreetLight(SampleGameBuilder& builder);
// The salt tanks' sea anemone and branching coral.
void addFluorescentReef(SampleGameBuilder& builder);

// The layouts of the start screen, the credits and the pickers, and the pictures behind them.
void addLayouts(SampleGameBuilder& builder);
// economy.cfg, the research tree and the flyer types with their art and sounds.
void addEconomy(SampleGameBuilder& builder);

// A restaurant, a trash can, a tree and a bench with their definition files, registry and art.
void addObjects(SampleGameBuilder& builder);
struct Rgb {
    uint8_t r, g, b;
};
// An uncompressed 24-bit bottom-up BMP file of a picture given pixel by pixel.
std::string bmpFile(int w, int h, const std::function<Rgb(int x, int y)>& pixel);
// Ground art: terrain textures and their table, cliff fringe pieces and the sample path pieces.
void addGround(SampleGameBuilder& builder);
// Fence types of their own (a habitat fence with its gate, a tank wall, a zoo wall) with their art.
void addFences(SampleGameBuilder& builder);
// The animation lines that give a tank wall every back and front piece, each drawing its "idle" picture.
std::string tankWallPieces();

// Maps in the base game's archive format, each written at several format versions.
void addMaps(SampleGameBuilder& builder);
// The walled park that the program's self-checks run on.
void addCheckMaps(SampleGameBuilder& builder);
// The game screen's HUD, its windows and dialogs.
void addGameScreen(SampleGameBuilder& builder);
// The game's own options panel (the game menu) with its pages.
void addGameOptions(SampleGameBuilder& builder);
// The building and construction windows with their buy lists.
void addBuyPanels(SampleGameBuilder& builder);
// Scenario lists, two scenarios, the freeform map list with previews and descriptions, and lock pictures.
void addScenarios(SampleGameBuilder& builder);
// Dung and litter lying on the ground, and the world's loop and random sounds.
void addPiles(SampleGameBuilder& builder);
// The type files of the hut and the fountain that stand on the sample maps.
void addMapObjects(SampleGameBuilder& builder);
// What a guest pays at the maps' Sample Hut, its type's default price, which the Meadow's design also gives it.
inline constexpr int kSampleHutPrice = 3;
// The street lamp's art and definition file.
void addLamps(SampleGameBuilder& builder);
// The street light, the lighthouse and the carousel that the night lighting lights.
void addLitScenery(SampleGameBuilder& builder);
// The jungle restaurant for sale, and the lighting gallery scene's plants, which the buy lists do not sell.
void addLightingGalleryContent(SampleGameBuilder& builder);
// The staff types' definition files, behaviour sets and art.
void addStaff(SampleGameBuilder& builder);
// guests/guests.ai with the four guest types and their art, and kxunit.ai.
void addGuests(SampleGameBuilder& builder);
// The zoos of the sample scenarios, each with the picture the scenario list shows of it.
void addScenarioMaps(SampleGameBuilder& builder);
// The animal and guest windows and the two forms of the building window.
void addUnitWindows(SampleGameBuilder& builder);
// The zoo status window and the research window.
void addStatusWindows(SampleGameBuilder& builder);
// The paint and colour windows of the shop window, and the hot dog stand's awning colours: the parts of
// building.ai and the keys of the stand's definition that make it paintable.
void addPaintWindows(SampleGameBuilder& builder);
std::string standPaintParts();
std::string standPaintKeys();
// The hot dog stand's palette: the sample objects' colours, and from `kHotDogAwning` on the sixteen shades of its
// awning that a paint replaces.
inline constexpr char kHotDogStandPalette[] = "objects/hdogstnd/pal/full.pal";
inline constexpr int kHotDogAwning = 232;
// The colours of the sample objects' palette, entry by entry.
std::vector<uint32_t> objectPaletteColours();

// The exhibit list, the tank filter window, the staff and helicopter windows and the staff list.
void addExhibitWindows(SampleGameBuilder& builder);
// The shows window of a show tank and the texts of the shows.
void addShowWindow(SampleGameBuilder& builder);
void addShowWindowTexts(std::map<uint32_t, std::u16string>& strings);

// The path types' definitions and the small map's design file, in which its pen is a finished exhibit.
void addDesigns(SampleGameBuilder& builder);
// The pictures of the buy lists' items; the picture an item's definition file names.
void addItemPictures(SampleGameBuilder& builder);
// The panels' further content: shelters, show props, flower beds, the terrain section's art and the content
// filter's list window; and the paint keys ("icon", "helpid", "cost") of a terrain type's table entry.
void addPanelContent(SampleGameBuilder& builder);
// The goals the player's freeform maps share (the low-money gift), in the file `kFreeformGoalsFile`.
void addFreeformGoals(SampleGameBuilder& builder);
extern const char kFreeformGoalsFile[];
// The walled park's further freeform goals (award 1, the donation, milestones), in the file
// `kFreeformAwardsFile`, and their texts.
void addFreeformAwards(SampleGameBuilder& builder);
void addFreeformAwardTexts(std::map<uint32_t, std::u16string>& strings);
extern const char kFreeformAwardsFile[];
// The walled park's adoption lock (the adopt window's Animals tab greyed while the animals are unhappy), in the
// file `kAdoptionLockFile`.
void addAdoptionLock(SampleGameBuilder& builder);
extern const char kAdoptionLockFile[];
// Basic Grass ("freeform/ff01.scn"), the flat map that is not in the map list.
void addBasicGrass(SampleGameBuilder& builder);
std::string terrainPaintKeys(int type);
std::string itemPicture(const std::string& file);
// The texts of the running zoo: month names, fonts, staff activities, messages, research names.
void addGameTexts(std::map<uint32_t, std::u16string>& strings);
// The scenario checks' scenario set (its own folder) and its texts.
void addScenarioChecks(SampleGameBuilder& builder);
void addScenarioCheckTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts);

// The help window's layout and help.cfg; the topics' titles and named texts for the base language library.
void addHelp(SampleGameBuilder& builder);
void addHelpTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts);

// The Lab's content: a chain-link fence, a zebra, a water filter, the show settings and a walled freeform map.
void addLabContent(SampleGameBuilder& builder);
// A tank wall's picture (solid, in shades of the colour) under fences/<type>/f/idle, its gate's (with an
// opening) under fences/<type>/g/idle, and their palette.
void addTankWallArt(SampleGameBuilder& builder, const std::string& type, const std::string& palette, int r, int g,
                    int b);
// The worn and the broken look of a fence drawn by `addTankWallArt`, under fences/<type>/f/det and f/broke: a
// fence with them can be worn down and broken.
void addWornFenceArt(SampleGameBuilder& builder, const std::string& type, const std::string& palette);

// The unlock months of the tank walls and the water filter in the fence buy list ("freeform/unlockfences.scn");
// the home tank's wall ("tankwal2") carries the name id `kHomeTankWallNameId`.
void addFenceMonths(SampleGameBuilder& builder);
constexpr int kHomeTankWallNameId = 5733;
// What the default sequence's opening and tank blocks and the tank laboratory read: the Message List window
// and the tank walls they build and price.
void addSequenceChecks(SampleGameBuilder& builder);
// The Hire Staff window's information plaque (panel 33) and the staff types' lines it shows.
void addStaffPlaque(SampleGameBuilder& builder);
void addStaffPlaqueTexts(std::map<std::string, std::string>& texts);
// The walled park's rocks and trees: their items, and their places on the map.
void addParkSceneryItems(SampleGameBuilder& builder);
void addParkScenery(std::vector<testkit::ZooEntitySpec>& entities, uint32_t& id);
// The default sequence's buildings beside the paths: restroom, drink stand, gift shop, reptile house, compost.
void addSequenceBuildings(SampleGameBuilder& builder);
// The Animal List and Guest List windows.
void addUnitListWindows(SampleGameBuilder& builder);
void addUnitListTexts(std::map<uint32_t, std::u16string>& strings);
// The maintenance worker, marine specialist and helicopter base of the sequence's staff blocks.
void addMarineStaff(SampleGameBuilder& builder);
// The recovery team's pad and helicopter art, and the cinema and arcade of the beacon checks' night scene.
void addBeaconArt(SampleGameBuilder& builder);
// The standing poses of the buy list's first species, and the sections of a definition that name them
// (empty for a file without one).
void addCatalogLikenesses(SampleGameBuilder& builder);
std::string catalogLikeness(const std::string& file);
// The zebra lying down in its three forms.
void addZebraRest(SampleGameBuilder& builder);
// Three standing species for the lighting checks' fixture zoo: lion, elephant and giraffe.
void addLitAnimals(SampleGameBuilder& builder);
// The lighting checks' lit buildings: the carousel's ride, a jungle restaurant with torches, a campfire, a broken lamp.
void addLitFixtures(SampleGameBuilder& builder);
// A TGA picture for the Lab's file view.
void addLabData(SampleGameBuilder& builder);
void addLabTexts(std::map<uint32_t, std::u16string>& strings);
// The base game's saved-games folder and the one saved zoo in it, which the engine's export writes into the
// folder once everything else is on disk.
inline constexpr const char* kLabSavedGames = "Saved Games";
inline constexpr const char* kLabSavedZoo = "Lab Zoo.zoo";
// A saved zoo in the base game's format, from the source archive loaded and written again by the engine's own
// export, into the sample's saved-games folder; `what` names it in the error.
bool writeExportedZoo(const std::filesystem::path& dir, const char* file, const testkit::ZooArchiveSpec& source,
                      const std::string& what, std::string* error);
bool writeLabSavedZoo(const std::filesystem::path& dir, std::string* error);
// The saved zoo of the import check, beside the Lab's, written by the engine's export the same way; and the
// texts of its guests' thoughts.
inline constexpr const char* kImportCheckZoo = "Import Check.zoo";
bool writeImportCheckZoo(const std::filesystem::path& dir, std::string* error);
// The HD review pack "mods/HdReviewPack", made from the written folder's own art and lighting.
bool writeHdReviewPack(const std::filesystem::path& dir, std::string* error);
void addImportZooTexts(std::map<uint32_t, std::u16string>& strings);

// A flat map `size` tiles square at height 2 with a zoo wall round the tiles `low` to `high`, new-game books
// and, when `gate` names one, the zoo gate in the west wall's gap at row `road`. Entity ids run from 1 in the
// order the entities stand, so the next one is the list's size + 1.
testkit::ZooArchiveSpec walledMap(uint32_t size, uint32_t low, uint32_t high, uint32_t road, const std::string& gate);
// The show fixtures' flat 96 x 96 park of grass inside its zoo wall, its gate on the west side well south of the
// show tanks.
testkit::ZooArchiveSpec flatPark();

// The money checks' walled map and the bench and food stand they buy.
void addFinanceZoo(SampleGameBuilder& builder);
// The goal files, the scenario with a time limit and the burger stand of the money checks of goals and days.
void addFinanceDays(SampleGameBuilder& builder);
// Two mods for a check's scratch mods folder and the celebration zoo's gift shop.
void addHandOffChecks(SampleGameBuilder& builder);
// The belly flop, erupting scenery, the recovery helicopter with its beacon and the live fixture's stands.
void addActivityChecks(SampleGameBuilder& builder);
// The show tank wall's marine portal, opening frame by frame.
void addTankPortal(SampleGameBuilder& builder);
// The helicopter's flight art and rotor, the store grid's stands, the stores' counters in use and the market stalls.
void addBuildingPolish(SampleGameBuilder& builder);
// The Rubber Ball's pictures, in the four views.
void addRubberBall(SampleGameBuilder& builder);
// The parity suite's orca, cave, kelp, swimming objects and the zebra's female message texts.
void addParityContent(SampleGameBuilder& builder);
void addParityTexts(std::map<uint32_t, std::u16string>& strings);
// The marine shows' tricks of a species of the lighting set (empty for the others), and the show pieces.
std::string marineShowTricks(const std::string& species);
void addMarineShows(SampleGameBuilder& builder);
// Four more sea performers with their tricks and the grandstand's art; the grandstand's twelve seats.
void addSeaPerformers(SampleGameBuilder& builder);
std::string grandstandSeats();
// The show toys the show-all suite finds in the catalogue: the orca ball and the sea performers' show rings.
void addShowAllContent(SampleGameBuilder& builder);
// The file stem of a sea performer's show ring ("" for a species without one).
std::string showRingStem(const std::string& species);
// The land-join fixture's walrus and tree.
void addLandJoinContent(SampleGameBuilder& builder);
// The lighting checks' fence course, prehistoric species with their fence test, and lit items (SampleLightingCourse).
void addLightingCourse(SampleGameBuilder& builder);
// The rubble pieces, the goods guests hold and the base-game registry lines the everything zoo saves.
void addEverythingZooContent(SampleGameBuilder& builder);
void addFinanceTexts(std::map<uint32_t, std::u16string>& strings);
// A staff palette: black, then a shadow, eight shades of the uniform from 2 and a skin tone at 10.
std::string staffPalette(uint8_t r, uint8_t g, uint8_t b);
// A staff type's picture in the Hire Staff list, "staff/<who>/icon/icon": the standing figure in its uniform.
void addStaffIcon(SampleGameBuilder& builder, const std::string& who, const std::string& pal);
// A staff member's art for one action in the eight directions: the figure standing, working or (`lying`) flat.
void addStaffAnimation(SampleGameBuilder& builder, const std::string& who, const std::string& action, int frames,
                       const std::string& pal, bool working, bool lying = false);
// The fixture zoos' species and staff files and the two small walled maps (one without a gate, one cramped).
void addFixtureZooContent(SampleGameBuilder& builder);
// The benchmark zoo's dinosaur species and scientist.
void addBenchContent(SampleGameBuilder& builder);
// The tanks' water: surface and face pictures of salt and fresh water, clean to dirty.
void addTankWater(SampleGameBuilder& builder);
// The scenery audit's seats, play buildings, stands, restrooms and boat shacks, and the access fixture's rock.
void addAuditItems(SampleGameBuilder& builder);
// The default sequence's path, walkway and animal purchases; the raised-path type's definition.
void addSequenceAnimals(SampleGameBuilder& builder);
std::string concretePathType();
// The keeper's advice lines for an animal's exhibit, the zebra's name and its plaque's text.
void addAnimalAdviceTexts(std::map<uint32_t, std::u16string>& strings, std::map<std::string, std::string>& texts);
// The species plaque and the keeper's recommendations windows.
void addAnimalWindows(SampleGameBuilder& builder);
// The default sequence's closing blocks: the weak fence, the lean-to, the elephant house, kelp and the gazelle,
// komodo dragon and hammerhead.
void addSequenceClose(SampleGameBuilder& builder);
// A species walking with the zebra's art, its buy lists' picture "ui/sample/items/<icon>"; `integers` are its
// further adult characteristics and `sections` its further sections.
std::string walkingSpecies(const std::string& name, const std::string& icon, int nameId, int cost,
                           const std::string& integers, const std::string& sections, int footprintY = 3);

} // namespace sample

} // namespace kx1
