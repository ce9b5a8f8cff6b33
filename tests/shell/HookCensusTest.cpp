// The census of the running game's hooks: the sample game's freeform zoo and its beginner scenario are started
// as the player starts them (start screen, picker, a click on the map or the scenario), then every hook of the
// World and its systems, the game screen and its windows, the books and the shell is listed. Each one left
// unset must be named in the lists below with why it may stay so, and its declaration must say so too. Every
// hook that a header of the program declares must be listed by some table, so a new one cannot be forgotten.

#include "EngineRun.h"
#include "GameStartGuard.h"
#include "HookScan.h"
#include "assets/Animation.h"
#include "assets/HdArtTools.h"
#include "checks/timing/LiveScene.h"
#include "foundation/HookList.h"
#include "foundation/LabTrace.h"
#include "foundation/ModLink.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiUpdate.h"
#include "lighting/LightMaterial.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/RenderScale.h"
#include "render/Window.h"
#include "shell/AwarenessSweepCommand.h"
#include "shell/DevConsole.h"
#include "shell/FrameLoop.h"
#include "shell/InGame.h"
#include "shell/InWorldInput.h"
#include "shell/InputCollect.h"
#include "shell/Pickers.h"
#include "shell/RenameZoo.h"
#include "shell/ShellState.h"
#include "shell/ToolResults.h"
#include "shell/ZooBookkeepingShell.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "world/EngineScripts.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"
#include "zoo/Celebrations.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kx1 {

namespace {

// One row of the lists below. The tests find rows by name alone, so a row works only when its name
// matches the census entry letter for letter.
struct Reason {
    // Owner, a dot, then the hook. When one class has several listed instances, "@" and the
    // instance stand between owner and dot, as in "UiOptions@game screen.updateHook", because the
    // same hook may be needed in one instance and optional in another.
    const char* name;
    // Written for the reader of the list. The tests carry it along as the map's value but decide
    // nothing by it.
    const char* why;
};

// Hooks that a running game may leave unset, and why. Each declaration says so with the word "unset".
const Reason kOptional[] = {
    {"World.stepObserver", "a test's watch on the steps of a load and of the simulation"},
    {"Fences.tankTrainers", "set by the world's draw for the frame it draws"},
    {"Fences.tankContents", "set by the world's draw for the frame it draws"},
    {"Fences.redrawTiles", "set by the world's draw for the frame it draws"},
    {"Animation::Statics.drawObserver", "set by the world's draw, while the lighting is on, for the frame it draws"},
    {"Fences.portalSound", "a test's listener; unset, the sound manager plays the portal's sound"},
    {"Animals.playUiSound", "a test's listener; unset, the sound manager plays the sound"},
    {"Piles.eatingCount", "no system keeps an exhibit's eating count, so the piles lose nothing to it"},
    {"Staff.habitatFenceHook", "unset, the viewing areas read the fence type's own file"},
    {"InWorldHooks.mouseDown", "a test's stand-in for the world's own mouse handler"},
    {"InWorldHooks.mouseUp", "a test's stand-in for the world's own mouse handler"},
    {"InWorldHooks.mouseMove", "a test's stand-in for the world's own mouse handler"},
    {"InWorldHooks.terrainChoice", "a test's stand-in for the construction panel's brush"},
    {"Pathfinder.searchCallback", "the Lab's trace of the route searches while its host runs"},
    {"Pathfinder.searchFilter", "the Lab's trace of the route searches while its host runs"},
    {"LabTrace.onStep", "the Lab's listener while it traces"},
    {"EngineScripts.onRun", "the Lab's pick handed to the engine scripts it runs"},
    {"EngineScripts.onSay", "the Lab's log of what the engine scripts say"},
    {"FrameProfileState.now", "a test's clock"},
    {"Window.clock", "a test's clock"},
    {"FrameLoop.clock", "a test's clock"},
    {"RenderScale.presentHook", "a renderer of its own presents the frame; there is none on this platform"},
    {"RenderScale.readBackHook", "a renderer of its own reads the frame back; there is none on this platform"},
    {"RenderScale.textureCreationHook", "a renderer of its own uploads textures; there is none on this platform"},
    {"Embed::Hooks.active", "a test's stand-in; unset, embedded mode answers from the attached window"},
    {"Embed::Hooks.takeShotPath", "a test's stand-in; unset, the pending \"shot\" line answers"},
    {"HdArt::SeedLighting.fluorescence", "the lighting offers no fluorescence materials to the HD art seeds"},
    {"HdArt::SeedLighting.effect", "the lighting offers no animation effects to the HD art seeds"},
    {"HdArt::SeedLighting.helicopterMarker", "the lighting offers no helicopter markers to the HD art seeds"},
    {"UiOptions@start screen.onTooltipTiming", "the game screen's own options window passes tooltip timing on"},
    {"UiOptions@start screen.onResetWindows", "the game screen's own options window resets its windows"},
    {"UiOptions@game screen.updateHook", "only the start screen's options window reaches the update status"},
    {"UiOptions@game screen.onOpenUpdateWindow", "the update window opens from the main menu only"},
    {"LiveScene.liveSceneUiHook", "set by the panel-shot harness's live-scene mode for its run"},
};

// Callbacks of single elements and records, and stand-ins for tests: no join of the running program.
const Reason kNotJoins[] = {
    {"Drawable.paint", "one entry of a frame's draw list paints itself"},
    {"LayerDrawable.draw", "the picture one offscreen layer renders, given with each call"},
    {"Animation.releaseCallback", "one animation's own release callback"},
    {"UiGameScreen::DialogState.onText", "the answer of the dialog on show"},
    {"platform::FileDialog.typeChanged", "the extension one file dialog's selected type gives a typed name"},
    {"UiGameScreen::DialogState.onYes", "the answer of the dialog on show"},
    {"UiGameScreen::DialogState.onNo", "the answer of the dialog on show"},
    {"UiButton.onPress", "one button's press, set by the screen that wants it"},
    {"UiListBox.onSelect", "one list's choice, set by the screen that wants it"},
    {"UiScrollBar.onChange", "one slider's drag, set by the screen that wants it"},
    {"UiScrollingRegion.onSelect", "one region's click, set by the screen that wants it"},
    {"UiText.editingText", "one text's editing, set by the window that edits it"},
    {"UiText.onCommit", "one text's editing, set by the window that edits it"},
    {"UiMiniMap.drawHook", "one overview map's painter; the game screen's own is listed with the screen"},
    {"UiMiniMap.pointHook", "one overview map's click; the game screen's own is listed with the screen"},
    {"FontManager.lookup", "one font's text lookup, given when the font is made"},
    {"ConfigReader.read", "one registered configuration reader"},
    {"KxdFile::ByteSource.read", "one archive's byte source"},
    {"ResourceManager::AssetHooks.release", "one kind of asset's life, registered by its owner"},
    {"ResourceManager::AssetHooks.loaded", "one kind of asset's life, registered by its owner"},
    {"ZooFileEntry.read", "one zoo file of the console's fixtures"},
    {"platform::DialogHandler.messageBox", "a test's stand-in for the user's answers"},
    {"platform::DialogHandler.pickFolder", "a test's stand-in for the user's answers"},
    {"platform::DialogHandler.pickFile", "a test's stand-in for the user's answers"},
    {"platform::HttpRequest.allow", "one request's address check, given by whoever makes the request"},
    {"platform::HttpRequest.progress", "one request's progress, given by whoever makes the request"},
    {"Updater::Environment.clockMs", "a test's stand-in for the hand-off's clock"},
    {"Updater::Environment.onWake", "a test's watch on the update worker's wakes"},
    {"LabApp.console", "the console of one Lab run, given by the shell when it starts the Lab"},
    {"CommandLine.toolPath", "one command line's rule for tool paths, set by start-up before a tool reads it"},
    {"ProjectionChecks::Harness.frame", "the frame drawer of one run of the projection checks, given when it starts"},
    {"activity::ActivityRun.drawTank", "the tank drawing one activity check run compares, set when the run starts"},
    {"activity::ActivityRun.drawObjects", "the object drawing one activity check run compares, set when it starts"},
    {"PanelShotsShell.prebuildHud", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.createHud", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.hud", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.world", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.zooSim", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setCurrentMap", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.drawHud", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.drawOverlays", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.scenarioList", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.showScenarioPage", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.updateZoomButtons", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.startingCash", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setStartingCash", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.stepStartingCash", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setPaused", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.clearQueuedActions", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.pollGoals", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.worldInputs", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.handleToolResult", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.handleCommand", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setLastMouse", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.syncSpeed", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.pressEscape", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.startScenario", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.scenarioComplete", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.startGoals", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.loadSavedZoo", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.saveRunningZoo", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.populateScenarioList", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.forgetScenarioList", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.unlockLevel", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.releaseHeldPause", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setupGoals", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.zooAdvice", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.settleTerraformCost", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.currentMap", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.applyResearch", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.popupPause", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.toggleConsole", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.printConsole", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.setRenameHooks", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.gameInput", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.takeScreenshot", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.askSaveFirst", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.saveFromMenu", "the shell's services, given with each run of the panel-shot harness"},
    {"PanelShotsShell.meterPercent", "the shell's services, given with each run of the panel-shot harness"},
};

// The name a header declares: the owner without the instance ("UiOptions@start screen.x" is "UiOptions.x").
std::string declaredName(const std::string& name) {
    // "UiOptions@start screen.onResetWindows" has its "@" at index 9 and the next dot at 22, so
    // "UiOptions" and ".onResetWindows" are joined. The dot is searched from the "@" onwards,
    // which skips the instance whatever spaces it holds. A name without "@" comes back unchanged.
    // One with "@" but no dot after it would make substr throw, so an instance always needs a hook
    // name behind it.
    const size_t at = name.find('@');
    return at == std::string::npos ? name : name.substr(0, at) + name.substr(name.find('.', at));
}

// Every hook of the running program.
HookList programHooks() {
    // The list is built afresh on each call and shows which hooks are set at that moment. An owner
    // call names the holder of the add calls that follow it, so an add must stay under its own
    // owner. A new hook needs its line here even when it may stay unset: the second test does not
    // accept an entry in kOptional as a replacement for one in this table.
    HookList out;
    // The world, the HUD and the options window are listed only while they exist. A call made too
    // early gives a shorter list without any error, so the tests wait for the world and the HUD
    // before they ask.
    if (gameWorld)
        gameWorld->listHooks(out);
    if (currentHud)
        currentHud->listHooks(out);
    // The instance name keeps this window apart from the game screen's own options window. Both
    // are UiOptions, but kOptional excuses different hooks for each: onResetWindows here,
    // updateHook there.
    if (optionsWindow)
        optionsWindow->listHooks(out, "start screen");
    Animation::listHooks(out);
    out.owner("UiUpdate");
    out.add("runOptionsChecksHook", runOptionsChecksHook);
    out.owner("FrameLoop");
    out.add("clock", FrameLoop::clock);

    // None of the goal hooks stands in kOptional, so a single one left unset in either game fails
    // the first test.
    const Goals::Hooks& g = goals.hooks();
    out.owner("Goals::Hooks");
    out.add("goalValue", g.goalValue);
    out.add("goalSupported", g.goalSupported);
    out.add("popup", g.popup);
    out.add("scenarioButton", g.scenarioButton);
    out.add("dialogOpen", g.dialogOpen);
    out.add("lockElement", g.lockElement);
    out.add("hideElement", g.hideElement);
    out.add("elementShown", g.elementShown);
    out.add("listSelection", g.listSelection);
    out.add("listText", g.listText);
    out.add("queueAction", g.queueAction);
    out.add("cash", g.cash);
    out.add("messageId", g.messageId);
    out.add("goalsChanged", g.goalsChanged);
    out.add("itemsAvailable", g.itemsAvailable);
    out.add("unlock", g.unlock);
    out.add("messageWithItem", g.messageWithItem);
    out.add("monthsElapsed", g.monthsElapsed);
    out.add("scenarioOver", g.scenarioOver);
    out.add("speciesCheck", g.speciesCheck);
    out.add("animalAction", g.animalAction);
    out.add("enableElement3111", g.enableElement3111);
    out.add("applyModifier", g.applyModifier);

    const RenameCheats::Hooks& r = RenameCheats::hooks();
    out.owner("RenameCheats::Hooks");
    out.add("grantProgram", r.grantProgram);
    out.add("grantCategory", r.grantCategory);
    out.add("earnDonation", r.earnDonation);
    out.add("earnSales", r.earnSales);
    out.add("unlockAllScenarios", r.unlockAllScenarios);
    out.add("makeAvailable", r.makeAvailable);

    // The structs in this block are not kept anywhere to be looked at: a function builds each of
    // them from the world. Building them here as the game would shows which callbacks that
    // function fills in. The callbacks are only handed to the list; nothing in this block calls
    // one.
    if (gameWorld) {
        World& world = *gameWorld;
        const RenameCheats::Zoo z = renameZoo(&world);
        out.owner("RenameCheats::Zoo");
        out.add("guestCount", z.guestCount);
        out.add("guest", z.guest);
        out.add("setGuestColor", z.setGuestColor);
        out.add("sendGuestHome", z.sendGuestHome);
        out.add("makeGuestSmellSick", z.makeGuestSmellSick);
        out.add("addGuestCheatBits", z.addGuestCheatBits);
        out.add("flyerTypeIndex", z.flyerTypeIndex);
        out.add("allowedFlyerTypes", z.allowedFlyerTypes);
        out.add("spawnFlyer", z.spawnFlyer);
        out.add("setFlyerLaunch", z.setFlyerLaunch);
        out.add("fencePieces", z.fencePieces);
        out.add("fenceLife", z.fenceLife);
        out.add("fenceWorn", z.fenceWorn);
        out.add("breakFence", z.breakFence);
        out.add("repairFence", z.repairFence);
        out.add("objects", z.objects);
        out.add("removeObject", z.removeObject);
        out.add("colorSlots", z.colorSlots);
        out.add("setObjectColor", z.setObjectColor);
        out.add("rubbleObjects", z.rubbleObjects);
        out.add("satisfiesNeed", z.satisfiesNeed);
        out.add("objectArt", z.objectArt);
        out.add("placeObject", z.placeObject);
        out.add("rebuildIndex", z.rebuildIndex);
        out.add("animal", z.animal);
        out.add("animals", z.animals);
        out.add("removeAnimal", z.removeAnimal);
        out.add("markExhibitDirty", z.markExhibitDirty);
        out.add("speciesNames", z.speciesNames);
        out.add("setBashStrength", z.setBashStrength);
        out.add("staffMember", z.staffMember);
        out.add("setStaffSpeed", z.setStaffSpeed);
        out.add("piles", z.piles);
        out.add("removePile", z.removePile);

        // Built from the world like the struct above. A callback added to Celebrations::Zoo needs
        // a line here as well as its assignment in zooOf, since the list knows only what is added
        // by hand.
        const Celebrations::Zoo c = Celebrations::zooOf(world);
        out.owner("Celebrations::Zoo");
        out.add("guests", c.guests);
        out.add("setGuestColours", c.setGuestColours);
        out.add("buildings", c.buildings);
        out.add("colourSlots", c.colourSlots);
        out.add("slots", c.slots);
        out.add("setColour", c.setColour);
        out.add("setSlots", c.setSlots);
        out.add("launch", c.launch);

        const RatingZoo rating = ratingZoo(world);
        out.owner("RatingZoo");
        out.add("footprint", rating.footprint);

        // The second argument is null because only the presence of the callbacks matters here. The
        // sweep itself is not started.
        const AwarenessSweep::Zoo a = awarenessZoo(world, nullptr);
        out.owner("AwarenessSweep::Zoo");
        out.add("clearShows", a.clearShows);
        out.add("saveMapDesign", a.saveMapDesign);
        out.add("loadMapDesign", a.loadMapDesign);
        out.add("centerOn", a.centerOn);
        out.add("say", a.say);

        // These hooks are made from the world and the HUD together, so they can be listed only
        // when both exist. That is why this check sits inside the one for the world.
        if (currentHud) {
            const BookkeepingHooks b = bookkeepingHooks(world, *currentHud);
            out.owner("BookkeepingHooks");
            out.add("post", b.post);
            out.add("booked", b.booked);
            out.add("takeShowTickets", b.takeShowTickets);
            out.add("takeShowNews", b.takeShowNews);
            out.add("alert", b.alert);
        }
    }

    const ToolResultHooks& t = toolResultHooks();
    out.owner("ToolResultHooks");
    out.add("emptyExhibit", t.emptyExhibit);
    out.add("deleteSelectedFences", t.deleteSelectedFences);
    out.add("deleteHoveredFence", t.deleteHoveredFence);
    out.add("bulldozeHovered", t.bulldozeHovered);
    out.add("showExhibit", t.showExhibit);
    out.add("showFilter", t.showFilter);
    out.add("showAnimal", t.showAnimal);
    out.add("showBuilding", t.showBuilding);
    out.add("showGuest", t.showGuest);
    out.add("showStaff", t.showStaff);
    out.add("showStaffAlt", t.showStaffAlt);
    out.add("refreshZooStatusNow", t.refreshZooStatusNow);

    // All four are in kOptional, so an ordinary game may leave them empty. They are still listed,
    // because the second test wants each declared hook in this table or in kNotJoins.
    const InWorldHooks& w = inWorldHooks();
    out.owner("InWorldHooks");
    out.add("mouseDown", w.mouseDown);
    out.add("mouseUp", w.mouseUp);
    out.add("mouseMove", w.mouseMove);
    out.add("terrainChoice", w.terrainChoice);

    out.owner("InputHooks");
    out.add("geometryChanged", inputHooks.geometryChanged);
    out.add("toggleDiagOverlay", inputHooks.toggleDiagOverlay);
    out.add("setWindowMode", inputHooks.setWindowMode);

    // These two are free variables, not members of a class. The owner given here must be the one
    // HookScan reports for them; with another name the second test would report the hook twice,
    // once as untabled and once as unknown.
    out.owner("ShellState");
    out.add("queuedPanelHandler", queuedPanelHandler);
    out.add("cursorLoader", cursorLoader);

    out.owner("DevConsole");
    out.add("handler", devConsole.handler);

    // These are the hooks of the class as a whole. The onPress of a single button belongs to that
    // button and is in kNotJoins, as is a single list's onSelect.
    out.owner("UiButton");
    out.add("clickHook", UiButton::clickHook);
    out.add("pressHook", UiButton::pressHook);
    out.owner("UiListBox");
    out.add("selectHook", UiListBox::selectHook);

    // Both may stay unset in a normal game, since kOptional gives them to the Lab's trace. If a
    // normal start began to set them in both games, the first test would report the kOptional rows
    // as stale.
    out.owner("Pathfinder");
    out.add("searchCallback", Pathfinder::searchCallback);
    out.add("searchFilter", Pathfinder::searchFilter);

    const LightMaterialArt& art = lightMaterialArt();
    out.owner("LightMaterialArt");
    out.add("definitionById", art.definitionById);
    out.add("useHd", art.useHd);
    out.add("folderCount", art.folderCount);
    out.add("loadImage", art.loadImage);
    out.add("openVariant", art.openVariant);

    out.owner("FrameProfileState");
    out.add("now", frameProfileState().now);

    out.owner("LabTrace");
    out.add("onStep", LabTrace::onStep);

    out.owner("LiveScene");
    out.add("liveSceneUiHook", liveSceneUiHook);

    out.owner("EngineScripts");
    out.add("onRun", EngineScripts::onRun);
    out.add("onSay", EngineScripts::onSay);

    const ModLink::Hooks& mods = ModLink::hooks();
    out.owner("ModLink::Hooks");
    out.add("loadSwitches", mods.loadSwitches);
    out.add("setLoadMods", mods.setLoadMods);
    out.add("enabledFolders", mods.enabledFolders);
    out.add("list", mods.list);
    out.add("hdCompression", mods.hdCompression);
    out.add("folder", mods.folder);

    // Three of these seven may be unset: fluorescence, effect and helicopterMarker. The other
    // four, definitionOf, definition, describe and pieces, must be installed in both games.
    const HdArt::SeedLighting& seeds = HdArt::seedLighting();
    out.owner("HdArt::SeedLighting");
    out.add("definitionOf", seeds.definitionOf);
    out.add("fluorescence", seeds.fluorescence);
    out.add("effect", seeds.effect);
    out.add("helicopterMarker", seeds.helicopterMarker);
    out.add("definition", seeds.definition);
    out.add("describe", seeds.describe);
    out.add("pieces", seeds.pieces);

    out.owner("Embed::Hooks");
    out.add("active", Embed::hooks.active);
    out.add("takeShotPath", Embed::hooks.takeShotPath);

    out.owner("RenderScale");
    out.add("presentHook", RenderScale::presentHook);
    out.add("readBackHook", RenderScale::readBackHook);
    // A free variable filed under RenderScale beside the two static hooks, which is the name
    // kOptional uses for it too.
    out.add("textureCreationHook", textureCreationHook);

    // The two differ: the overlay must be installed in a running game, while the clock is left for
    // tests to set.
    out.owner("Window");
    out.add("overlay", Window::overlay);
    out.add("clock", Window::clock);

    out.owner("Display");
    out.add("cursorSizeChanged", Display::cursorSizeChanged);

    out.owner("UiUpdate");
    out.add("runOptionsChecksHook", runOptionsChecksHook);
    out.owner("FrameLoop");
    out.add("clock", FrameLoop::clock);
    return out;
}

// Runs frames until the condition holds; false when it did not within the count.
template <class F> bool framesUntil(testkit::EngineRun& run, F done, int count = 10) {
    // The condition is asked before each frame, so one that already holds costs no frame. With the
    // default count of 10 there are at most 10 frames and 11 looks at the condition.
    for (int i = 0; i < count; ++i) {
        if (done())
            return true;
        // A frame that reports failure ends the wait at once, and the condition is not asked
        // again.
        if (!run.frame())
            return false;
    }
    // Looks once more after the last frame. Without this, a condition that became true in that
    // very frame would count as a timeout.
    return done();
}

// Starts a game from the start screen through a picker as the player does, lets it run a few frames and
// answers the hooks it leaves unset; empty and a failure when the game did not start.
std::set<std::string> unsetAfterStart(bool scenario, std::set<std::string>* installed) {
    // Declared before the run and therefore destroyed after it, on the early return as well. Keep
    // this order when adding locals.
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    std::set<std::string> unset;
    // The function returns a set, and GoogleTest's ASSERT macros work only in functions returning
    // void. EXPECT records the failure and goes on, so a failed start or click is finally caught
    // by the wait for the game below.
    EXPECT_TRUE(run.start());
    EXPECT_TRUE(run.frame());
    // The start screen's freeform or scenario button, then the first map or the open (beginner) scenario.
    EXPECT_TRUE(run.click(scenario ? 7111 : 7110));
    // Waits for the picker's list as well as for the screen state, because the next click aims at
    // an entry of that list. The two pickers keep separate lists, so the condition has to follow
    // the same choice as the button that was pressed.
    EXPECT_TRUE(framesUntil(run, [scenario] {
        return scenario ? screenState == ScreenState::Scenarios && scenarioList
                        : screenState == ScreenState::FreeformPicker && freeformList;
    }));
    EXPECT_TRUE(run.frame());
    EXPECT_TRUE(run.click(scenario ? 50008 : 11513));
    // Waits up to 30 frames, more than the default, for the game to come up. All three parts are
    // needed: programHooks leaves out the world's or the HUD's hooks when the pointer is null, and
    // hooks left out would not show up as missing.
    if (!framesUntil(
            run, [] { return screenState == ScreenState::Game && currentHud && gameWorld; }, 30)) {
        ADD_FAILURE() << "the game did not start";
        // Both sets are still empty at this point. An empty unset set alone would look like a
        // perfect result, which is why the caller also checks that the installed set is not empty.
        return unset;
    }
    // Makes sure that the click opened the expected scenario. If the list's order changed, the
    // census would otherwise describe another scenario without anyone noticing.
    if (scenario) {
        EXPECT_NE(currentGameName.find("lakeside"), std::string::npos) << currentGameName;
    }
    // Gives the game time to install what it sets only once it is running, so that the census does
    // not depend on the very first frame.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(run.frame());
    // Sorts each entry into one of the two sets, and a name listed twice with the same state
    // counts once. The census is taken between frames, so hooks that the draw sets only for its
    // own frame appear as unset, which is why kOptional names them. The loop keeps the temporary
    // list alive because it binds to its entries member.
    for (const HookList::Entry& e : programHooks().entries)
        (e.installed ? *installed : unset).insert(e.name);
    // The HUD is destroyed first, while the engine is still up, and only then is the engine shut
    // down. The second test ends its game in the same order.
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
    return unset;
}

// Joins lists of rows into one map from name to reason. An array passed in this way becomes a bare
// pointer, so its length has to come separately: sizes must have one number per list, in the same
// order, or the loop reads past an end. If a name occurs twice, the later reason replaces the
// earlier one. The map is sorted, so failure messages built from it are in alphabetical order.
std::map<std::string, std::string> reasons(std::initializer_list<const Reason*> lists,
                                           std::initializer_list<size_t> sizes) {
    std::map<std::string, std::string> out;
    // Moves in step with the lists: it advances once per list, after that list's rows have been
    // copied.
    auto size = sizes.begin();
    for (const Reason* list : lists) {
        for (size_t i = 0; i < *size; ++i)
            out[list[i].name] = list[i].why;
        ++size;
    }
    return out;
}

// Plays both starts one after the other and compares them with kOptional in both directions. A
// hook unset in either game must have a row, and a row is stale once both games install its hook.
// Names are compared with their instance, so a row for the start screen's options window does not
// excuse the game screen's.
TEST(HookCensus, EveryHookOfTheRunningGameIsInstalledOrSaysWhyNot) {
    std::set<std::string> installedFreeform, installedScenario;
    // Each call starts and shuts down an engine of its own, so the second game begins only after
    // the first has ended.
    const std::set<std::string> freeform = unsetAfterStart(false, &installedFreeform);
    const std::set<std::string> scenario = unsetAfterStart(true, &installedScenario);
    // Without these two checks a game that never started would pass, because it reports no unset
    // hooks at all.
    ASSERT_FALSE(installedFreeform.empty());
    ASSERT_FALSE(installedScenario.empty());

    // std::size must be applied to the array by its own name, here, where its length is still
    // known.
    const std::map<std::string, std::string> allowed = reasons({kOptional}, {std::size(kOptional)});
    std::string missing;
    // Each start is paired with a pointer to its set, which avoids copying the sets. The label
    // goes in front of the name, so a hook missing in both games gives two lines, one beginning
    // "freeform zoo: " and one "scenario: ".
    for (const auto& [start, unset] : {std::pair{"freeform zoo", &freeform}, std::pair{"scenario", &scenario}})
        for (const std::string& name : *unset)
            if (!allowed.count(name))
                missing += std::string(start) + ": " + name + "\n";
    // The names are gathered first and checked once, so one failure shows the whole list instead
    // of stopping at the first name.
    EXPECT_TRUE(missing.empty()) << "hooks that nothing installs in the running game:\n" << missing;

    // A hook on the lists that both games install has no place there any more.
    std::string stale;
    // Being installed in one game is not enough to drop a row: a hook set in the scenario but
    // unset in the freeform zoo still needs its reason. A row whose name matches no hook passes
    // here and is caught by the second test.
    for (const auto& [name, why] : allowed)
        if (installedFreeform.count(name) && installedScenario.count(name))
            stale += name + "\n";
    EXPECT_TRUE(stale.empty()) << "hooks installed in both games but listed as optional:\n" << stale;
}

// Compares three sources: the declarations found by scanning the sources, the table made by
// programHooks, and the hand-written lists. A declared hook must be in the table or in kNotJoins,
// and each name in the table or the lists must be declared. The start is freeform only, since
// names matter here and not whether a hook is set.
TEST(HookCensus, EveryDeclaredHookIsInATableAndEveryOptionalOneSaysSo) {
    // The build supplies the root folder as a macro. Only the tree under src is scanned, so hooks
    // declared by the tests themselves need no row.
    const testkit::HookScan scan(std::filesystem::path(KX1_SOURCE_DIR) / "src");
    // A floor against a wrong folder or a scan that stopped recognising declarations. Without it,
    // an empty scan would report every tabled name as unknown and hide the real cause.
    ASSERT_GT(scan.hooks.size(), 200u);

    // The tables, walked over a running game.
    std::set<std::string> tabled;
    {
        // The game lives only inside this block, so it is gone before the comparisons begin. The
        // test body returns void, so ASSERT can be used: a failed step leaves the test at once,
        // and the guard and the run are still destroyed.
        testkit::GameStartGuard guard;
        testkit::EngineRun run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.frame());
        ASSERT_TRUE(run.click(7110));
        ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::FreeformPicker && freeformList; }));
        ASSERT_TRUE(run.frame());
        ASSERT_TRUE(run.click(11513));
        // The world and the HUD must both exist before the table is read, or their hooks would be
        // reported as untabled although programHooks knows them.
        ASSERT_TRUE(framesUntil(run, [] { return screenState == ScreenState::Game && currentHud && gameWorld; }));
        // The instance is cut off because a header declares the hook once for all windows:
        // "UiOptions@start screen.updateHook" and "UiOptions@game screen.updateHook" both become
        // "UiOptions.updateHook". Whether the hook is installed is ignored.
        for (const HookList::Entry& e : programHooks().entries)
            tabled.insert(declaredName(e.name));
        destroyHud();
        EXPECT_EQ(run.engine->shutDown(), 0);
    }
    // These names are compared as written, without cutting off an instance, so a row in kNotJoins
    // must use the plain declared name.
    const std::map<std::string, std::string> notJoins = reasons({kNotJoins}, {std::size(kNotJoins)});

    // Keyed by name for the lookups below. emplace keeps the first entry, so if the scan finds a
    // name twice, the file, line and comment used later are those of the first declaration.
    std::map<std::string, testkit::DeclaredHook> declared;
    for (const testkit::DeclaredHook& hook : scan.hooks)
        declared.emplace(hook.name, hook);
    std::string untabled, unknown, silent;
    // Meets a new hook that nobody has listed, and gives file and line so that it can be found. A
    // row in kOptional does not help here; the hook must be added to programHooks or to kNotJoins.
    for (const auto& [name, hook] : declared)
        if (!tabled.count(name) && !notJoins.count(name))
            untabled += name + " (" + hook.file + ":" + std::to_string(hook.line) + ")\n";
    // The opposite direction: a hook that was renamed or removed in its header leaves its old name
    // behind in the table, and this finds it. The loop after it does the same for kNotJoins.
    for (const std::string& name : tabled)
        if (!declared.count(name))
            unknown += name + "\n";
    for (const auto& [name, why] : notJoins)
        if (!declared.count(name))
            unknown += name + "\n";
    // Every optional hook says where it is declared what unset means.
    for (const auto& [name, why] : reasons({kOptional}, {std::size(kOptional)})) {
        // Rows for different instances lead to the same declaration, so its one comment has to
        // serve for both. The search is for "unset" in lower case; a comment that only says
        // "Unset" counts as silent. A row without a declaration has no comment to read and is
        // reported as unknown instead.
        auto found = declared.find(declaredName(name));
        if (found == declared.end())
            unknown += name + "\n";
        else if (found->second.comment.find("unset") == std::string::npos)
            silent += name + " (" + found->second.file + ":" + std::to_string(found->second.line) + ")\n";
    }
    // Three separate EXPECT checks, so that one run reports all three kinds of mismatch. A renamed
    // hook, for instance, shows its new name as untabled and its old one as unknown.
    EXPECT_TRUE(untabled.empty()) << "hooks declared in the sources that no table lists:\n" << untabled;
    EXPECT_TRUE(unknown.empty()) << "names in the tables or lists that no header declares:\n" << unknown;
    EXPECT_TRUE(silent.empty()) << "optional hooks whose declaration does not say what unset means:\n" << silent;
}

} // namespace

} // namespace kx1
