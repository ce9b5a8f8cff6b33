// Editing a text in place: a click into an editable text starts it, typed characters arrive as text events,
// Enter or a click elsewhere confirms and Escape cancels. Ending an edit always shows the old text again;
// only a confirmed edit hands the typed text to the owner, who decides what to show.

#include "ui/UiDevice.h"
#include "ui/UiText.h"

#include <SDL.h>

#include <cstring>

namespace kx1 {

UiText* UiText::edited = nullptr;

namespace {

bool continuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes without a last character whose sequence is cut short.
void dropCutCharacter(std::string& bytes) {
    size_t lead = bytes.size();
    while (lead > 0 && continuationByte(static_cast<unsigned char>(bytes[lead - 1])))
        --lead;
    if (lead == 0)
        return;
    unsigned char c = static_cast<unsigned char>(bytes[lead - 1]);
    size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (bytes.size() - (lead - 1) < needed)
        bytes.resize(lead - 1);
}

// The text without its last character: the trailing continuation bytes and the byte before them.
std::string withoutLastCharacter(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && continuationByte(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(0, end > 0 ? end - 1 : 0);
}

} // namespace

void UiText::beginEditing(UiText* t) {
    if (!t || t == edited)
        return;
    if (edited)
        endEditing(edited, true);
    edited = t;
    t->savedText = t->text;
    t->editStart = UiDevice::ticks();
    t->keyHeldAtStart = UiDevice::anyKeyHeld();
    if (t->editingText)
        t->setText(t->editingText());
    SDL_StartTextInput();
}

void UiText::endEditing(UiText* t, bool commit) {
    if (!t || t != edited)
        return;
    edited = nullptr;
    SDL_StopTextInput();
    std::string typed = t->text;
    t->setText(t->savedText);
    if (commit && t->onCommit)
        t->onCommit(typed);
}

int UiText::editInput(const std::vector<Input>& events) {
    for (const Input& e : events) {
        if (e.kind == InputKind::LeftDown) {
            bool inside = inBounds(e, bounds_);
            if (inside && !isDisabled())
                beginEditing(this);
            else if (edited == this)
                endEditing(this, true);
            continue;
        }
        if (edited != this)
            continue;
        if (e.kind == InputKind::Text) {
            if (keyHeldAtStart && UiDevice::ticks() - editStart < HeldKeyGuardMs)
                continue;
            std::string typed(e.text, strnlen(e.text, sizeof e.text));
            if (numeric)
                std::erase_if(typed, [](char c) { return !((c >= '0' && c <= '9') || c == '.'); });
            dropCutCharacter(typed);
            std::string candidate = text + typed;
            if (charLimit <= 0 || candidate.size() <= static_cast<size_t>(charLimit))
                setText(candidate);
        } else if (e.kind == InputKind::Key && e.key == SDLK_BACKSPACE) {
            if (!text.empty())
                setText(withoutLastCharacter(text));
        } else if (e.kind == InputKind::Key && (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER)) {
            endEditing(this, true);
        } else if (e.kind == InputKind::Escape) {
            endEditing(this, false);
        }
    }
    return 0;
}

} // namespace kx1
