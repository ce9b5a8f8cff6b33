/*
 * Keeps the HUD's date, cash, rating meter and zoom buttons in step with the zoo, and draws the
 * build tools' status box and cost label beside the mouse. The update functions look up elements
 * of currentHud by id and do nothing without a HUD; updateCashText() refreshes the date as well.
 * drawBuildModeStatus() paints straight to the renderer, with its wording from buildModeLines()
 * and the rectangles of shown HUD elements to keep clear of. Smaller helpers turn amounts,
 * happiness figures and guest counts into text, percentages and advice.
 */
#include "shell/HudTexts.h"

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "lighting/TimeOfDay.h"
#include "render/RenderScale.h"
#include "shell/InGame.h"
#include "shell/InWorldInput.h"
#include "shell/ShellState.h"
#include "ui/FontManager.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"
#include "world/World.h"
#include "worldcore/Walkways.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kx1 {

// Shows the clock even when none of the extras that normally bring it up is on.
bool forceClockDisplay = false;

namespace {

constexpr int kCashText = 1016;
constexpr int kRatingMeter = 1015;
constexpr int kZoomIn = 1007;
constexpr int kZoomOut = 1023;
// Month names have consecutive string ids, so month 0 is 22101 and month 11 is 22112.
constexpr int kFirstMonthName = 22101;

// Packed text colours: red in the low byte.
constexpr uint32_t kModeColour = 0xffffdf29;
constexpr uint32_t kWalkwayColour = 0xffebebeb;
constexpr uint32_t kHintColour = 0xffb9beaa;

bool scenarioLocks(const UiGameScreen& hud, int id) {
    return hud.lockedElements.count(id) != 0;
}

// The window rectangles of the HUD's shown elements, at any depth.
void hudRects(const std::vector<std::unique_ptr<UiElement>>& elements, const UiTransform& t,
              std::vector<SDL_Rect>& out) {
    // A hidden element hides its whole subtree, so its children are not visited. An element
    // without an area adds no rectangle itself, but its children still can.
    for (const auto& e : elements) {
        if (!e || e->hidden)
            continue;
        const SDL_Rect b = e->bounds();
        if (b.w > 0 && b.h > 0)
            out.push_back({static_cast<int>(b.x * t.scale + t.offsetX), static_cast<int>(b.y * t.scale + t.offsetY),
                           static_cast<int>(b.w * t.scale), static_cast<int>(b.h * t.scale)});
        hudRects(e->children, t, out);
    }
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What the world is doing with the mouse that the status box describes.
bool toolShowsStatus(const World& world) {
    return world.fenceType >= 0 || !world.pathType.empty() || world.bulldozerOn || world.ghost ||
           world.animalType >= 0 || world.staffType >= 0 || world.gateTool || world.filterMode;
}

// Tells whether the cost label gets a minus sign. Bulldozing is not among these states, so its
// amount is shown without one.
bool toolSpends(const World& world) {
    return world.pathDragOn || world.fenceDragOn || world.walkwayDragOn || world.ghost;
}

struct StatusLine {
    std::string text;
    uint32_t colour;
    int font, size;
};

} // namespace

std::string formatMoney(double amount, bool separators) {
    // Whole dollars held to the 64-bit range, so that large sums of unlimited money never wrap.
    double whole = std::round(amount);
    constexpr double kLimit = 9.2e18;
    whole = std::clamp(whole, -kLimit, kLimit);
    // Tested after rounding, so -0.4 has become zero and is written "$0" rather than "-$0".
    bool negative = whole < 0;
    const std::string digits = std::to_string(static_cast<uint64_t>(std::fabs(whole)));
    std::string text = negative ? "-$" : "$";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in 1234567 this happens at
        // i = 1 with 6 left and at i = 4 with 3 left, giving "$1,234,567". The test on i keeps a
        // comma from leading the number.
        if (separators && i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

void updateDateText() {
    if (!currentHud)
        return;
    std::string clock;
    // With the day and night extra the hour comes from the lighting, so the clock agrees with the
    // light on screen; otherwise it follows the world clock. Without a world it shows hour 0, and
    // if no clock is wanted the text stays empty.
    if ((gameWorld && ExtraFlags::daynight) || ExtraFlags::fastforward || forceClockDisplay) {
        double hour = 0;
        if (gameWorld && ExtraFlags::daynight)
            hour = gameWorld->lighting.hour;
        else if (gameWorld)
            hour = cycleHour(gameWorld->worldClock);
        clock = clockText(hour);
    }
    std::string date;
    ResourceManager* resources = currentHud->resourceManager;
    // The day is counted from 0 and shown from 1.
    if (ExtraFlags::celebrations)
        date = std::to_string(static_cast<int>(zooSim.dayOfMonth) + 1) + " ";
    // Before the books hold a month, the date reads as the first month of year 1.
    int month = zooSim.months.empty() ? 0 : zooSim.months.back().month;
    int year = zooSim.months.empty() ? 1 : zooSim.months.back().year;
    if (resources)
        date += resources->getString(static_cast<uint32_t>(kFirstMonthName + month));
    date += ", Year " + std::to_string(year);
    currentHud->setDate(date, clock);
}

void updateCashText() {
    if (!currentHud)
        return;
    updateDateText();
    if (auto* cash = dynamic_cast<UiText*>(currentHud->find(kCashText))) {
        // Rounds down, not towards zero, so a debt of half a dollar shows as -$1 in red instead of
        // $0 in green.
        double whole = std::floor(zooSim.cash);
        std::string text = formatMoney(whole, true);
        // The text is set only when it differs, which spares the element needless changes on
        // repeated calls.
        if (cash->text != text)
            cash->setText(text);
        cash->useColor = true;
        cash->color = whole >= 0 ? packColour(83, 219, 83) : packColour(255, 60, 60);
    }
    if (auto* meter = dynamic_cast<UiStatusImage*>(currentHud->find(kRatingMeter))) {
        // A rating that is not finite becomes 0, and the clamp comes before the cast, because
        // converting NaN or a huge double to int is undefined.
        double rating = std::isfinite(zooSim.rating) ? std::trunc(zooSim.rating) : 0.0;
        meter->value = static_cast<int>(std::clamp(rating, 0.0, 100.0));
    }
}

void updateZoomButtons(World* world) {
    if (!currentHud || !world)
        return;
    float zoom = world->renderer.zoom;
    if (auto* in = dynamic_cast<UiButton*>(currentHud->find(kZoomIn))) {
        in->hidden = false;
        // The limit is a little short of 2, so the button does not depend on an exact float match.
        // A scenario's lock keeps it disabled at any zoom.
        in->setDisabled(zoom >= 1.99f || scenarioLocks(*currentHud, kZoomIn));
    }
    if (auto* out = dynamic_cast<UiButton*>(currentHud->find(kZoomOut))) {
        out->hidden = false;
        out->setDisabled(zoom <= 0.51f || scenarioLocks(*currentHud, kZoomOut));
    }
}

// Maps -100..100 to 0..100, so a value of 20 gives 120 * 100 / 200 = 60. The count only tells
// whether there is anything to measure: with none the meter is empty, not at its middle.
int meterPercent(int value, int count) {
    return count != 0 ? (value + 100) * 100 / 200 : 0;
}

SDL_Rect gameViewport(SDL_Renderer* renderer) {
    int w = 800, h = 600;
    if (renderer)
        uiOutputSize(renderer, w, h);
    // In widescreen the game fills the whole output; otherwise it is the 800 by 600 layout, scaled
    // and offset as the interface is.
    if (widescreen)
        return {0, 0, w, h};
    UiTransform t = uiTransformFor(w, h);
    return {static_cast<int>(std::lround(t.offsetX)), static_cast<int>(std::lround(t.offsetY)),
            static_cast<int>(std::lround(800 * t.scale)), static_cast<int>(std::lround(600 * t.scale))};
}

std::vector<std::pair<int, int>> zooAdvice(const Guests::Census& census, int animals, int sick) {
    std::vector<std::pair<int, int>> advice;
    const double guests = census.live;
    // The comparison is strict: of 10 animals, 3 sick ones are not enough and 4 are. This is the
    // one piece of advice that needs no guests.
    if (sick > animals * 0.3)
        advice.emplace_back(10009, 2);
    // The shares below say little about a handful of guests, so they are judged only from 11
    // guests on.
    if (census.live <= 10)
        return advice;
    if (sick > animals * 0.3)
        advice.emplace_back(10008, 2);
    if (census.hungry > guests * 0.2)
        advice.emplace_back(10011, 2);
    if (census.thirsty > guests * 0.2)
        advice.emplace_back(10012, 2);
    if (census.bathroom > guests * 0.3)
        advice.emplace_back(10013, 2);
    if (census.souvenir > guests * 0.7)
        advice.emplace_back(10014, 2);
    if (census.tired > guests * 0.3)
        advice.emplace_back(10015, 2);
    if (census.litter > guests * 0.4)
        advice.emplace_back(10016, 2);
    // Happiness from -19 to 79 adds no advice.
    if (census.happiness >= 80)
        advice.emplace_back(10021, 1);
    if (census.happiness <= -20)
        advice.emplace_back(10022, 2);
    return advice;
}

// The order matters to drawBuildModeStatus(): it recognises the mode line by its "Mode: " prefix
// in first place and takes the last line as the hint. A fence tool takes precedence over a path
// tool when both are set.
std::vector<std::string> buildModeLines(const World& world) {
    std::vector<std::string> lines;
    bool fence = world.fenceType >= 0;
    if ((fence && ExtraFlags::fencemodes) || (!fence && ExtraFlags::pathmodes && !world.pathType.empty()))
        lines.push_back(std::string("Mode: ") + pathShapeName(fence ? world.fenceShape : world.pathShape));
    // Remembered before the walkway lines are added, so that the Tab hint appears only together
    // with a mode line.
    bool mode = !lines.empty();
    if (!world.pathType.empty() && ExtraFlags::elevatedpaths) {
        std::string height = std::to_string(world.walkwayHeight);
        // The first matching state wins. A running walkway drag is tested before the height, since
        // otherwise the text would still offer to start one.
        if (!isBasePathName(world.pathType))
            lines.push_back("Ground only");
        else if (world.walkwayDragOn)
            lines.push_back("Walkway +" + height + "   Click: build   Esc: stop");
        else if (world.walkwayHeight >= 1)
            lines.push_back("Walkway +" + height + "   Click: start   Wheel: height");
        else if (world.pathDragOn && !world.pendingTiles.empty())
            lines.push_back("Bridge: the ground is too uneven for a path here");
        else
            lines.push_back("Ground   Wheel: walkway");
    }
    if (mode)
        lines.push_back("Tab: change mode");
    return lines;
}

void drawBuildModeStatus(SDL_Renderer* renderer) {
    World* world = gameWorld;
    ResourceManager* resources = shellResources ? shellResources : (currentHud ? currentHud->resourceManager : nullptr);
    if (!renderer || !world || !resources || !toolShowsStatus(*world))
        return;
    FontManager* fonts = resources->fontManager();
    if (!fonts)
        return;
    UiTransform t = uiTransform(renderer);
    // In widescreen the offsets are dropped, so HUD and tooltip rectangles are converted by scale
    // alone.
    if (widescreen)
        t.offsetX = t.offsetY = 0;
    const float s = t.scale > 0 ? t.scale : 1.0f;
    // The scale is set on the font manager itself and applies to both the box and the cost label,
    // so it must precede either's renderText().
    fonts->scale = s;

    std::vector<StatusLine> lines;
    std::vector<std::string> texts = buildModeLines(*world);
    bool modeLine = !texts.empty() && texts[0].rfind("Mode: ", 0) == 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        // With the lines mode, ground and Tab hint, the first gets the mode colour and larger
        // font, the middle one the walkway colour and the last the hint colour. Without a mode
        // line all of them are plain walkway lines.
        bool first = i == 0 && modeLine;
        bool last = modeLine && i + 1 == texts.size();
        lines.push_back({texts[i],
                         first  ? kModeColour
                         : last ? kHintColour
                                : kWalkwayColour,
                         first ? 12005 : 4136, first ? 12006 : 4137});
    }

    const int mx = worldMousePosition.x, my = worldMousePosition.y;
    if (!lines.empty()) {
        const int c = static_cast<int>(5 * s);
        std::vector<std::pair<SDL_Texture*, SDL_Point>> rendered;
        int width = 0, height = 0;
        for (const StatusLine& line : lines) {
            SDL_Texture* texture = fonts->renderText(renderer, line.font, line.text, line.colour, line.size, true);
            int w = 0, h = 0;
            // A line that could not be rendered keeps a size of 0 by 0, so it takes no room in the
            // box and is skipped when drawing.
            if (texture)
                SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            rendered.push_back({texture, {w, h}});
            width = std::max(width, w);
            height += h;
        }
        const int gapX = static_cast<int>(16 * s), gapY = static_cast<int>(12 * s);
        SDL_Rect box{mx + gapX, my + gapY, width + 2 * c, height + 2 * c};
        // While a drag lays a path or a fence, the box keeps to the side of the mouse away from where the drag
        // began, so that it does not cover the work.
        if (world->pathDragOn || world->fenceDragOn || world->walkwayDragOn) {
            if (worldPressPosition.x > mx)
                box.x = mx - gapX - box.w;
            if (worldPressPosition.y > my)
                box.y = my - gapY - box.h;
        }
        // The HUD is what its layout shows (its layout's own rectangle is the whole screen).
        if (currentHud && currentHud->hudLayout) {
            std::vector<SDL_Rect> shown;
            hudRects(currentHud->hudLayout->children, t, shown);
            auto overHud = [&shown](const SDL_Rect& r) {
                return std::any_of(shown.begin(), shown.end(), [&r](const SDL_Rect& h) { return overlaps(r, h); });
            };
            // Tries above the mouse first and moves to its left only if the box still covers the
            // HUD. The second move keeps the first, so the box can end up above and to the left.
            if (overHud(box)) {
                box.y = my - gapY - box.h;
                if (overHud(box))
                    box.x = mx - gapX - box.w;
            }
        }
        // Nor does it cover the tooltip shown at the mouse (a map hint says how to use the tool).
        if (currentHud && currentHud->tooltipBox.w > 0 && currentHud->tooltipBox.h > 0) {
            const SDL_Rect& b = currentHud->tooltipBox;
            const SDL_Rect tip{static_cast<int>(b.x * t.scale + t.offsetX), static_cast<int>(b.y * t.scale + t.offsetY),
                               static_cast<int>(b.w * t.scale), static_cast<int>(b.h * t.scale)};
            // A tooltip that starts at or below the mouse sends the box above the mouse; one that
            // starts higher sends it just under the tooltip. If they still overlap, the box goes
            // left.
            if (overlaps(box, tip))
                box.y = tip.y >= my ? my - gapY - box.h : tip.y + tip.h + gapY / 2;
            if (overlaps(box, tip))
                box.x = mx - gapX - box.w;
        }
        int outW = 0, outH = 0;
        uiOutputSize(renderer, outW, outH);
        // This comes after all the moves, since each may push the box off the screen. The outer
        // max wins when the box is larger than the output, so its top left corner stays visible.
        box.x = std::max(0, std::min(box.x, outW - box.w));
        box.y = std::max(0, std::min(box.y, outH - box.h));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 34, 29, 15, 240);
        RenderScale::fillRect(renderer, &box);
        SDL_SetRenderDrawColor(renderer, 255, 217, 90, 255);
        const SDL_Rect edges[4] = {{box.x, box.y, box.w, 1},
                                   {box.x, box.y + box.h - 1, box.w, 1},
                                   {box.x, box.y, 1, box.h},
                                   {box.x + box.w - 1, box.y, 1, box.h}};
        for (const SDL_Rect& edge : edges)
            RenderScale::fillRect(renderer, &edge);
        int y = box.y + c;
        for (const auto& [texture, size] : rendered) {
            if (texture) {
                SDL_Rect at{box.x + c, y, size.x, size.y};
                RenderScale::renderTexture(renderer, texture, nullptr, &at);
            }
            y += size.y;
        }
    }

    // A negative cost means there is nothing to show, while 0 is shown without a sign. The label
    // does not depend on the box above and appears even when there are no status lines.
    if (world->dragCost >= 0 && !(currentHud && currentHud->dialogOpen())) {
        std::string label = formatMoney(world->dragCost, false);
        if (world->dragCost > 0 && toolSpends(*world))
            label = "-" + label;
        if (SDL_Texture* texture = fonts->renderText(renderer, 4136, label, kModeColour, 4137, true)) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            // The bulldozer's label hangs below and to the right of the mouse; for other tools it
            // is centred on the mouse's height.
            SDL_Rect at = world->bulldozerOn
                              ? SDL_Rect{mx + static_cast<int>(6 * s), my + static_cast<int>(8 * s), w, h}
                              : SDL_Rect{mx + static_cast<int>(14 * s), my - h / 2, w, h};
            RenderScale::renderTexture(renderer, texture, nullptr, &at);
        }
    }
}

} // namespace kx1
