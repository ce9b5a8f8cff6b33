/*
 * Shows the updater's state as a label on the start layout and as a modal window, and turns clicks
 * and keys into requests to the updater. The constructor builds the window from layout text
 * composed here and binds its buttons to dismiss() and runAction(). The texts and the drawing take
 * their state from currentState(), while openWindow(), called per frame, moves an automatic
 * install along and rewrites the window's texts. draw() stores the label's bounds and input()
 * tests clicks against them, so the label can't be clicked before it has been drawn once.
 */
#include "gamescreen/UiUpdate.h"

#include "foundation/IniReader.h"
#include "render/RenderScale.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

// The layout texts below spell 7120 and 12107 as literals, so these two ids must be changed in
// both places.
constexpr int kLabelId = 7120;
constexpr int kTitleId = 12101, kStatusId = 12102, kVersionsId = 12103, kDetailId = 12104;
constexpr int kLaterId = 12105, kMainButtonId = 12106, kCloseId = 12107;
// The window centred in 800 by 600: (800 - 340) / 2 = 230 and (600 - 218) / 2 = 191.
// windowLayoutText() repeats the size, and the two must agree.
constexpr SDL_Rect kWindowRect{230, 191, 340, 218};
// SDL's key code for the keypad's Enter, which is scancode 88 (0x58) with bit 30 set.
constexpr int kKeypadEnter = 0x40000058;

// Downloading does not count as busy: its label gets no dots and the ring stands still, as the
// window then shows figures and a bar.
bool busy(int status) {
    return status == Updater::Checking || status == Updater::Verifying || status == Updater::Updating;
}

// The main button acts at these statuses; a skipped version may be checked again.
bool mainButtonEnabled(int status) {
    // A status not listed, such as Downloading, disables the button and with it the Return key,
    // because input() asks the button first.
    switch (status) {
    case Updater::Idle:
    case Updater::Skipped:
    case Updater::Available:
    case Updater::Ready:
    case Updater::UpToDate:
    case Updater::Failed:
        return true;
    default:
        return false;
    }
}

// The key forecolor appears three times, for red, green and blue; 255, 228, 173 is also the colour
// draw() gives the ring. The body ends without a line break because section() adds it.
std::string textBody(int id, int x, int y, int dx, int dy, int font, int fontSize) {
    return "type=UIText\r\nid=" + std::to_string(id) + "\r\nx=" + std::to_string(x) + "\r\ny=" + std::to_string(y) +
           "\r\ndx=" + std::to_string(dx) + "\r\ndy=" + std::to_string(dy) + "\r\nfont=" + std::to_string(font) +
           "\r\nfontsize=" + std::to_string(fontSize) +
           "\r\nforecolor=255\r\nforecolor=228\r\nforecolor=173\r\ntransparent=1\r\nlayer=2";
}

std::string buttonBody(int id, int x, int y) {
    return "type=UIButton\r\nid=" + std::to_string(id) + "\r\nx=" + std::to_string(x) + "\r\ny=" + std::to_string(y) +
           "\r\njustify=center\r\nfont=14000\r\nfontsize=14001\r\nforecolor=255\r\nforecolor=186\r\nforecolor=16\r\n"
           "highlightcolor=255\r\nhighlightcolor=223\r\nhighlightcolor=41\r\ngraycolor=132\r\ngraycolor=149\r\n"
           "graycolor=124\r\nanimation=ui/gameopts/textbck/textbck\r\nlayer=3";
}

std::string section(const std::string& name, const std::string& body) {
    return "[" + name + "]\r\n" + body + "\r\n\r\n";
}

// The label with its busy dots, which count up with the clock.
std::string labelWithDots(const Updater::Snapshot& state) {
    std::string label = UiUpdate::stateLabel(state);
    // The count runs from 0 to 3 and changes every 400 ticks: tick 900 gives 900 / 400 = 2 dots,
    // and at 1600 it is back to none.
    if (busy(state.status))
        label.append((UiDevice::ticks() / 400) % 4, '.');
    return label;
}

std::string detailText(const Updater::Snapshot& state, bool autoInstall) {
    switch (state.status) {
    case Updater::Available:
        return "Update now downloads, verifies and installs this update, then reopens the game. Your saved zoos "
               "and settings are kept.";
    case Updater::Downloading: {
        std::string text = UiUpdate::sizeText(state.bytesDone) + " / " + UiUpdate::sizeText(state.bytesTotal);
        // The rate is left out until it is above zero, so a download that has just begun shows
        // only its sizes.
        if (state.rate > 0)
            text += "   " + UiUpdate::sizeText(static_cast<uint64_t>(state.rate)) + "/s";
        // A negative secondsLeft means there is no estimate and drops the line. Rounding up makes
        // 6.2 read as 7, so 0 shows only when nothing is left.
        if (state.secondsLeft >= 0)
            text += "\nAbout " + std::to_string(static_cast<long long>(std::ceil(state.secondsLeft))) + " seconds left";
        return text;
    }
    case Updater::Verifying:
        return "Checking the installer signature, size and file integrity.";
    case Updater::Ready:
        return autoInstall ? "The download is verified. Starting the updater to install and reopen the game..."
                           : "The download is verified. Choose Update now to install and restart.";
    case Updater::Updating:
        return "The updater stays visible while the game closes, installs and reopens.";
    case Updater::UpToDate:
        return "You have the latest version.";
    // The remaining statuses, Failed among them, show the updater's own sentence.
    default:
        return state.statusText;
    }
}

void setColour(SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
}

} // namespace

std::function<int(SDL_Renderer*, ResourceManager*, const std::string&)> runOptionsChecksHook;

UiUpdate::UiUpdate(ResourceManager* resources) : resources(resources) {
    const std::string text = windowLayoutText();
    window = std::make_unique<UiLayout>(new IniReader(text.data(), text.size()), resources);
    if (auto* title = dynamic_cast<UiText*>(window->findElement(kTitleId)))
        title->setText("KX1 Engine Update");
    // Later and the close button do the same thing. The handlers keep this object's address, which
    // holds because the class can't be copied and owns the window they belong to.
    for (int id : {kLaterId, kCloseId})
        if (auto* button = dynamic_cast<UiButton*>(window->findElement(id)))
            button->onPress = [this] { dismiss(); };
    if (auto* button = dynamic_cast<UiButton*>(window->findElement(kMainButtonId)))
        button->onPress = [this] { runAction(); };
}

// Defined here and not in the header, where UiLayout is only declared: deleting the window needs
// the complete type.
UiUpdate::~UiUpdate() {
    example.reset();
    message.clear();
    window.reset();
}

std::string UiUpdate::addStatusSections(const std::string& layoutText) {
    // The search runs on a lower-case copy, so the header matches in any case. The copy has the
    // same length, and an offset found in it is valid in the original.
    std::string lower = layoutText;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t start = lower.find("[version_label]");
    if (start == std::string::npos)
        return layoutText;
    // The section runs up to the line break before the next header, or to the end of the text when
    // it is the last one.
    size_t end = layoutText.find("\n[", start);
    if (end == std::string::npos)
        end = layoutText.size();
    std::string copy = layoutText.substr(start, end - start);
    copy.replace(0, copy.find(']') + 1, "[Update_Status]");

    std::string out;
    size_t pos = 0;
    // When the copy ends in a line break, pos reaches its size; that empty last line is handled
    // once and the failed find then ends the loop.
    while (pos <= copy.size()) {
        size_t next = copy.find('\n', pos);
        std::string line = copy.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        bool dropped = false;
        // Blanks are removed and case is folded before the key is compared, so " TextID = 5" is
        // recognised as textid.
        if (size_t eq = line.find('='); eq != std::string::npos) {
            std::string key;
            for (char c : line.substr(0, eq))
                if (c != ' ' && c != '\t' && c != '\r')
                    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // These are the keys written anew at the end, and keeping them would give each one
            // twice. The others, such as font, y and colours, carry over and keep the label in
            // line with the version label.
            dropped = key == "id" || key == "textid" || key == "x" || key == "justify" || key == "dx";
        }
        if (!dropped) {
            // Lines ending in either style come out with one carriage return, not two.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out += line + "\r\n";
        }
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    out += "id=7120\r\ntextid=0\r\nx=18\r\njustify=left\r\ndx=342\r\n";
    return layoutText + "\r\n" + out + "\r\n";
}

std::string UiUpdate::statusLabel(int status) {
    switch (status) {
    case Updater::Skipped:
        return "Update skipped";
    case Updater::Checking:
        return "Checking for Updates";
    case Updater::Available:
        return "Update available";
    case Updater::Downloading:
        return "Downloading update";
    case Updater::Verifying:
        return "Verifying download";
    case Updater::Ready:
        return "Ready to update";
    case Updater::Updating:
        return "Updating";
    case Updater::UpToDate:
        return "All updated";
    case Updater::Failed:
        return "Update could not finish";
    default:
        return "Check for Updates";
    }
}

std::string UiUpdate::stateLabel(const Updater::Snapshot& state) {
    // A check that reached no feed began no update: the label says what the updater's text says (whose whole
    // sentence the window's detail shows), not that an update could not finish.
    if (state.status == Updater::Failed && state.statusText == Updater::kCheckFailedText)
        return "Could not check for updates";
    return statusLabel(state.status);
}

std::string UiUpdate::sizeText(uint64_t bytes) {
    // Below 1 MB the size is in whole KB, rounded down: 524288 gives "512 KB" and 1023 gives "0
    // KB". From 1048576 on it has one decimal, so 88080384 gives "84.0 MB".
    if (bytes < 1048576)
        return std::to_string(bytes / 1024) + " KB";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

// Positions count from the window's corner. The versions end at y 94 and the detail starts at 104,
// which leaves the gap where draw() puts the progress bar.
std::string UiUpdate::windowLayoutText() {
    return section("LayoutInfo", "x=center\r\ny=center\r\ndx=340\r\ndy=218\r\nid=12100\r\nlayer=6") +
           section("Text12101", textBody(kTitleId, 14, 9, 284, 22, 3270, 3271)) +
           section("Text12102", textBody(kStatusId, 16, 46, 308, 21, 3452, 3453)) +
           section("Text12103", textBody(kVersionsId, 16, 74, 308, 20, 3452, 3453)) +
           section("Text12104", textBody(kDetailId, 16, 104, 308, 60, 3452, 3453)) +
           section("Button12105", buttonBody(kLaterId, 80, 179)) +
           section("Button12106", buttonBody(kMainButtonId, 206, 179)) +
           section("Close",
                   "type=UIButton\r\nid=12107\r\nx=309\r\ny=6\r\nanimation=ui/sharedui/close/close\r\nlayer=3");
}

// Answers a copy, so a caller works with one unchanging state through a whole refresh or draw.
Updater::Snapshot UiUpdate::currentState() const {
    return example ? *example : Updater::snapshot();
}

void UiUpdate::setWindowText(int id, const std::string& text) {
    if (auto* element = dynamic_cast<UiText*>(window->findElement(id)); element && element->getText() != text)
        element->setText(text);
}

void UiUpdate::refreshStatus(UiLayout* layout) {
    auto* label = layout ? dynamic_cast<UiText*>(layout->findElement(kLabelId)) : nullptr;
    if (!label)
        return;
    const std::string text = labelWithDots(currentState());
    if (label->getText() != text)
        label->setText(text);
}

void UiUpdate::refreshWindow() {
    const Updater::Snapshot state = currentState();
    setWindowText(kStatusId, labelWithDots(state));
    std::string versions = Updater::version();
    // With an offer the line reads "current -> offered", otherwise it is the running version
    // alone.
    if (!state.offer.version.empty())
        versions += " -> " + state.offer.version;
    setWindowText(kVersionsId, versions);
    // The detail is one line that the text breaks when drawn; the download's time left stands on a line of its
    // own (the single line keeps its line break).
    const std::string detail = message.empty() ? detailText(state, autoInstall) : message;
    if (auto* text = dynamic_cast<UiText*>(window->findElement(kDetailId)); text && text->getText() != detail)
        text->setSingleLine(detail);
    if (auto* later = dynamic_cast<UiButton*>(window->findElement(kLaterId)); later && later->caption != "Later")
        later->setText("Later");
    if (auto* button = dynamic_cast<UiButton*>(window->findElement(kMainButtonId))) {
        // An example state enables the button even where the updater is not supported, so the
        // pictures don't depend on the platform; runAction() still does nothing then.
        bool enabled = mainButtonEnabled(state.status) && (example || Updater::supported());
        button->setDisabled(!enabled);
        bool offer = state.status == Updater::Available || state.status == Updater::Ready;
        const char* caption = offer ? "Update now" : "Check now";
        if (button->caption != caption)
            button->setText(caption);
    }
}

// The updater is told nothing here, so a download that has begun is not stopped; only its
// automatic install is dropped.
void UiUpdate::dismiss() {
    open = false;
    autoInstall = false;
    installAt = 0;
}

void UiUpdate::runAction() {
    // An example state must never lead to a real request.
    if (example)
        return;
    // A stored install error takes the place of the detail text in refreshWindow(), so it is
    // cleared before the next attempt.
    message.clear();
    const int status = currentState().status;
    if (status == Updater::Available) {
        // Installing waits for openWindow() to see Ready. If the download could not start,
        // autoInstall stays false.
        autoInstall = Updater::startDownload();
        installAt = 0;
    } else if (status == Updater::Ready) {
        if (!Updater::install(message))
            open = true;
    } else {
        // Every other status lands here, busy ones too, so a caller must first see that the button
        // is enabled, as input() does.
        Updater::checkNow();
    }
}

void UiUpdate::openWindow() {
    if (!example) {
        Updater::Release offer;
        if (Updater::takeOffer(offer))
            open = true;
        const int status = Updater::status();
        if (autoInstall && status == Updater::Ready) {
            const uint32_t now = UiDevice::ticks();
            // Zero means nothing is scheduled. When now + 300 wraps round to exactly 0, the time
            // becomes 1, or the install would be scheduled afresh.
            if (installAt == 0)
                installAt = std::max<uint32_t>(now + 300, 1);
            // The macro compares by signed difference and so works across the wrap of the tick
            // counter. The delay gives the "Starting the updater" text time to be seen.
            if (SDL_TICKS_PASSED(now, installAt)) {
                // Both are cleared before the attempt, so a failed install is not tried again on
                // the next frame.
                autoInstall = false;
                installAt = 0;
                if (!Updater::install(message))
                    open = true;
            }
        }
        // After a failure the earlier request lapses, and a later Ready waits for a new click.
        if (status == Updater::Failed) {
            autoInstall = false;
            installAt = 0;
        }
    }
    refreshWindow();
}

// While closed, only a click on the label is taken. While open, the window is modal and answers
// true even for input it has no use for.
bool UiUpdate::input(std::vector<Input>& events, bool labelClicks) {
    if (!open) {
        // The width stays 0 until draw() has found the label.
        if (!labelClicks || labelW <= 0)
            return false;
        for (Input& e : events) {
            if (e.category != InputCategory::Mouse || e.kind != InputKind::LeftDown)
                continue;
            if (e.x >= labelX && e.x < labelX + labelW && e.y >= labelY && e.y < labelY + labelH) {
                open = true;
                refreshWindow();
                // Blanks the click in the caller's own list, so whatever reads the list next does
                // not act on it again.
                e.kind = 0;
                return true;
            }
        }
        return false;
    }
    for (const Input& e : events) {
        if (e.category != InputCategory::System)
            continue;
        if (e.kind == InputKind::Escape) {
            dismiss();
            return true;
        }
        if (e.kind == InputKind::Key && (e.key == 13 || e.key == kKeypadEnter)) {
            // The keyboard acts like the main button, and only while that is enabled.
            auto* button = dynamic_cast<UiButton*>(window->findElement(kMainButtonId));
            if (button && !button->isDisabled())
                runAction();
        }
    }
    if (open)
        window->input(events);
    return true;
}

void UiUpdate::draw(SDL_Renderer* renderer, UiLayout* layout) {
    const Updater::Snapshot state = currentState();
    if (UiElement* label = layout ? layout->findElement(kLabelId) : nullptr) {
        SDL_Rect r = label->bounds();
        labelX = r.x;
        labelY = r.y;
        labelW = r.w;
        labelH = r.h;
        // With the label at x 18 the centre is at 7, and the outer radius of 5 spans 2 to 12,
        // clear of the text.
        const float cx = static_cast<float>(labelX - 11);
        const float cy = static_cast<float>(labelY) + static_cast<float>(labelH) / 2.0f;
        // One full turn takes 2 pi * 700, about 4400 ticks.
        const double phase = busy(state.status) ? UiDevice::ticks() / 700.0 : 0.0;
        SDL_FPoint ring[33];
        // Steps of pi / 16 make a full circle at point 32, which repeats point 0 and closes the
        // line. Two of every four points lie further out, giving eight teeth.
        for (int i = 0; i <= 32; ++i) {
            const double angle = i * M_PI / 16.0 + phase;
            const double radius = (i % 4 == 1 || i % 4 == 2) ? 5.0 : 3.6;
            ring[i] = {cx + static_cast<float>(radius * std::cos(angle)),
                       cy + static_cast<float>(radius * std::sin(angle))};
        }
        setColour(renderer, 255, 228, 173);
        drawScaledPolyline(renderer, RenderScale::state(renderer), ring, 33);
        SDL_FRect dot{cx - 1, cy - 1, 2, 2};
        drawScaledFRect(renderer, &dot);
    }
    if (!open)
        return;

    SDL_Rect area = kWindowRect;
    setColour(renderer, 37, 58, 44);
    RenderScale::fillRect(renderer, &area);
    setColour(renderer, 133, 147, 93);
    drawScaledRect(renderer, &area);
    drawScaledLine(renderer, static_cast<float>(area.x), static_cast<float>(area.y + 33),
                   static_cast<float>(area.x + area.w - 1), static_cast<float>(area.y + 33));
    // Drawn after the background and frame, which would otherwise cover the texts and buttons.
    window->draw(renderer, &area);

    if (state.status == Updater::Downloading && state.bytesTotal > 0) {
        SDL_Rect track{area.x + 16, area.y + 96, area.w - 32, 3};
        setColour(renderer, 66, 86, 58);
        RenderScale::fillRect(renderer, &track);
        // The total is above zero here, so the division holds, and the clamp keeps the bar inside
        // its track. With 84 of 128 MB the fraction is 0.65625, and a track of 308 gives a bar of
        // 202.
        const double fraction = std::clamp(static_cast<double>(state.bytesDone) / state.bytesTotal, 0.0, 1.0);
        SDL_Rect bar = track;
        bar.w = static_cast<int>(track.w * fraction);
        setColour(renderer, 237, 218, 150);
        RenderScale::fillRect(renderer, &bar);
    }
}

} // namespace kx1
