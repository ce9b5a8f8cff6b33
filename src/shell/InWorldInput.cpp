#include "shell/InWorldInput.h"

#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/SoundManager.h"
#include "shell/InGame.h"
#include "shell/InGameControls.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "shell/ToolResults.h"
#include "shell/ZooBookkeepingShell.h"
#include "ui/UiButton.h"
#include "ui/UiScale.h"
#include "worldcore/Walkways.h"

#include <algorithm>
#include <cstdint>

namespace kx1 {

std::vector<std::pair<int, int>> uiClicks;
SDL_Point worldMousePosition{0, 0};
SDL_Point worldPressPosition{0, 0};

namespace {

constexpr int kUndoButton = 1075;
constexpr int kFoliageButton = 1066;
constexpr int kBuildingsButton = 1067;
constexpr int kGuestsButton = 1068;
constexpr int kExhibitListPanel = 30;
constexpr int kFilterWindowPanel = 46;
constexpr int kFenceHint = 31077;
constexpr int kPathHint = 31078;
constexpr float kMinZoom = 0.1f;
constexpr float kMaxZoom = 3.0f;

UiTransform frameTransform(SDL_Renderer* renderer) {
    UiTransform t = uiTransform(renderer);
    if (widescreen)
        t.offsetX = t.offsetY = 0;
    if (t.scale <= 0)
        t.scale = 1.0f;
    return t;
}

SDL_Point toUi(const UiTransform& t, int x, int y) {
    return {static_cast<int>((x - t.offsetX) / t.scale), static_cast<int>((y - t.offsetY) / t.scale)};
}

bool ctrlHeld() {
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

// A fence or object chosen in a buy list that this game's data cannot build (its pieces or pictures are not
// there): the player is told once why the map takes no such clicks.
void tellUnbuildable(UiGameScreen& hud, const std::string& file) {
    static const UiGameScreen* toldHud = nullptr;
    static std::string told;
    if (toldHud == &hud && told == file)
        return;
    toldHud = &hud;
    told = file;
    if (file.empty())
        return;
    const ItemCatalog::Item* item = ItemCatalog::instance() ? ItemCatalog::instance()->find(file) : nullptr;
    const std::string name = item && !item->name.empty() ? item->name : file;
    hud.showStatus(name + " can't be built: this game's data has no pictures for it.", 0xff2828ff, 4000);
}

// The money the tools may spend on this press or release.
void setToolMoney(World& world) {
    world.toolCash = zooSim.unlimitedMoney ? 1e300 : zooSim.cash;
}

// The game screen's share: positions mapped into its space, its own input, and the wheel. The events that the
// game screen takes for itself are blanked in `inputs` too.
int screenInput(SDL_Renderer* renderer, std::vector<Input>& inputs) {
    UiGameScreen& hud = *currentHud;
    UiTransform t = frameTransform(renderer);
    const bool optionsOpen = hud.optionsOpen();
    if (optionsOpen)
        t = optionsTransform(renderer);
    std::vector<Input> copy = inputs;
    for (Input& in : copy)
        if (in.category == InputCategory::Mouse) {
            SDL_Point p = toUi(t, in.x, in.y);
            in.x = in.x2 = p.x;
            in.y = in.y2 = p.y;
        }
    int action = hud.input(copy);
    for (size_t i = 0; i < copy.size() && i < inputs.size(); ++i)
        if (copy[i].category == 0 && copy[i].kind == 0) {
            inputs[i].category = 0;
            inputs[i].kind = 0;
        }
    // Nothing behind an open options window takes the wheel.
    if (optionsOpen || hud.optionsOpen())
        return action;
    for (const Input& in : copy) {
        if (in.category != InputCategory::Mouse || (in.kind != InputKind::WheelUp && in.kind != InputKind::WheelDown))
            continue;
        if (hud.isOverWindow(in.x, in.y))
            continue;
        int step = in.kind == InputKind::WheelUp ? 1 : -1;
        World* world = gameWorld;
        if (world && ExtraFlags::elevatedpaths && !world->pathType.empty() && isBasePathName(world->pathType) &&
            !ctrlHeld()) {
            world->stepPathHeight(step);
        } else {
            float& zoom = programZoom();
            zoom = std::clamp(zoom + 0.1f * static_cast<float>(step), kMinZoom, kMaxZoom);
        }
    }
    return action;
}

} // namespace

InWorldHooks& inWorldHooks() {
    static InWorldHooks hooks;
    return hooks;
}

std::string pathBaseName(const std::string& item) {
    size_t slash = item.find('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = item.find('.', start);
    return item.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

int gameInput(SDL_Renderer* renderer, ResourceManager* resources, const std::vector<Input>& inputs) {
    if (!currentHud)
        return UiAction::Nothing;
    bool dialogBefore = currentHud->dialogOpen();
    bool optionsBefore = currentHud->optionsOpen();
    uiClicks.clear();
    UiTransform t = frameTransform(renderer);
    for (const Input& in : inputs)
        if (in.category == InputCategory::Mouse && in.kind == InputKind::LeftDown) {
            SDL_Point p = toUi(t, in.x, in.y);
            if (currentHud->isOverUi(p.x, p.y))
                uiClicks.emplace_back(in.x, in.y);
        }
    std::vector<Input> frame = inputs;
    int action = screenInput(renderer, frame);
    // No click reaches the map in a frame in which a dialog opened, closed or stayed open.
    bool dialogAfter = currentHud && currentHud->dialogOpen();
    // Nor in a frame in which the options window was open: it takes every event.
    bool optionsAfter = currentHud && currentHud->optionsOpen();
    bool mapGetsInput = !dialogBefore && !dialogAfter && !optionsBefore && !optionsAfter;
    if (currentHud)
        worldInputs(renderer, resources, mapGetsInput ? frame : std::vector<Input>{});
    return action == 0 ? UiAction::Nothing : action;
}

void worldInputs(SDL_Renderer* renderer, ResourceManager* resources, const std::vector<Input>& inputs) {
    UiGameScreen* hud = currentHud;
    World* world = gameWorld;
    if (!hud || !world)
        return;
    InWorldHooks& hooks = inWorldHooks();
    // The frame's bookkeeping: books, news, the scenario page and the zoo rating.
    zooBookkeeping(resources, *world, *hud, SDL_GetTicks());
    if (currentHud != hud || gameWorld != world)
        return;
    if (startFingerprintOwed) {
        startFingerprintOwed = false;
        noteZooSaved();
    }

    if (UiElement* undo = hud->find(kUndoButton))
        undo->setDisabled(world->undoSteps.empty());
    world->objects.hideFoliage = !hud->hudButtonDown(kFoliageButton);
    world->objects.hideBuildings = !hud->hudButtonDown(kBuildingsButton);
    world->guests.guestsHidden = !hud->hudButtonDown(kGuestsButton);
    // What the exhibit list and the filter window point at, and the list's entry while nothing on the map is
    // selected.
    world->highlightExhibit = hud->isPanelOpen(kExhibitListPanel) ? hud->shownExhibit : -1;
    world->highlightFilter = hud->isPanelOpen(kFilterWindowPanel) ? hud->shownFilterIndex() : -1;
    const bool mapSelection =
        world->animals.selected >= 0 || world->guests.selected >= 0 || world->staff.selectedId >= 0;
    world->highlightEntry = mapSelection ? -1 : hud->exhibitListSelection();

    // The terrain brush; a pending stroke is settled before the brush goes off.
    const bool bulldozer = hud->bulldozerOn();
    TerrainChoice brush;
    brush.active = false;
    if (!bulldozer && hooks.terrainChoice) {
        brush = hooks.terrainChoice();
    } else if (!bulldozer) {
        const UiGameScreen::TerrainTool tool = hud->terrainTool();
        brush = {tool.active, tool.raising, tool.texture, tool.brushSize, tool.shape};
    }
    // A stroke is settled before the brush goes off or turns from shaping to painting or back (the world's
    // paint mode is the stroke's).
    TerrainTool& terrain = world->terrainTool();
    if (!terrain.saved.empty() && (!brush.active || brush.raise == terrain.paintMode))
        settleTerraformCost(resources);
    world->setTerrainTool(brush.active, !brush.raise, brush.texture, brush.size, brush.shape);
    double strokeCost = 0;
    if (!terrain.saved.empty()) {
        strokeCost = terrain.strokeCost();
        double cost = strokeCost;
        if (!zooSim.unlimitedMoney && cost > 0 && zooSim.cash < cost)
            cost = -cost;
        hud->setTerrainCost(static_cast<float>(cost));
    }
    // While the brush shapes the ground, the panel's total: the strokes finished since the brush was taken
    // up and the pending one.
    if (terrain.active && !terrain.paintMode) {
        const double total = static_cast<double>(terrain.runningTotal) + strokeCost;
        hud->setTerrainTotal(static_cast<int>(std::clamp(total, 0.0, static_cast<double>(INT32_MAX))));
    }
    if (std::string sound = std::exchange(terrain.sound, std::string()); !sound.empty())
        SoundManager::instance().play(sound, 0);

    // Gate moving, then the fence type by its name.
    bool gates = !bulldozer && !brush.active && hud->fenceToolOn();
    if (gates != world->gateTool) {
        world->gateTool = gates;
        if (gates)
            world->bulldozerOn = false;
    }
    std::string fenceName = brush.active ? std::string() : hud->fenceToBuild();
    int fenceIndex = -1;
    if (!fenceName.empty() && !bulldozer)
        for (size_t i = 0; i < world->fences.types.size(); ++i)
            if (world->fences.types[i].name == fenceName || world->fences.types[i].path == fenceName)
                fenceIndex = static_cast<int>(i);
    if (fenceIndex != world->fenceType)
        world->selectFence(fenceIndex);

    std::string hint;
    std::string pathItem = bulldozer || brush.active ? std::string() : hud->pathToBuild();
    if (ExtraFlags::maptooltips && resources) {
        if (fenceIndex >= 0)
            hint = resources->getString(kFenceHint);
        else if (!pathItem.empty())
            hint = resources->getString(kPathHint);
    }

    // A path type's catalogue item is "paths/" + its name + ".ai", the file the list offers.
    std::string base = pathItem.empty() ? std::string() : pathBaseName(pathItem);
    int pathCost = 0;
    if (!base.empty())
        if (ItemCatalog* catalog = ItemCatalog::instance())
            if (const ItemCatalog::Item* item = catalog->find("paths/" + base + ".ai"))
                pathCost = item->cost;
    world->selectPath(base, pathCost);

    std::string staffName = bulldozer ? std::string() : hud->staffToHire();
    int staffIndex = staffName.empty() ? -1 : world->staff.typeIndex(staffName);
    world->selectStaff(staffIndex, hud->staffFacing());
    if (fenceIndex < 0)
        if (const Staff::Member* held = world->staff.member(world->staff.heldId))
            hint = held->name;

    int objectCost = 0, objectFacing = 0;
    std::string object = bulldozer || brush.active ? std::string() : hud->itemToBuy(objectCost, objectFacing);
    world->selectObject(object, objectCost, objectFacing);

    bool filterChosen = !bulldozer && !fenceName.empty() && world->fences.filterTypes.count(fenceName);
    if (!fenceName.empty() && fenceIndex < 0 && !bulldozer && !filterChosen)
        tellUnbuildable(*hud, fenceName);
    else if (!object.empty() && !world->ghostObject.idleArt)
        tellUnbuildable(*hud, object);
    else
        tellUnbuildable(*hud, {});

    std::string species = bulldozer ? std::string() : hud->animalToAdopt();
    int animalIndex = species.empty() ? -1 : world->animals.typeIndex(species);
    world->selectAnimal(animalIndex, hud->adoptFemale() ? 1 : 0, hud->animalFacing());

    hud->setPathNote(world->walkwayHeight > 0 ? "Walkway: +" + std::to_string(world->walkwayHeight)
                                              : std::string("Walkway: ground"));

    // The cursor follows the bulldozer and the tank walls.
    SDL_Cursor* cursor = arrowCursor;
    if (world->bulldozerOn)
        cursor = toolCursor ? toolCursor : arrowCursor;
    else if (placeCursor && (world->wallDragExhibit >= 0 || world->hoverNameIsText))
        cursor = placeCursor;
    if (cursor && cursor != SDL_GetCursor())
        SDL_SetCursor(cursor);

    if (!world->toolMessage.empty() && world->bulldozerOn)
        hint = world->toolMessage;
    if (!world->hoverName.empty())
        hint = world->hoverName;
    hud->setMapHint(hint);

    // The selection marker of placed objects, once its animation can be had.
    if (!world->objects.selectionArt && resources && resources->exists("ui/select/selsmall/selsmall.ani"))
        world->objects.selectionArt = resources->ownAnimation("ui/select/selsmall/selsmall");

    world->setFilterMode(filterChosen);
    world->setBulldozer(bulldozer);

    UiTransform t = frameTransform(renderer);
    for (const Input& in : inputs) {
        if (in.category != InputCategory::Mouse)
            continue;
        SDL_Point p = toUi(t, in.x, in.y);
        bool overUi = hud->isOverUi(p.x, p.y);
        switch (in.kind) {
        case InputKind::LeftDown: {
            bool pressedUi = std::find(uiClicks.begin(), uiClicks.end(), std::make_pair(in.x, in.y)) != uiClicks.end();
            if (overUi || pressedUi)
                break;
            worldPressPosition = {in.x, in.y};
            setToolMoney(*world);
            handleToolResult(hooks.mouseDown ? hooks.mouseDown(*world, in.x, in.y) : world->mouseDown(in.x, in.y),
                             resources);
            break;
        }
        case InputKind::Motion:
            worldMousePosition = {in.x, in.y};
            if (overUi)
                world->clearPlacement();
            else if (hooks.mouseMove)
                hooks.mouseMove(*world, in.x, in.y);
            else
                world->mouseMove(in.x, in.y);
            break;
        case InputKind::LeftUp:
            // A drag that ends over the HUD is still finished.
            setToolMoney(*world);
            handleToolResult(hooks.mouseUp ? hooks.mouseUp(*world, in.x, in.y) : world->mouseUp(in.x, in.y), resources);
            break;
        case InputKind::RightDown:
            pressEscape();
            break;
        default:
            break;
        }
        // A tool result may have ended the game or its world.
        if (currentHud != hud || gameWorld != world)
            return;
    }
}

} // namespace kx1
