// The game screen's modal dialogs: one open at a time, later calls queued and replayed in call order as
// each closes; the handlers run after the dialog's layout is gone, so they may open the next one.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

namespace kx1 {

namespace {

// The ask, popup and tell methods wrap their own call in a replay closure, hand it to openDialog
// and, once the layout is open, fill in texts, images and answer buttons by element id. Buttons
// merely raise flags in the shared dialog state. dialogInput reads those flags after the layout
// has taken its input, tears the dialog down and calls the stored handlers; answerDialog and
// cancelDialog raise the same flags from code. Closing leads to runNextPending, which starts the
// next waiting call.
constexpr const char* kConfirmFile = "ui/confirm.lyt";
constexpr int kReturn = 13;

} // namespace

// A false result means either that the call was queued behind an open dialog or that the layout
// file could not be read. Callers tell the two apart by asking dialogOpen() afterwards. The replay
// has to repeat the caller's whole call, because nothing else about it is kept.
bool UiGameScreen::openDialog(const std::string& file, bool moveToAlt, const std::function<void()>& replay) {
    if (dialogOpen()) {
        pendingDialogs.push_back(replay);
        return false;
    }
    IniReader* reader = readLayoutFile(resourceManager, file);
    if (!reader)
        return false;
    // The alternative positions are written into the reader before UiLayout is built from it. altx
    // and alty are taken separately, so a section with only altx keeps its own y.
    if (moveToAlt) {
        for (const char* section : {"yes", "no"}) {
            std::string x = reader->get(section, "altx", "");
            std::string y = reader->get(section, "alty", "");
            if (!x.empty())
                reader->set(section, "x", x);
            if (!y.empty())
                reader->set(section, "y", y);
        }
    }
    // Starting from a fresh state keeps flags, handlers or a deadline of an earlier dialog from
    // applying to this one.
    dialog = DialogState{};
    dialog.layout = new UiLayout(reader, resourceManager);
    return true;
}

UiElement* UiGameScreen::dialogElement(int id) const {
    return dialog.layout ? dialog.layout->findElement(id) : nullptr;
}

// An id that is missing, or is not a UiText, is passed over, so callers need not know what a
// layout contains.
void UiGameScreen::setDialogText(int id, const std::string& text, bool wrapped) {
    if (auto* element = dynamic_cast<UiText*>(dialogElement(id))) {
        if (wrapped)
            element->setText(text);
        else
            element->setSingleLine(text);
    }
}

void UiGameScreen::setDialogImage(int id, const std::string& name) {
    if (name.empty())
        return;
    if (auto* image = dynamic_cast<UiImage*>(dialogElement(id)))
        image->setImage(name);
}

void UiGameScreen::hideDialogElement(int id) {
    if (UiElement* element = dialogElement(id))
        element->hidden = true;
}

// The press only sets a flag. Closing the dialog here would delete the button while its own
// callback is running, so dialogInput acts on the flag once the layout's input call has returned.
void UiGameScreen::answerButton(int id, bool DialogState::*flag) {
    if (auto* button = dynamic_cast<UiButton*>(dialogElement(id)))
        button->onPress = [this, flag] { dialog.*flag = true; };
}

void UiGameScreen::askConfirm(const std::string& text, std::function<void()> onYes) {
    // The replay copies its arguments before onYes is moved into the dialog below; built after the
    // move, it could hold an emptied handler.
    auto replay = [this, text, onYes] { askConfirm(text, onYes); };
    if (!openDialog(kConfirmFile, true, replay)) {
        if (!dialogOpen() && resourceManager) {
            // Without its layout the question cannot be asked: nothing is done, and the player is told so.
            SDL_Log("[GameScreen] %s not found: \"%s\" was not asked", kConfirmFile, text.c_str());
            showStatus("Nothing was done: the question could not be shown.", packColour(255, 40, 40), 4000);
        }
        return;
    }
    dialog.onYes = std::move(onYes);
    setDialogText(45006, text, false);
    hideDialogElement(45012);
    hideDialogElement(45013);
    answerButton(45010, &DialogState::yesPressed);
    answerButton(45011, &DialogState::noPressed);
}

// Unlike askConfirm, this keeps the layout's own button positions and leaves 45013 visible as a
// third answer, which closes the dialog without calling either handler.
void UiGameScreen::askYesNoCancel(const std::string& text, std::function<void()> onYes, std::function<void()> onNo) {
    auto replay = [this, text, onYes, onNo] { askYesNoCancel(text, onYes, onNo); };
    if (!openDialog(kConfirmFile, false, replay)) {
        if (!dialogOpen() && resourceManager) {
            SDL_Log("[GameScreen] %s not found: \"%s\" was not asked", kConfirmFile, text.c_str());
            showStatus("Nothing was done: the question could not be shown.", packColour(255, 40, 40), 4000);
        }
        return;
    }
    dialog.onYes = std::move(onYes);
    dialog.onNo = std::move(onNo);
    setDialogText(45006, text, false);
    setDialogImage(45002, "ui/sharedui/question/question");
    hideDialogElement(45012);
    answerButton(45010, &DialogState::yesPressed);
    answerButton(45011, &DialogState::noPressed);
    answerButton(45013, &DialogState::cancelPressed);
}

void UiGameScreen::askName(const std::string& prompt, const std::string& initialText,
                           std::function<void(const std::string&)> onName) {
    auto replay = [this, prompt, initialText, onName] { askName(prompt, initialText, onName); };
    if (!openDialog("ui/newname.lyt", false, replay))
        return;
    setDialogText(45306, prompt, true);
    hideDialogElement(45310);
    hideDialogElement(45311);
    hideDialogElement(45313);
    answerButton(45312, &DialogState::yesPressed);
    // editId tells dialogInput and closeDialog which field may have an edit in progress. The text
    // starts as initialText, so Yes still delivers a name if 45308 is not a text field.
    dialog.editId = 45308;
    dialog.text = initialText;
    dialog.onText = std::move(onName);
    if (auto* field = dynamic_cast<UiText*>(dialogElement(45308))) {
        field->editable = true;
        field->setText(initialText);
        // A committed edit stays in the field, so a later Yes reads the same name.
        field->onCommit = [this, field](const std::string& typed) {
            field->setText(typed);
            dialog.text = typed;
        };
        UiText::beginEditing(field);
    }
}

void UiGameScreen::popup(const ScenarioPopup& record) {
    auto replay = [this, record] { popup(record); };
    // Any layout other than 45100 and 45000 falls back to 45200. The elements sit at the same
    // offsets from each base: with 45100 the file is ui/confirml.lyt, the text goes to 45106 and
    // 45112 is the answer button.
    int base = record.layout == 45100 || record.layout == 45000 ? record.layout : 45200;
    const char* file = base == 45100 ? "ui/confirml.lyt" : base == 45000 ? kConfirmFile : "ui/confirmm.lyt";
    if (!openDialog(file, false, replay))
        return;
    setDialogText(base + 6, record.text, false);
    setDialogImage(base + 1, record.background);
    setDialogImage(base + 2, record.icon);
    setDialogImage(base + 4, record.image1);
    setDialogImage(base + 5, record.image2);
    hideDialogElement(base + 10);
    hideDialogElement(base + 11);
    hideDialogElement(base + 13);
    answerButton(base + 12, &DialogState::yesPressed);
}

void UiGameScreen::popupYesNo(const std::string& text, std::function<void()> onYes, std::function<void()> onNo,
                              const std::string& image) {
    auto replay = [this, text, onYes, onNo, image] { popupYesNo(text, onYes, onNo, image); };
    if (!openDialog("ui/confirmm.lyt", true, replay))
        return;
    dialog.onYes = std::move(onYes);
    dialog.onNo = std::move(onNo);
    setDialogText(45206, text, false);
    // An empty image name leaves the layout's own picture in place.
    setDialogImage(45204, image);
    hideDialogElement(45212);
    hideDialogElement(45213);
    answerButton(45210, &DialogState::yesPressed);
    answerButton(45211, &DialogState::noPressed);
}

void UiGameScreen::tell(const std::string& text) {
    auto replay = [this, text] { tell(text); };
    if (!openDialog(kConfirmFile, false, replay)) {
        if (!dialogOpen()) {
            // The message is not lost without its layout: it goes to the message line and the log.
            SDL_Log("[GameScreen] %s", text.c_str());
            postMessage(text, 3, 0, -1);
        }
        return;
    }
    setDialogText(45006, text, false);
    setDialogImage(45002, "ui/sharedui/exclaim/exclaim");
    hideDialogElement(45010);
    hideDialogElement(45011);
    hideDialogElement(45013);
    // The single button counts as Yes. No handler is stored, so pressing it just closes the
    // dialog.
    answerButton(45012, &DialogState::yesPressed);
}

void UiGameScreen::alert(const std::string& text) {
    if (!dialogOpen()) {
        tell(text);
        // tell may have fallen back to the message line, so the alert settings are applied only if
        // a dialog really opened.
        if (dialogOpen()) {
            dialog.pausesGame = false;
            dialog.isAlert = true;
            dialog.closeAt = UiDevice::ticks() + AlertShowMs;
        }
        return;
    }
    // An alert already on screen takes the new text and starts its time again instead of queueing
    // another dialog.
    if (dialog.isAlert) {
        setDialogText(45006, text, false);
        dialog.closeAt = UiDevice::ticks() + AlertShowMs;
        return;
    }
    // Behind any other dialog at most one alert entry waits, and it shows the latest text: if A
    // and then B arrive during a question, only B appears after it.
    pendingAlertText = text;
    if (alertQueued)
        return;
    alertQueued = true;
    pendingDialogs.push_back([this] {
        // Cleared before the call, so that alert can queue a new entry if it finds a dialog open
        // again.
        alertQueued = false;
        alert(pendingAlertText);
    });
}

void UiGameScreen::runNextPending() {
    if (!pendingDialogs.empty()) {
        // The entry is taken out before it runs, because the call may itself add to
        // pendingDialogs. One entry runs per call; the others wait until the dialog it opens has
        // closed.
        std::function<void()> next = std::move(pendingDialogs.front());
        pendingDialogs.erase(pendingDialogs.begin());
        next();
    }
    if (!dialogOpen() && onDialogsDone)
        onDialogsDone();
}

void UiGameScreen::closeDialog() {
    // An edit in progress has to end while its field still exists, since the field goes away with
    // the layout.
    if (dialog.editId)
        if (auto* field = dynamic_cast<UiText*>(dialogElement(dialog.editId)); field && UiText::isEditing(field))
            UiText::endEditing(field, false);
    delete dialog.layout;
    dialog = DialogState{};
    runNextPending();
}

// A dialog must be open, as the layout is used unchecked. Cancel is tested before No and No before
// Yes, so Return arriving together with a press on No counts as No.
void UiGameScreen::dialogInput(const std::vector<Input>& events) {
    // The signed difference keeps working when the tick counter wraps: with closeAt 16 and ticks
    // 4294967280 it is -32, so the alert stays. A closeAt of 0 means no deadline. Running out
    // calls no handler.
    if (dialog.closeAt != 0 && static_cast<int32_t>(UiDevice::ticks() - dialog.closeAt) >= 0) {
        closeDialog();
        return;
    }
    dialog.layout->input(events);
    for (const Input& e : events)
        if (e.kind == InputKind::Key && (e.key == kReturn || e.key == SDLK_KP_ENTER))
            dialog.yesPressed = true;
    if (dialog.cancelPressed) {
        closeDialog();
        return;
    }
    if (dialog.noPressed) {
        // Copied first because closeDialog resets the state. closeDialog also starts the next
        // waiting dialog, so one that onNo asks for may have to queue behind it.
        std::function<void()> onNo = dialog.onNo;
        closeDialog();
        if (onNo)
            onNo();
        return;
    }
    if (!dialog.yesPressed)
        return;
    if (dialog.editId) {
        // Ending a running edit with true commits it, and onCommit then puts the typed name into
        // dialog.text. Without a running edit the field is read directly.
        if (auto* field = dynamic_cast<UiText*>(dialogElement(dialog.editId))) {
            if (UiText::isEditing(field))
                UiText::endEditing(field, true);
            else
                dialog.text = field->getText();
        }
    }
    std::function<void(const std::string&)> onText = dialog.onText;
    std::function<void()> onYes = dialog.onYes;
    std::string text = dialog.text;
    // The state is reset before the handlers run, so a dialog they open takes the screen ahead of
    // those already waiting. The queue moves on only if they opened none.
    delete dialog.layout;
    dialog = DialogState{};
    if (onText)
        onText(text);
    if (onYes)
        onYes();
    if (!dialogOpen())
        runNextPending();
}

void UiGameScreen::answerDialog(bool yes) {
    if (!dialogOpen())
        return;
    (yes ? dialog.yesPressed : dialog.noPressed) = true;
    // An empty event list sends the answer down the same path as a button press.
    dialogInput({});
}

void UiGameScreen::cancelDialog() {
    if (!dialogOpen())
        return;
    dialog.cancelPressed = true;
    dialogInput({});
}

void UiGameScreen::drawDialog(SDL_Renderer* renderer, const SDL_Rect& parent) {
    if (!dialog.layout || !renderer)
        return;
    SDL_Rect r = dialog.layout->ini ? layoutRect(dialog.layout->ini->getSection("layoutinfo"), parent) : parent;
    dialog.layout->draw(renderer, &r);
}

std::string UiGameScreen::dialogText() const {
    // Tries the main text of the three confirm layouts in turn. The name prompt, 45306, is not
    // looked up.
    for (int id : {45206, 45106, 45006})
        if (auto* text = dynamic_cast<UiText*>(dialogElement(id)))
            return text->getText();
    return {};
}

} // namespace kx1
