// The HUD's date strip drawn by the game screen itself (a date box that widens to the date and clock, with
// the speed control's hit area beside the pause button) and the message line on the message picture.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace kx1 {

namespace {

// Keeps the date, clock and message line up to date on top of an already laid-out HUD. setDate
// feeds the same date to the HUD's own element and to the wider strip text, hiding the former
// while the latter stands in for it. On each draw the strip takes its geometry from the HUD's ini,
// cuts its art from the HUD's background pictures, and redraws the cash and rating elements it
// displaces. The boxes it leaves in clockBox, dateTextBox and speedBox describe the latest draw
// and are empty if there was none. The message line works separately, from statusText or the
// paused look.
constexpr int kMessageFont = 7002;
constexpr int kMessageSize = 7003;
constexpr int kPausedText = 400;
constexpr int kSlice = 12;
constexpr int kFastForwardShift = 20;

// A missing picture yields 0 x 0, and the callers take that size as the sign that the art cannot
// be used.
void pictureSize(Animation* picture, int& w, int& h) {
    w = h = 0;
    if (picture)
        picture->frameSize(CompassDirection::N, &w, &h);
}

// The source rectangle of a picture's first frame stretched onto the destination.
void drawImagePart(SDL_Renderer* renderer, Animation* image, int w, int h, const SDL_Rect& src, const SDL_Rect& dst) {
    // The picture size is a divisor below, so zero must stop here. The width tests also drop the
    // middle of a three-slice whose target is narrower than its two ends.
    if (!image || w <= 0 || h <= 0 || src.w <= 0 || dst.w <= 0 || uiDrawPass == 2)
        return;
    // Texture coordinates are fractions of the whole picture: a source x of 12 in a picture 48
    // wide gives u0 = 0.25. Both corner arrays run clockwise from the top left and have to stay in
    // the same order.
    const float u0 = static_cast<float>(src.x) / w, u1 = static_cast<float>(src.x + src.w) / w;
    const float v0 = static_cast<float>(src.y) / h, v1 = static_cast<float>(src.y + src.h) / h;
    const float x0 = static_cast<float>(dst.x), x1 = static_cast<float>(dst.x + dst.w);
    const float y0 = static_cast<float>(dst.y), y1 = static_cast<float>(dst.y + dst.h);
    const SDL_FPoint positions[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const SDL_FPoint coords[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    image->drawTinted(renderer, CompassDirection::N, 0, positions, coords, SDL_Color{255, 255, 255, 255});
}

// Both ends kept at their size, the middle stretched.
void drawImageThreeSlice(SDL_Renderer* renderer, Animation* image, int w, int h, const SDL_Rect& src,
                         const SDL_Rect& dst) {
    // With 12 pixels per end, a source 100 wide drawn 160 wide stretches its middle from 76 to
    // 136. Below a target width of 24 the middle is skipped and the ends overlap.
    drawImagePart(renderer, image, w, h, {src.x, src.y, kSlice, src.h}, {dst.x, dst.y, kSlice, dst.h});
    drawImagePart(renderer, image, w, h, {src.x + kSlice, src.y, src.w - 2 * kSlice, src.h},
                  {dst.x + kSlice, dst.y, dst.w - 2 * kSlice, dst.h});
    drawImagePart(renderer, image, w, h, {src.x + src.w - kSlice, src.y, kSlice, src.h},
                  {dst.x + dst.w - kSlice, dst.y, kSlice, dst.h});
}

// Elements are found by id but ini values by section name, so this translates one into the other.
// The first section with a matching id wins; without a match the name is empty.
std::string sectionOf(const IniReader& ini, int id) {
    for (const auto& [name, keys] : ini.getSections()) {
        auto found = keys.find("id");
        if (found != keys.end() && UiElement::leadingNumber(found->second) == id)
            return name;
    }
    return {};
}

} // namespace

void UiGameScreen::setDate(const std::string& date, const std::string& clock) {
    if (!hudLayout)
        return;
    // Stored before anything is drawn because drawStatusBar decides from clockText whether the
    // strip is needed at all.
    clockText = clock;
    if (clock.empty())
        clockBox = {};
    // The HUD's element gets the plain date even while hidden: drawStatusBar measures its text to
    // centre the date, and draws it when the strip is not possible.
    if (auto* hudDate = dynamic_cast<UiText*>(hudLayout->findElement(1030))) {
        hudDate->setText(date);
        hudDate->hidden =
            (!clock.empty() || ExtraFlags::fastforward || ExtraFlags::celebrations) && dateText != nullptr;
    }
    // The clock follows the date after three spaces, in one line, so the strip can be measured and
    // drawn as a single text.
    std::string line = clock.empty() ? date : date + "   " + clock;
    if (dateText && dateText->text != line)
        dateText->setSingleLine(line);
}

// Panel 45400 is on exactly while the caption is not empty, so passing an empty caption is the way
// to remove the button. The caption is remembered even if button 45406 is not found.
void UiGameScreen::setScenarioButton(const std::string& caption) {
    scenarioButtonText = caption;
    if (auto* button = dynamic_cast<UiButton*>(find(45406)))
        button->setText(caption);
    setPanel(45400, !caption.empty());
}

// Draws back to front: filler over the old cash and rating art, the moved cash box, the strip, the
// pause button, and then the texts. Changing that order would bury a text or button under a
// background.
void UiGameScreen::drawStatusBar(SDL_Renderer* renderer) {
    // Cleared before the first return, so a frame without the strip leaves no box from an earlier
    // frame behind.
    clockBox = dateTextBox = speedBox = {};
    if (!dateText || (clockText.empty() && !ExtraFlags::fastforward && !ExtraFlags::celebrations) || !hudLayout ||
        !hudLayout->ini)
        return;
    auto* cash = dynamic_cast<UiText*>(hudLayout->findElement(1016));
    UiElement* cashPanel = hudLayout->findElement(1037);
    UiElement* pause = hudLayout->findElement(1071);
    UiElement* resume = hudLayout->findElement(1072);
    UiElement* origin = hudLayout->findElement(1035);
    UiElement* date = hudLayout->findElement(1030);
    // Pause is preferred while visible, otherwise resume takes its place. The result may still be
    // null or hidden, which the check before the strip catches.
    UiElement* button = pause && !pause->hidden ? pause : resume;
    auto drawCash = [&] {
        if (cash && cashPanel && !cash->hidden) {
            SDL_Rect parent = cashPanel->bounds();
            cash->draw(renderer, &parent);
        }
    };
    // A HUD that cannot have the strip (its elements or its art are missing) keeps what the HUD's own drawing
    // left to the strip: its date and its pause button, with the speed control beside the button.
    auto withoutStrip = [&] {
        SDL_Rect parent = hudLayout->bounds();
        // Without its panel the cash text is laid out against the whole HUD. drawCash covers the
        // case with a panel, so the text is drawn once at most.
        if (cash && !cash->hidden && !cashPanel)
            cash->draw(renderer, &parent);
        drawCash();
        if (date) {
            // setDate hides this element whenever the strip is due, so the flag is lifted for this
            // one draw and then put back.
            const bool hidden = date->hidden;
            date->hidden = false;
            date->draw(renderer, &parent);
            date->hidden = hidden;
        }
        if (!button || button->hidden || !ExtraFlags::fastforward)
            return;
        button->draw(renderer, &parent);
        // The button's drawRect is preferred to its bounds once it has a width, and the speed
        // control is positioned from it.
        SDL_Rect at = button->bounds();
        if (auto* asButton = dynamic_cast<UiButton*>(button); asButton && asButton->drawRect.w > 0)
            at = asButton->drawRect;
        drawSpeedControl(renderer, at);
    };
    if (!button || button->hidden || !origin || !date || !pause) {
        withoutStrip();
        return;
    }

    IniReader& ini = *hudLayout->ini;
    const std::string dateSection = sectionOf(ini, 1030), pauseSection = sectionOf(ini, 1071);
    // The date's and the pause button's offsets are added together. The sum serves twice: as the
    // place in the strip picture to cut from, and as the distance from element 1035 on screen.
    int x = ini.getIntOr(dateSection, "x", -1) + ini.getIntOr(pauseSection, "x", -1);
    int y = ini.getIntOr(dateSection, "y", -1) + ini.getIntOr(pauseSection, "y", -1);
    int w = ini.getIntOr(dateSection, "dx", -1);
    auto picture = [&](const char* name, int& pw, int& ph) {
        Animation* art = resourceManager ? resourceManager->cachedAnimation(name) : nullptr;
        pictureSize(art, pw, ph);
        return art;
    };
    int W = 0, H = 0;
    Animation* strip = picture("ui/main/backgnd3/backgnd3", W, H);
    // The strip reaches from y to 5 pixels above the picture's bottom: H = 100 and y = 60 give a
    // height of 35.
    int height = H - y - 5;
    // Missing art has W = H = 0, so y = 10 gives a height of -15 and the fallback is used. The
    // other tests keep the cut inside the picture's width.
    if (x < 0 || x + w > W || height <= 0) {
        withoutStrip();
        return;
    }

    FontManager* fonts = resourceManager->fontManager();
    int font = ini.getIntOr(dateSection, "font", -1), size = ini.getIntOr(dateSection, "fontsize", -1);
    // ownWidth measures the full strip line, clock included, while nativeWidth measures the HUD's
    // date alone. Without fonts they stay 0 and the box keeps at least its ini width.
    int ownWidth = 0, ownHeight = 0, nativeWidth = 0;
    if (fonts) {
        if (SDL_Texture* t = fonts->renderText(renderer, font, dateText->text, 0xffffffff, size, true))
            fonts->textSize(t, &ownWidth, &ownHeight);
        if (auto* hudDate = dynamic_cast<UiText*>(date))
            if (SDL_Texture* t = fonts->renderText(renderer, font, hudDate->text, 0xffffffff, size, true))
                fonts->textSize(t, &nativeWidth, nullptr);
    }
    int border = ini.getIntOr(dateSection, "border", 0);
    SDL_Rect o = origin->bounds();
    // Centring by the date alone keeps it in its usual place while the clock extends to the right.
    // With w = 120, border = 5 and a date 70 wide, the offset is 20.
    int offset = std::max(0, (w - 2 * border - nativeWidth) / 2);
    SDL_Rect b = button->bounds();
    // Raises the offset when needed so that the text starts at least 3 pixels past the button's
    // right edge.
    if (b.w > 0)
        offset = std::max(offset, b.x + b.w - o.x - x - border + 3);

    // The box never gets narrower than the ini width. With w = 120, a text 150 wide, border 5 and
    // offset 20, it becomes 150 + 4 + 10 + 20 = 184.
    SDL_Rect box{o.x + x, o.y + y, std::max(w, ownWidth + 4 + 2 * border + offset), height};
    const int ff = ExtraFlags::fastforward ? kFastForwardShift : 0;
    // Fast forward pushes the whole box 20 to the right; the gap this opens on the left is filled
    // further down.
    box.x += ff;
    clockBox = box;

    // The cash box moves right when the wider date box would cover it.
    bool cashMoved = false, ratingMoved = false;
    SDL_Rect moved{};
    if (cash && cashPanel) {
        const std::string cashSection = sectionOf(ini, 1016);
        // The offsets widen the cash text's rectangle to the piece of background art around it,
        // which is what has to be moved.
        int cashX = ini.getIntOr(cashSection, "x", -1) - 17, cashY = ini.getIntOr(cashSection, "y", -1) - 1;
        int cashW = ini.getIntOr(cashSection, "dx", -1) + 23;
        SDL_Rect panel = cashPanel->bounds();
        SDL_Rect cashBox{panel.x + cashX, panel.y + cashY, cashW, box.h};
        // Measured so that the moved cash box starts 6 pixels after the date box. The fast-forward
        // shift is subtracted here because it is added again when the new position is formed.
        int overlap = box.x + box.w + 6 - cashBox.x - ff;
        int W4 = 0, H4 = 0, W3 = 0, H3 = 0;
        Animation* back = picture("ui/main/backgnd4/backgnd4", W4, H4);
        Animation* filler = picture("ui/main/bg3/bg3", W3, H3);
        // The upper limit leaves more than 24 pixels, enough for both end slices. The last test
        // keeps the filler's source row, H3 - H4 + cashY, from going negative. If anything fails,
        // the cash stays where it was.
        if (overlap > 0 && overlap < cashW - 24 && W4 > 0 && H4 > 0 && W3 > 0 && H3 >= H4 - cashY) {
            drawImagePart(renderer, filler, W3, H3, {0, H3 - H4 + cashY, W3, box.h}, cashBox);
            UiElement* slot = hudLayout->findElement(1080);
            // Here the filler covers the panel's full height up to the right edge of element 1080,
            // wiping out the rating group too, so ratingMoved asks for it to be redrawn at the
            // end.
            if (ExtraFlags::fastforward && slot) {
                SDL_Rect s1080 = slot->bounds();
                drawImagePart(renderer, filler, W3, H3, {0, H3 - H4, W3, H4},
                              {cashBox.x, panel.y, s1080.x + s1080.w - cashBox.x, H4});
                ratingMoved = true;
            }
            // The left edge moves by the overlap and the width shrinks by as much, so the right
            // edge shifts only by the fast-forward amount. A width of 123 with an overlap of 30
            // becomes 93.
            moved = {cashBox.x + ff + overlap, cashBox.y, cashW - overlap, box.h};
            drawImageThreeSlice(renderer, back, W4, H4, {cashX, cashY, cashW, box.h}, moved);
            cashMoved = true;
        }
    }
    if (ExtraFlags::fastforward) {
        int W3 = 0, Hb = 0;
        Animation* filler = picture("ui/main/bg3/bg3", W3, Hb);
        if (W3 > 0 && Hb >= H - y)
            drawImagePart(renderer, filler, W3, Hb, {0, Hb - box.h - 5, W3, box.h}, {o.x + x, o.y + y, ff, box.h});
    }
    drawImageThreeSlice(renderer, strip, W, H, {x, y, w, height}, box);

    if (!ExtraFlags::fastforward) {
        button->draw(renderer, &o);
    } else {
        // Drawn in pass 2, in which drawImagePart paints nothing, and the previous pass is
        // restored before the speed control and the pause face are drawn.
        int pass = uiDrawPass;
        uiDrawPass = 2;
        button->draw(renderer, &o);
        uiDrawPass = pass;
        SDL_Rect at = button->bounds();
        if (auto* asButton = dynamic_cast<UiButton*>(button); asButton && asButton->drawRect.w > 0)
            at = asButton->drawRect;
        drawSpeedControl(renderer, at);
        drawPauseFace(renderer, button, button == resume);
    }

    // Set before each draw because offset and width follow the current text. Left alignment keeps
    // the date still while the clock's width changes.
    dateConfig->set("date", "justify", "left");
    dateConfig->set("date", "x", std::to_string(offset));
    dateConfig->set("date", "dx", std::to_string(box.w - offset));
    dateText->draw(renderer, &box);
    dateTextBox = {box.x + offset + border, box.y, ownWidth, ownHeight};

    if (cashMoved && !cash->hidden) {
        const std::string cashSection = sectionOf(ini, 1016);
        SDL_Rect panel = cashPanel->bounds();
        // The element takes its place from the shared ini, so three keys are changed for one draw
        // and then restored. Left in place, the new x and dx would be read as the starting point
        // next frame and the box would drift.
        const std::string keys[3] = {"x", "dx", "justify"};
        std::string saved[3];
        for (int k = 0; k < 3; ++k)
            saved[k] = ini.get(cashSection, keys[k], "");
        // The text sits 4 pixels inside the moved box on either side, hence 8 off its width, with
        // x counted from the panel.
        ini.set(cashSection, "x", std::to_string(moved.x - panel.x + 4));
        ini.set(cashSection, "dx", std::to_string(moved.w - 8));
        ini.set(cashSection, "justify", "center");
        cash->draw(renderer, &panel);
        for (int k = 0; k < 3; ++k)
            ini.set(cashSection, keys[k], saved[k]);
    } else {
        drawCash();
    }

    // The rating group follows the cash box 20 to the right.
    if (ratingMoved) {
        // cashPanel cannot be null here, since ratingMoved is set only inside the branch that
        // checked it.
        SDL_Rect parent = cashPanel->bounds();
        parent.x += kFastForwardShift;
        UiElement* frame = hudLayout->findElement(1014);
        UiElement* slot = hudLayout->findElement(1080);
        UiElement* bar = hudLayout->findElement(1015);
        SDL_Rect F = parent;
        if (frame) {
            frame->draw(renderer, &parent);
            F = frame->bounds();
        }
        if (slot && bar) {
            const std::string barSection = sectionOf(ini, 1015), slotSection = sectionOf(ini, 1080);
            std::string d = ini.get(barSection, "dx", "");
            // The bar gives up the 20 pixels by which the group moved, with 1 as the minimum: 100
            // becomes 80, and an empty value becomes 1. The old text is put back afterwards, or
            // the bar would shrink every frame.
            ini.set(barSection, "dx", std::to_string(std::max(std::atol(d.c_str()) - 20, 1L)));
            int Wp = 0, Hp = 0;
            Animation* backing = picture("ui/main/progbck/progbck", Wp, Hp);
            // The backing is narrowed by the same 20 as the bar and goes down first; the frame is
            // then drawn a second time over both.
            drawImagePart(renderer, backing, Wp, Hp, {0, 0, Wp, Hp},
                          {ini.getIntOr(slotSection, "x", -1) + F.x, ini.getIntOr(slotSection, "y", -1) + F.y,
                           std::max(Wp - 20, 1), Hp});
            bar->draw(renderer, &F);
            if (frame)
                frame->draw(renderer, &parent);
            ini.set(barSection, "dx", d);
        }
        // The frame's children on the bar's layer or above (its caption) were under the filler too: they follow
        // it. The track under the bar was drawn as the slot's backing.
        if (frame && bar)
            for (int l = bar->layer; l <= 8; ++l)
                for (const auto& child : frame->children)
                    if (child && child->id != 1015 && child->id != 1080 && child->layer == l && !child->hidden)
                        child->draw(renderer, &F);
    }
}

void UiGameScreen::drawStatusLine(SDL_Renderer* renderer, const SDL_Rect& parent) {
    if (!messageImage)
        return;
    // While window 29 is open there is no message line, not even its picture.
    for (const Panel& panel : panels)
        if (panel.window && panel.id == 29) {
            if (panel.open)
                return;
            break;
        }
    std::string text;
    uint32_t colour = 0xffffffff;
    // The signed difference survives the tick counter wrapping: with statusUntil = 5 and ticks at
    // 0xFFFFFFF0 it is -21, so the message still shows. Once it runs out, the paused text can take
    // over.
    if (!statusText.empty() && static_cast<int32_t>(UiDevice::ticks() - statusUntil) < 0) {
        text = statusText;
        colour = statusColour;
    } else if (pausedLook && resourceManager) {
        text = resourceManager->getString(kPausedText);
    }
    if (text.empty())
        return;

    SDL_Rect laid = messageImage->rect(renderer, parent);
    SDL_Rect moved = parent;
    // Centres the picture by shifting its parent. For a parent at 0 and 1000 wide, a picture 200
    // wide laid out at 300 needs a parent x of 100 to land at 400.
    moved.x = parent.x + (parent.w / 2 - laid.w / 2) - (laid.x - parent.x);
    messageImage->draw(renderer, &moved);
    SDL_Rect p = messageImage->bounds();
    FontManager* fonts = resourceManager ? resourceManager->fontManager() : nullptr;
    if (!fonts)
        return;

    int wrap = std::max(p.w - 50, 1);
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Fills each line greedily. Splitting at whitespace turns line breaks and repeated spaces into
    // single spaces. A word wider than the limit is not broken but gets a line of its own, since
    // only additions to a started line are measured.
    while (words >> word) {
        if (line.empty()) {
            line = word;
            continue;
        }
        std::string candidate = line + " " + word;
        if (fonts->measureText(kMessageFont, kMessageSize, candidate) > wrap) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    statusLines = lines;

    int h = fonts->lineHeight(kMessageFont, kMessageSize);
    // Centres the block of lines vertically: two lines of 20 in a picture 100 high start 30 below
    // its top.
    int top = p.y + (p.h - h * static_cast<int>(lines.size())) / 2;
    for (const std::string& l : lines) {
        if (SDL_Texture* t = fonts->renderText(renderer, kMessageFont, l, colour, kMessageSize, true)) {
            int tw = 0, th = 0;
            fonts->textSize(t, &tw, &th);
            SDL_Rect at{p.x + (p.w - tw) / 2, top, tw, th};
            RenderScale::renderTexture(renderer, t, nullptr, &at);
        }
        // Advances even when a line could not be rendered, so the remaining lines keep their
        // places.
        top += h;
    }
}

} // namespace kx1
