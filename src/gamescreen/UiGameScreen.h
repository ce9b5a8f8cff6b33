#pragma once
// The in-game screen: the HUD layout and the windows its toggle buttons open, the modal dialog with its
// queue, the message line and its history, and the game speed shown on the HUD. One per running game.

#include "foundation/ItemCatalog.h"
#include "gamescreen/UiScaleControl.h"
#include "ui/Input.h"
#include "ui/UiElement.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class Animals;
class Animation;
class Fences;
class IniReader;
class PlacedObjects;
class ResourceManager;
class ShowsPanelModel;
class ZooSim;
class Guests;
class HookList;
struct ResearchProgram;
struct Shows;
class Staff;
class UiButton;
class UiImage;
class UiListBox;
class UiLayout;
class UiOptions;
class UiScrollingRegion;
class UiText;
struct Extra;

class UiGameScreen : public UiElement {
public:
    // One loaded layout: the HUD record (window false, always open) or a window.
    struct Panel {
        UiLayout* layout = nullptr; // owned by the screen
        int id = 0;
        int layer = 0;
        bool window = false;
        bool open = false;
        bool artHeld = false; // drawn since it last let go of its pictures
        uint32_t raiseOrder = 0;
        SDL_Rect rect{};
        int titleId = 0;
        bool hasPosition = false;
        int posX = 0, posY = 0;
        int closeId = 0;
        bool locked = false;
        SDL_Rect lockRect{};
    };
    struct DialogState {
        UiLayout* layout = nullptr; // owned; null when no dialog is open
        int editId = 0;
        std::string text;
        std::function<void(const std::string&)> onText;
        std::function<void()> onYes;
        std::function<void()> onNo;
        bool yesPressed = false, noPressed = false, cancelPressed = false;
        bool pausesGame = true;
        bool isAlert = false;
        uint32_t closeAt = 0;
    };
    struct ScenarioPopup {
        int layout = 0;
        std::string background, icon, image1, image2, text;
    };
    struct Message {
        std::string text;
        int kind = 0;
        int targetKind = 0;
        int targetId = -1;
        uint32_t time = 0;
    };
    // The zoo-status record of the zoo-status panel.
    struct ScenarioPage {
        std::string name;
        double admission = 0;
        double cash = 0;
        double objectsValue = 0;
        double zooValue = 0;
        int rating = 0;
        std::string month;
        int counts[6] = {};
        int staff = 0;
    };

    // One buy or hire list (panels 3, 4, 8 and 10): one catalogue category at a time.
    struct ItemList {
        int panel = 0;
        UiScrollingRegion* region = nullptr; // its selection is the list's
        std::vector<UiButton*> categoryButtons;
        std::string defaultCategory;
        UiText* captionText = nullptr;
        UiText* nameText = nullptr;
        UiText* costText = nullptr;
        UiText* dutiesText = nullptr;
        int maleButton = 0, femaleButton = 0;
        int infoButton = 0;
        int rotateLeftButton = 0, rotateRightButton = 0;
        int toolButton = 0;
        // Selection details: location picture, habitat picture and frame, preferred icon and frame, capacity
        // label and text, era, note and fence kind.
        int previewIds[10] = {};
        UiLayout* layout = nullptr;
        std::string category;                          // shown now; empty before the first fill
        std::vector<ItemCatalog::Item> entries;        // copies of the shown items, in display order
        int facing = 0;                                // 0 to 3
        std::map<std::string, std::string> remembered; // per category, the entry last chosen
    };

    // What the staff windows and the animal window ask of the shell, with the unit's id.
    enum class StaffRequest { PickUp = 0, Fire = 1, Assign = 2, Follow = 3, Center = 4 };
    enum class AnimalRequest { PickUp = 0, Sell = 1, Center = 2 };

    static constexpr size_t MaxMessages = 25;
    static constexpr uint32_t MessageShowMs = 4000;
    static constexpr uint32_t AlertShowMs = 10000;

    // Builds the HUD from `hudFile` and the windows named by `panelsFile`; a missing HUD gives a screen with
    // no panels that still takes input and draws.
    explicit UiGameScreen(ResourceManager* resources, const std::string& hudFile = "ui/gamescrn.lyt",
                          const std::string& panelsFile = "ui/main.lyt");
    ~UiGameScreen() override;

    int input(const std::vector<Input>& events) override;
    // The same on the caller's own frame: the events the speed control takes are blanked (category and kind
    // 0) in it, so that the caller's later consumers of the frame do not see them either.
    int input(std::vector<Input>& frame);
    void draw(SDL_Renderer* renderer, const SDL_Rect* screen) override;
    // The whole output as the screen rectangle.
    void draw(SDL_Renderer* renderer);

    // The element with that id: the own date line for 1030 while it stands in, else the first hit over the
    // panels in their order.
    UiElement* find(int id) const;
    bool isPanelOpen(int panel) const;
    void setPanel(int panel, bool open);
    // Escape: closes the topmost thing; true when the key was used.
    bool closeTopmost();
    bool isOverUi(int x, int y) const;
    bool isOverWindow(int x, int y) const;
    // Presses an element by program; answers the action its press queued, or 0.
    int click(int id);
    bool optionsOpen() const;
    void runGoalsHook();

    // Window placement and dragging. A left press may start a drag by the title (or, while windows can be
    // dragged, the top strip) or press a lock glyph; true when it did.
    bool beginDrag(int x, int y);
    void placeWindows(SDL_Renderer* renderer, const SDL_Rect& screen);
    // The records bottom to top as they are drawn: by layer, and within a layer the window raised last on top.
    std::vector<Panel*> stackOrder();
    // A window's own rectangle before any stacking.
    SDL_Rect windowRect(SDL_Renderer* renderer, const Panel& panel, const SDL_Rect& screen) const;
    // Windows of classes 1 and 2 may overlap each other when stacked.
    static int windowClass(const Panel& panel);
    // Opens or closes the in-game menu as its toggle does.
    void toggleGameMenu();

    // Dialogs.
    void askConfirm(const std::string& text, std::function<void()> onYes);
    void askYesNoCancel(const std::string& text, std::function<void()> onYes, std::function<void()> onNo);
    void askName(const std::string& prompt, const std::string& initialText,
                 std::function<void(const std::string&)> onName);
    void popup(const ScenarioPopup& popup);
    void popupYesNo(const std::string& text, std::function<void()> onYes, std::function<void()> onNo,
                    const std::string& image);
    void tell(const std::string& text);
    void alert(const std::string& text);
    void answerDialog(bool yes);
    void cancelDialog();
    void closeDialog();
    void drawDialog(SDL_Renderer* renderer, const SDL_Rect& parent);
    UiElement* dialogElement(int id) const;
    std::string dialogText() const;
    bool dialogOpen() const { return dialog.layout != nullptr; }
    // A dialog that stops the simulation is up.
    bool dialogPauses() const { return dialog.layout && dialog.pausesGame; }

    // The message line and its history.
    void postMessage(const std::string& text, int kind, int targetKind, int targetId);
    void showStatus(const std::string& text, uint32_t colour, int milliseconds);

    void setGameSpeed(int speed);
    // The date line: the HUD's date text, and the screen's own line of the date and the clock.
    void setDate(const std::string& date, const std::string& clock);
    // The scenario button's caption; an empty one closes its window.
    void setScenarioButton(const std::string& caption);
    void setPausedLook(bool paused) { pausedLook = paused; }
    // Where the pointer rests and since when (SDL ticks); the hints show once it has rested long enough.
    // (-1, -1, 0) clears it.
    void setHint(int x, int y, uint32_t since) {
        lastMouseX = x;
        lastMouseY = y;
        lastMouseMove = since;
    }
    // The scenario page panel's layout as its set-up found it; null when the screen has none.
    UiLayout* scenarioPagePanel() const { return scenarioPageLayout; }
    // The exhibit the exhibit panel shows while it is open, else -1.
    int exhibitPanelShows() const { return isPanelOpen(30) ? shownExhibit : -1; }
    // The staff member of the Staff List's chosen row; -1 when no row is chosen.
    int pickedStaff() const;
    // The HUD's date strip, drawn by the screen when it widens it; sets the strip's hit areas.
    void drawStatusBar(SDL_Renderer* renderer);
    // The message line (or the pause notice) word-wrapped on the message picture.
    void drawStatusLine(SDL_Renderer* renderer, const SDL_Rect& parent);
    ScenarioPage scenarioPage() const { return page; }
    // Stores the page; the zoo status window follows at once while it is closed.
    void setScenarioPage(const ScenarioPage& record);

    // The zoo's systems the windows read and change; none is owned.
    void setZooSim(ZooSim* sim);
    void setAnimals(Animals* system, std::function<void(AnimalRequest, int)> onRequest);
    void setFences(Fences* system, std::function<void(float, float)> centreView);
    void setStaff(Staff* system, std::function<void(StaffRequest, int)> onRequest);
    void setGuests(Guests* system) { guests = system; }
    void setObjects(PlacedObjects* system) { objects = system; }
    void setShows(Shows* system) { shows = system; }
    // Pushes the chosen marketing campaign's funding into the books as their monthly cost.
    void pushMarketingFunding();

    // Parts of the screen that other windows fill in; they keep the shell's calls working meanwhile.
    void openHelp(int topic);
    bool bulldozerOn() const;
    void bulldozerOff();
    void rotateSelection(int direction);
    // Drops the chosen item and every list selection.
    void dropSelection();
    void refreshBuyLists();

    // The buy and hire lists.
    void setupBuyPanels();
    // Shows the category of the pressed category button; nothing when it is shown already.
    void fillList(ItemList& list);
    void showListEntry(ItemList& list, int index);
    void onListSelect(ItemList& list, int index);
    void onSexButton(ItemList& list, bool female);
    void turnList(ItemList& list, int direction);
    // The item to place with its purchase cost and facing; empty, 0 and 0 when nothing is chosen.
    std::string itemToBuy(int& cost, int& facing) const;
    std::string pathToBuild() const;
    std::string fenceToBuild() const;
    bool fenceToolOn() const;
    void setFenceTool(bool on);
    std::string animalToAdopt() const { return isPanelOpen(3) ? chosenAnimal : std::string(); }
    bool adoptFemale() const { return chosenFemale; }
    std::string staffToHire() const;
    std::vector<ItemList> itemLists;
    std::string chosenAnimal;
    bool chosenFemale = false;

    ResourceManager* resourceManager = nullptr;
    std::vector<Panel> panels;
    UiLayout* hudLayout = nullptr;
    std::vector<UiButton*> toggles;
    UiOptions* optionsWindow = nullptr;
    UiImage* messageImage = nullptr;
    IniReader* dateConfig = nullptr;
    UiText* dateText = nullptr;
    std::string clockText;
    SDL_Rect clockBox{};
    int hudSpeed = 1;
    bool speedPressed = false;
    uint32_t speedPressedUntil = 0;
    SDL_Rect speedBox{};
    int raiseCounter = 0;
    bool windowOpened = false;
    int queuedAction = 0;
    int lastMouseX = -1, lastMouseY = -1;
    int dragPanel = -1; // the window being dragged
    int dragOffsetX = 0, dragOffsetY = 0;
    int dragStartX = 0, dragStartY = 0;
    bool dragMoved = false;  // the mouse left the slop square around the press
    int lockPressPanel = -1; // the window whose lock glyph is pressed
    uint32_t lastMouseMove = 0;
    std::function<void(int)> onSpeedChange;
    std::function<void()> onScenarioButton;
    std::function<void()> onDialogsDone;
    std::function<bool()> fenceToolHook;
    std::function<void(int)> onSellObject;     // a building is sold (its object id)
    std::function<void(bool)> onTerrainStroke; // the terrain stroke is confirmed (true) or cancelled

    // The bound systems and the shell's hooks the windows call.
    ZooSim* zooSim = nullptr;
    Animals* animals = nullptr;
    Fences* fences = nullptr;
    Staff* staff = nullptr;
    Guests* guests = nullptr;
    PlacedObjects* objects = nullptr;
    Shows* shows = nullptr;
    std::function<void(AnimalRequest, int)> onAnimalRequest;
    std::function<void(StaffRequest, int)> onStaffRequest;
    std::function<void(float, float)> centreViewHook;
    std::function<void(int)> onPathHeight;                  // raise (+1) or lower (-1) the path being laid
    std::function<bool(const std::string&)> walkwayAllowed; // a path item may be laid as a walkway
    std::function<bool()> staffFollowed;                    // the view follows a staff member
    std::function<bool()> staffAssigning;                   // a staff member waits for a click on an exhibit
    std::function<bool()> hasExhibit;                       // the zoo has an enclosed exhibit
    std::function<void(int)> onGuestPickUp;                 // the hand tool lifts the guest
    std::function<void(int, const std::string&)> onGuestRenamed;
    std::function<void(int, const std::string&)> onStaffRenamed;
    std::function<void(const std::string&)> onExhibitRenamed;
    std::function<void(int, const std::string&)> onAnimalRenamed;
    std::function<std::string(int)> speciesName;                      // a species index's name; empty outside the list
    std::function<void(std::vector<std::string>&, int)> animalAdvice; // fills the advice on an animal's exhibit
    std::function<int(int)> animalSuitability;                        // an animal's rating of its exhibit, 0 or more
    int marketingChoice = 0;
    std::vector<double> marketingFunding; // monthly funding of each marketing campaign

    DialogState dialog;
    std::vector<std::function<void()>> pendingDialogs;
    std::string pendingAlertText;
    bool alertQueued = false;

    std::vector<Message> messages; // newest first
    int messageCount = 0;
    std::string statusText;
    uint32_t statusColour = 0;
    uint32_t statusUntil = 0;
    bool pausedLook = false;
    std::vector<std::string> statusLines; // the message line's lines as last drawn
    SDL_Rect dateTextBox{};
    std::string scenarioButtonText;
    int minimumMessageInterval = 60; // seconds; repeats of kinds 0 to 2 within it are dropped

    int monthCount = 0;
    bool snapshot = false;

    // Set by the game start: the buy lists' filter choices by filter id (15: the expansion filter), the
    // choices that cannot be picked, the element ids the scenario's goals locked and the scenario button.
    std::map<int, int> filters;
    std::set<int> lockedFilterChoices;
    std::set<int> lockedElements;
    void setFilter(int filter, int choice);
    int filterChoice(int filter) const {
        auto it = filters.find(filter);
        return it == filters.end() ? 0 : it->second;
    }

    // Unit lists and the animal, guest and building windows.
    struct GoalsPanel {
        struct Line {
            std::string text;
            std::string icon;
        };
        std::string title;
        std::string text;
        std::vector<Line> lines;
    };
    // One row of a unit list: its text and the name of its icon animation.
    using UnitLabel = std::function<std::pair<std::string, std::string>(int id)>;
    using UnitIcon = std::function<Animation*(const std::string& iconName, int id)>;
    void setupLists();
    void setupAnimalPanel();
    // Keeps the message, animal and guest lists in step with the zoo; runs once a frame.
    void refreshLists();
    void refreshGoalsPanel();
    // Opens an information window, closing the others and, as the extras say, the bottom bar's lists.
    void openInfoWindow(int panel);
    void showAnimal(int id);
    void showKeeperAdvice(int id);
    void showSpeciesInfo(const std::string& aiName);
    void showGuest(int id);
    void showBuilding(int id);
    void refreshAnimal();
    void refreshGuest();
    void refreshBuilding();
    // The unit windows' refreshes in their order, then the lists; the end of every input pass.
    void refreshUnitWindows();
    int animalBarValue(int id) const;
    int animalBarStep(int id) const;
    // The window actions.
    void sellShownAnimal();
    void renameAnimal(const std::string& text);
    void renameGuest(const std::string& text);
    void pickUpShownGuest();
    void renameBuilding(const std::string& text);
    void typeBuildingPrice(const std::string& text);
    void stepBuildingPrice(bool raise);
    void sellShownBuilding();
    void chooseBuildingProgram(int id, int slot);
    // The last loaded panel record with that id, or null.
    UiLayout* unitPanelLayout(int id) const;
    // Finds the answer of a list that is rebuilt only when its ids change; the id of a row just chosen.
    static int syncList(UiListBox* box, const std::vector<int>& ids, std::vector<int>& remembered, int& row,
                        int selectedId, const UnitLabel& label, const UnitIcon& icon);
    int shownAnimal = -1;
    int shownGuest = -1;
    int shownBuilding = -1;
    int shownBuildingPanel = 0;
    int shownKeeperKind = 0;
    std::string shownSexIcon;
    std::string firstShownThought;
    int64_t shownGuestThoughts = -1;
    float buildingLowCost = 1.0f, buildingHighCost = 1.0f;
    std::string shownSpecies;
    UiLayout* animalListLayout = nullptr;
    UiLayout* guestListLayout = nullptr;
    UiLayout* goalsPanelLayout = nullptr;
    int animalListCategory = 0, guestListCategory = 0;
    std::vector<int> animalListIds, guestListIds;
    int animalListRow = -1, guestListRow = -1;
    int messagesShown = -1;
    std::string messageHeaderShown;
    std::function<GoalsPanel()> goalsPanelHook;
    std::function<std::vector<std::pair<std::string, bool>>(int animal)> keeperAdvice;
    std::function<void(int exhibit)> showExhibitHook;             // opens the exhibit window at an exhibit
    std::function<void(int exhibit)> exhibitRowHook;              // selects an exhibit's row without moving the view
    std::function<bool(int object, float price)> grandstandPrice; // true: a show's grandstand took the price
    std::function<int(int object)> grandstandTank; // the show tank of a grandstand, -1 none, -2 no grandstand
    std::function<std::vector<std::string>(const std::string& definitionPath)> buildingGoods;
    std::function<std::vector<const ResearchProgram*>(int object)> buildingPrograms;
    std::function<int(int object)> buildingMonthsOpen;
    std::function<void(int staff)> showStaffHook; // opens the staff window for a member
    std::function<void()> onListsForgotten;       // the staff and exhibit lists are to be rebuilt
    // Every hook of the screen and its windows by name, with whether it is set.
    void listHooks(HookList& out) const;
    // HUD bindings, the speed control and tooltips: the terrain tool's costs, the map hint and walkway note
    // the shell writes, the speed control's face and hit area, and the tooltip of what the mouse rests on.
    void setTerrainCost(float cost);
    void setTerrainTotal(int total);
    bool terraformActive = false; // the terrain section's brush is in use
    void setMapHint(const std::string& text) { mapHint = text; }
    std::string mapHint;
    // True when that HUD toggle button is down, and for a missing button.
    bool hudButtonDown(int id) const;
    std::string tooltipText() const;
    // The same, with the rectangle of the window whose element it describes (empty when it describes none).
    std::string tooltipText(SDL_Rect& describes) const;
    // The speed control's hit area while fast-forward is on, else all zero.
    SDL_Rect speedControlBox() const;
    static SDL_FRect highlightRect(SDL_Point origin);
    void drawSpeedControl(SDL_Renderer* renderer, const SDL_Rect& button);
    void drawPauseFace(SDL_Renderer* renderer, UiElement* button, bool resume);
    SDL_Texture* speedFaceTexture = nullptr;
    SDL_Texture* buttonFaceTextures[4] = {};
    // The speed control's face picture (a PNG); tests may give other bytes.
    static std::function<std::vector<uint8_t>()> speedFacePicture;
    // Buy lists, their details, list accessors and text operations, information lookups, the terrain section
    // of the construction panel and the colour windows.
    struct ListRow {
        std::string name, typeName;
        int monthsOpen = 0, guestsServed = 0;
        double profit = 0, profitPerMonth = 0;
        bool before(const ListRow& other, int sortKey, bool ascending) const;
    };
    struct TerrainTexture {
        int type = 0;
        std::string icon, help;
        int cost = 0;
    };
    struct TerrainTool {
        bool active = false;
        bool raising = true;
        int texture = 0;
        int brushSize = 2;
        int shape = 0;
    };
    // Whether the panel's content filter choice lets the item through.
    bool itemListed(int panel, const ItemCatalog::Item& item) const;
    // The selection details beside a list for the item shown (none: null).
    void showSelection(ItemList& list, const ItemCatalog::Item* item);
    void setPathNote(const std::string& text);
    int openCategory(int panel, const std::string& category);
    void pressRadio(int panel, int button);
    int staffFacing() const;
    int scrollListTo(int panel, int row);
    // Scrolls the panel's item list to the position (kept within the list); the list's last scroll position.
    int selectListIndex(int panel, int position) { return scrollListTo(panel, position); }
    bool selectListEntry(int panel, const std::string& name);
    std::string listSelection(int panel) const;
    int animalFacing() const;
    std::string animalToAdopt(bool& female) const;
    static std::string dollarTextGrouped(int64_t amount);
    // Guests' thoughts as rows: each different text once, in the order first seen, "(N guests)" after one
    // that several thought; at most `rows` rows.
    static std::vector<std::string> collapsedThoughts(const std::vector<std::string>& thoughts, size_t rows);
    bool exhibitGatePoint(int exhibit, float& x, float& y) const;
    void loadInfoImages();
    std::string infoImage(int id) const;
    // The species window's section prefixes for a species configuration.
    static std::vector<std::string> speciesPrefixesFor(const IniReader& config, bool female);
    int speciesInt(const std::string& key) const;
    std::string speciesString(const std::string& key) const;
    std::string staffTypeString(const std::string& key) const;
    void setImagePair(ItemList& list, int imageId, int partnerId, const std::string& name);
    // Over a layout's tree: the last element under the point that has a tooltip.
    void findTooltipElement(UiElement* element, int x, int y, UiElement*& result) const;
    void setupTerraform();
    TerrainTool terrainTool() const;
    void refreshTerrainPanel();
    void setupColours();
    // The colour windows 302 and 37 against the building window (panel 21 when commercial, else 20).
    void refreshColourWindows(UiLayout* buildingWindow, PlacedObjects* placed, int buildingId, bool commercial);
    void onInfoButton(ItemList& list, bool pressed);
    void chooseColourSlot(int slot);
    void choosePaletteEntry(int position);
    std::function<void(const std::string&)> onSpeciesInfo;   // opens (or, for "", closes) the species window
    std::function<void(const std::string&)> onStaffTypeInfo; // opens (or, for "", closes) the staff type window
    std::map<int, std::string> infoImages;
    // The configurations of the species and staff type that their windows show, held while shown, and what
    // `speciesInt`, `speciesString` and `staffTypeString` read (null: nothing shown).
    std::unique_ptr<IniReader> shownSpeciesConfig, shownStaffTypeConfig;
    const IniReader* speciesConfig = nullptr;
    std::vector<std::string> speciesPrefixes;
    const IniReader* staffTypeConfig = nullptr;
    std::string pathNote;
    std::string fenceNote;
    UiLayout* terrainLayout = nullptr;
    UiButton *paintButton = nullptr, *shapeButton = nullptr;
    UiImage* brushPicture = nullptr;
    std::vector<std::string> brushImages;
    UiButton *largerBrush = nullptr, *smallerBrush = nullptr;
    int brushSizeIndex = 0;
    std::vector<TerrainTexture> terrainTextures;
    int textureIndex = 0;
    bool terrainActive = false;
    std::map<int, bool> savedHidden;
    int colourSlot = 0;
    std::vector<int> paletteOrder;
    PlacedObjects* colourObjects = nullptr; // the placed objects and the building of the last refresh
    int colourBuildingId = -1;
    // Portraits, tooltips, the content filter list window, the show window hooks, help topics and the shows
    // panel.
    void drawAnimalPortrait(SDL_Renderer* renderer);
    void drawStaffPortrait(SDL_Renderer* renderer);
    // Draws what `drawAt` draws (given an x and a y offset) cut to the oval, at the oval's place.
    void drawMaskedPortrait(SDL_Renderer* renderer, const SDL_Rect& oval,
                            const std::function<void(float, float)>& drawAt);
    void drawTooltip(SDL_Renderer* renderer, const SDL_Rect& parent);
    int shownStaff = -1;      // the staff window's member
    int shownHelicopter = -1; // the helicopter window's member
    int tooltipDelay = 1;
    int tooltipDuration = 3000; // milliseconds
    SDL_Rect tooltipBox{};      // where the tooltip was drawn this frame; all zero when none
    bool snapRequested = false; // save the next tooltip frame as "tooltip.bmp"
    // The portrait's offscreen target and oval mask, made for one renderer and one size.
    SDL_Texture* portraitTarget = nullptr;
    SDL_Texture* portraitMask = nullptr;
    SDL_Renderer* portraitRenderer = nullptr;
    int portraitW = 0, portraitH = 0;
    int portraitWatch = -1;
    void releasePortraitTextures();
    // The alpha of the portrait mask, row by row: an ellipse inset 2 pixels from the sides with a soft edge
    // of about one pixel; all zero when the oval leaves no room for it.
    static std::vector<uint8_t> portraitMaskAlpha(int width, int height);
    struct TooltipLayout {
        int wrap = 0;
        std::vector<std::string> lines;
        std::vector<int> widths;
        SDL_Rect box{};
    };
    // The tooltip's lines and box for a text, the widest wrap, a text measure, the line height, the mouse and
    // the parent rectangle. A box that would cover the window whose element it describes (`describes`, empty for
    // none) goes above or below that window, the nearer the mouse of the two that fit in the parent.
    static TooltipLayout layoutTooltip(const std::string& text, int maxWidth,
                                       const std::function<int(const std::string&)>& width, int lineHeight, int mouseX,
                                       int mouseY, const SDL_Rect& parent, const SDL_Rect& describes = {});
    // The tooltip shows from `delay` setting's wait after the hover start for `duration` milliseconds.
    static bool tooltipShowing(uint32_t start, uint32_t now, int delay, int duration);
    // The content filter list window: "ui/xpac.lyt" as it is and one row taller (the Mods row), shown under
    // the panel whose filter button was pressed. The choices are `filters`, the locked packs
    // `lockedFilterChoices`.
    void setupListWindow(const std::string& rawText = {});
    // The tall variant's layout text made from the plain one's.
    static std::string tallListLayout(const std::string& text, int rowHeight, int layoutDy, int listDy, int layoutDx);
    void openList(int panel);
    void drawListWindow(SDL_Renderer* renderer, const SDL_Rect& parent);
    std::string filterLabel(int choice) const;
    int listIndex(int id) const;
    std::string listText(int id) const;
    UiLayout* listWindow = nullptr;
    UiListBox* listBox = nullptr;
    UiLayout* listWindowPlain = nullptr; // owned
    UiListBox* listBoxPlain = nullptr;
    UiLayout* listWindowTall = nullptr; // owned
    UiListBox* listBoxTall = nullptr;
    bool listWindowShown = false;
    int listKind = 0;
    std::function<void()> onResearchFilter; // the research window follows a new filter choice
    // The text hooks of "ui/show.lyt" and "ui/infocom.lyt": the file's text with the status line, respectively
    // the linked show line, appended.
    static std::string showStatusHook(ResourceManager* resources);
    static std::string linkedShowHook(ResourceManager* resources);
    // Help topics of the help window (panel 38), in help.cfg order.
    struct HelpTopic {
        std::string title;
        std::string textName;
    };
    void setupHelp();
    void showHelpTopic(int topic);
    // Breaks the shown topic's text into lines of the help window once after a topic was put on show.
    void wrapHelpText(SDL_Renderer* renderer);
    // The lines of a text at most 272 pixels wide by `width` (negative: not measurable, the line grows).
    static std::string wrapHelpLines(const std::string& text, const std::function<int(const std::string&)>& width);
    // The named text resources of the language files; tests may give others.
    static std::function<std::string(const std::string&)> helpNamedText;
    UiLayout* helpLayout = nullptr;
    std::vector<HelpTopic> helpTopics;
    int helpTopicShown = -1;
    int helpTopicLast = -1;
    std::string helpTextShown;
    bool helpWrapPending = false;
    std::string versionText; // set by the shell; fills topic 0's "%s"
    // The shows window (panel 41) of one show tank, over the model the shell sets.
    void setupShows();
    void openShows(int tankId, bool keepCategory);
    bool showsAction(int action);
    void refreshShows();
    void pickShowEntry(int row);
    // A typed admission price: the currency sign and the commas dropped, the rest read as a number (0 when
    // it does not start with one).
    static double parseShowPrice(const std::string& text, const std::string& currency);
    ShowsPanelModel* showsModel = nullptr; // not owned
    UiLayout* showsLayout = nullptr;
    int showsTank = -1;
    std::string showsSignature;

    // Exhibit, tank and filter windows; the staff window, the helicopter window and the staff list.
    struct FilterKey {
        uint64_t identity = 0;
    };
    void setupExhibits();
    void setupFilterPanel();
    void setupStaffPanels();
    void showExhibit(int id);
    void showFilter(int index);
    void showStaff(int id);
    void showStaffAlt(int id);
    void refreshExhibit();
    void refreshTankFilter();
    void refreshStaff();
    void refreshHelicopterWindow();
    void refreshStaffList();
    void selectStaffRow(int id);
    // Whether a member of that type kind passes a staff list filter (0 to 8).
    static bool staffPasses(int filter, int kind, bool assigned);
    UiElement* exhibitElement(int id) const;
    // Panel 30 opened or closed: the tab logic runs again and the list's choice is dropped.
    void exhibitPanelToggled();
    // The state icon of an exhibit's row: fence condition for exhibits, purity and show state for tanks.
    std::string exhibitIcon(int id) const;
    // Months since a filter was last serviced, as its window shows them.
    int filterServiceMonths(int index) const;
    // The shown filter's index now (it follows the filter when the list changes); -1 when it is gone.
    int shownFilterIndex();
    // The exhibit list's selected row while its window is open and the row is the exhibit it shows, chosen in
    // the list itself (not by code's quiet selection, such as a keeper's job pick); -1 else.
    int exhibitListSelection() const;
    // The ledger rule of the game screen's costs: no books, unlimited money, nothing to pay or enough cash.
    bool affordable(double cost) const;
    void renameExhibit(const std::string& text);
    void drainShownTank();
    void fillShownTank(bool salt);
    void stepTankWalls(int step);
    void stepTankFloor(int step);
    void renameShownFilter(const std::string& text);
    void sellShownFilter();
    void pickUpShownStaff();
    void fireStaff(int id, int panel);
    void toggleStaffAssign();
    void endStaffAssign();
    void toggleStaffFollow(int id);
    void renameStaff(const std::string& text, int panel);
    void removeStaffAssignment(bool all);
    void chooseStaffAssignment(int row);
    UiLayout* exhibitLayout = nullptr;
    UiLayout* filterLayout = nullptr;
    UiLayout* staffLayout = nullptr;
    UiLayout* staffListLayout = nullptr;
    UiLayout* scenarioPageLayout = nullptr;
    UiLayout* helicopterLayout = nullptr;
    int exhibitRowsShown = -1;
    std::vector<int> exhibitRowIds;
    // The row of that exhibit in the exhibit list as last filled; -1 when it is not listed.
    int rowOf(int exhibit) const;
    std::vector<std::string> exhibitRowIcons;
    int shownExhibit = -1;
    int gateSelectedExhibit = -1;
    int exhibitListTarget = -1; // the exhibit the list's own last choice targets; -1 none or a quiet choice
    bool tankTabUsed = false;
    bool exhibitDetailsReset = false;
    bool quietExhibitSelection = false;
    std::vector<int> exhibitAnimalIds;
    int exhibitAnimalRow = -1;
    std::vector<std::string> shownExhibitThoughts;
    int exhibitPopularity = 0;
    int shownFilter = -1;
    FilterKey shownFilterKey;
    bool followingStaff = false;
    bool helicopterForced = false;
    uint32_t helicopterNextRefresh = 0;
    int staffListFilter = 0;
    int staffListRows = -1;
    std::vector<int> staffListIds;
    std::vector<int> staffAssignmentIds;        // the member's assigned ids when the list was built
    std::vector<size_t> staffAssignmentAt;      // per row of the list, its place in the member's assignments
    int shownShowsTank = -1;                    // the tank the shows window was last opened for
    std::function<int(int tank)> tankShowState; // a show tank's show state, 0 without a show
    std::function<void(int tank, bool keep)> openTankShows; // opens the shows window for a show tank
    // Zoo status window and scenario page, research window, list windows and game menu.
    struct MarketingCampaign {
        std::string label;
        float cost = 0;
        int benefit = 0;
    };
    void setupZooStatus();
    void setupScenarioPage();
    void setupResearch();
    // The list windows' toggle and the elements they show.
    void setupListWindows();
    void refreshZooStatus();
    void refreshZooStatusNow();
    // Refreshes the open zoo status window at most every 10,000 ms.
    void updateZooStatus(uint64_t nowMs, bool skip);
    void refreshResearch();
    // The benefit of the marketing campaign paid for; 0 without campaigns.
    int marketingCount() const;
    void stepAdmission(double step);
    void typeAdmission(const std::string& text);
    void stepMarketing(int step);
    void stepResearchFunding(int step);
    static double clampAdmissionPrice(double price);
    // A program's progress as a whole percentage, 0 to 100.
    static int researchPercent(const ResearchProgram* program);
    std::vector<MarketingCampaign> marketingCampaigns;
    UiLayout* zooStatusLayout = nullptr;
    UiLayout* researchLayout = nullptr;
    UiButton* researchTabs[2] = {};
    int researchBranchShown = -1, researchChoiceShown = -1;
    std::vector<int> researchListed;
    std::vector<int> awardsWon;
    int awardsShown = -1;
    std::vector<const ResearchProgram*> researchDoneShown;
    std::string buildingSignature;
    std::vector<int> buildingRowIds;
    int selectedBuilding = -1;
    int buildingSortKey = 0;
    bool buildingSortDescending[5] = {};
    uint64_t nextZooStatusRefresh = 0;
    // Screens: the staff type window, the scenario page, the game menu, options callbacks and the help layout.
    void showStaffTypeInfo(const std::string& aiName);
    // Closes the staff type window when the hire panel has closed and sets the hire lists' info toggles.
    void refreshHireInfo();
    // Every frame: the species window closes when nothing is chosen and the adopt list no longer shows animals;
    // the adopt panel's info button shows whether it is open, and greys while nothing is chosen.
    void refreshAdoptInfo();
    std::string shownStaffType; // the staff type whose window (panel 33) is open; empty for none
    // The scenario page's text (4143) scrolls by its bar 4144; its goal rows (4145) are as tall as their text.
    void setupScenarioPageList();
    // The options window's tooltip timing and window-position reset reach this screen.
    void wireOptionsCallbacks();
    // The base game's game options panel: its text hooks (the advanced tab becomes the Extras page, the
    // video choices become the Interface Size row), the Extras page's generated layout, and the set-up of
    // its controls, run last by the constructor.
    static std::string patchGameOptions(ResourceManager* resources);
    static std::string patchVideoOptions(ResourceManager* resources);
    static std::string extrasLayoutText(ResourceManager* resources);
    // The label of an extras switch on the Extras page; the key itself when it has none.
    static std::string extrasLabel(const std::string& key);
    // The switches the Extras page shows, in page order: "optionswindow" first.
    static std::vector<Extra*> extrasShown();
    void setupGameOptions();
    void showExtrasPage(int page);
    // Of the window mode buttons only the one that switches to the other mode shows.
    void showWindowMode();
    UiScaleControl scaleControl; // the panel's Interface Size row
    float interfaceOriginX = 0;  // the window x at which the shell draws the screen's 800 by 600 space
    int extrasCount = 0, extrasPages = 0, extrasPage = 0;
    // The tooltips of the panel's controls the program makes (the Extras tab, switches and page arrows, the
    // Interface Size's Auto box), by element id: their generated layout text carries no help ids, and the patch
    // takes the tab's away.
    std::map<int, std::string> ownTips;

    // Base-game import: the admission price entries with the chosen one, and the cursor kept beside the
    // locked elements (-1 none).
    std::vector<double> admissionEntries;
    int admissionEntry = 0;
    int lockedElementCursor = -1;

private:
    void syncToggleButtons(int toggled);
    void releaseToggles(int panel);
    const ItemCatalog::Item* selectedItem(const ItemList& list) const;
    std::string panelEightChoice(const char* category) const;
    void rotateList(ItemList& list, int direction);
    static std::string iconAt(const ItemCatalog::Item& item, int facing);
    // One mouse event's share of dragging; true when the frame's input ends here.
    bool dragStep(const Input& event);
    void drawLock(SDL_Renderer* renderer, Panel& panel);
    // Opens a dialog layout (queues `replay` while one is open); false when nothing opened.
    bool openDialog(const std::string& file, bool moveToAlt, const std::function<void()>& replay);
    void setDialogText(int id, const std::string& text, bool wrapped);
    void setDialogImage(int id, const std::string& name);
    void hideDialogElement(int id);
    void answerButton(int id, bool DialogState::*flag);
    void dialogInput(const std::vector<Input>& events);
    void runNextPending();

    ScenarioPage page;
    IniReader* panelsReader = nullptr; // kept while messageImage uses it
};

// A 108 x 66 texture of the speed control's pause button in the colours of the icon; null when it fails.
SDL_Texture* makeButtonFace(SDL_Renderer* renderer, SDL_Surface* icon);

// The layout file's reader; null when the file is missing or empty.
IniReader* readLayoutFile(ResourceManager* resources, const std::string& name);

// Money texts and layout text surgery of the game screen.
std::string centsText(int64_t cents);
std::string plainDollarText(int64_t dollars);
std::string removeLayoutSections(const std::string& text, const std::set<std::string>& names);
// The two rewrites of the game options panel's layout texts.
std::string patchGameOptionsText(std::string text);
std::string patchVideoOptionsText(std::string text);

} // namespace kx1
