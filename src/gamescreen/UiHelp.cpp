// The help window: the topics of help.cfg listed on the left, the chosen topic's title and its text broken
// into lines that fit the window.

#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/FontManager.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <memory>
#include <sstream>

namespace kx1 {

namespace {

// Reads the help topics once, then shows a chosen one in two stages. Choosing a topic sets the
// title and selection at once but only stores the body text and raises helpWrapPending. The
// breaking into lines happens later in wrapHelpText, because measuring text needs a renderer.
// Topics and list rows are added together, so a row number serves directly as an index into
// helpTopics.
constexpr int kHelpPanel = 38;
constexpr int kTopicList = 28003, kTitleText = 28002, kBodyText = 28005;
constexpr int kWrapWidth = 272;

// Text made only of blanks gives an empty string. Past that check a last non-blank character must
// exist, so the length below cannot go wrong.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

template <class T> T* elementOf(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

} // namespace

std::function<std::string(const std::string&)> UiGameScreen::helpNamedText = languageText;

void UiGameScreen::setupHelp() {
    helpLayout = unitPanelLayout(kHelpPanel);
    if (!helpLayout || !resourceManager)
        return;
    // The unique_ptr takes ownership of the reader and frees it on each return path.
    std::unique_ptr<IniReader> config(resourceManager->getIniReader("help.cfg"));
    if (!config || config->sections().empty())
        return;
    auto* list = elementOf<UiListBox>(helpLayout, kTopicList);
    for (const std::string& section : config->getList("topics", "topic")) {
        // A section without a title number is left out of both helpTopics and the list, which
        // keeps the two numbered alike.
        const int titleId = config->getIntOr(section, "title", 0);
        if (titleId == 0)
            continue;
        HelpTopic topic{getString(static_cast<uint32_t>(titleId)), trimmed(config->get(section, "text", ""))};
        helpTopics.push_back(topic);
        if (list)
            list->addItem(topic.title);
    }
}

void UiGameScreen::showHelpTopic(int topic) {
    if (!helpLayout || topic < 0 || topic >= static_cast<int>(helpTopics.size()))
        return;
    helpTopicShown = helpTopicLast = topic;
    const HelpTopic& shown = helpTopics[static_cast<size_t>(topic)];
    // A copy, because the first topic's "%s" is replaced by versionText below and the stored topic
    // must stay unchanged.
    std::string text = helpNamedText ? helpNamedText(shown.textName) : std::string();
    // Filled by replacement: the text is data, never a format.
    if (topic == 0 && text.size() > 1)
        if (size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, versionText);
    // The selection is set only when it differs, so a topic chosen from the list itself does not
    // select its row again.
    if (auto* list = elementOf<UiListBox>(helpLayout, kTopicList); list && list->selected() != topic)
        list->setSelected(topic);
    if (auto* title = elementOf<UiText>(helpLayout, kTitleText))
        title->setText(shown.title);
    if (elementOf<UiText>(helpLayout, kBodyText))
        helpTextShown = text;
    helpWrapPending = true;
}

// Greedy wrapping, line by line: words are added while the measured candidate is at most 272 wide.
// Runs of blanks shrink to one space, and an empty input line stays as an empty line, so "a", "",
// "b" keeps its gap. A word is measured only together with what precedes it, so a single word
// wider than the limit stands whole on its own line. Each output line ends with a newline, the
// last included.
std::string UiGameScreen::wrapHelpLines(const std::string& text, const std::function<int(const std::string&)>& width) {
    std::string result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, current;
        while (words >> word) {
            if (current.empty()) {
                current = word;
                continue;
            }
            std::string candidate = current + " " + word;
            const int w = width(candidate);
            if (w <= kWrapWidth) {
                current = candidate;
            } else {
                // The candidate was too wide: the line without the new word is finished, and that
                // word starts the next one.
                result += current + "\n";
                current = word;
            }
        }
        result += current + "\n";
    }
    return result;
}

void UiGameScreen::wrapHelpText(SDL_Renderer* renderer) {
    auto* body = elementOf<UiText>(helpLayout, kBodyText);
    if (!helpWrapPending || !body)
        return;
    // Cleared before the work so the costly measuring runs once for each shown topic, not on each
    // call.
    helpWrapPending = false;
    FontManager* fonts = resourceManager ? resourceManager->fontManager() : nullptr;
    body->setText(wrapHelpLines(helpTextShown, [&](const std::string& candidate) {
        SDL_Texture* t =
            fonts && renderer ? fonts->renderText(renderer, 25003, candidate, 0xffffffff, 25004, false) : nullptr;
        // A width of -1 is below the limit, so text that cannot be measured counts as fitting and
        // is not broken.
        if (!t)
            return -1;
        int w = 0;
        fonts->textSize(t, &w, nullptr);
        return w;
    }));
}

} // namespace kx1
