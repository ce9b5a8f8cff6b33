/*
 * Gathers the element ids of the credits pages from configuration files and shows one page by
 * hiding the others. Setup must run first, because it fills the page list that showing a page
 * walks through, and it sets the index and due time back to the start, so running it again
 * restarts the credits.
 */
#include "shell/Credits.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "ui/UiLayout.h"

#include <SDL.h>

#include <memory>

namespace kx1 {

std::vector<int> creditPages;
uint64_t creditPageIndex = 0;
uint32_t nextCreditPageTime = 0;
uint32_t creditPageInterval = 8000;

void setupCredits(UiLayout* credits, ResourceManager* resources) {
    creditPages.clear();
    creditPageInterval = 8000;
    for (const std::string& name : resources->list("ui/credits", ".cfg")) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(name));
        if (!ini || ini->getIntOr("credits", "version", 0) <= 0)
            continue;
        // The file gives seconds, so a delay of 5 becomes 5000 ms. Each accepted file overwrites
        // the value, so the last one sets the time for all pages.
        creditPageInterval = static_cast<uint32_t>(ini->getIntOr("credits", "delay", 8) * 1000);
        for (const auto& [section, keys] : ini->getSections()) {
            if (section == "credits")
                continue;
            if (int page = ini->getIntOr(section, "layout", 0))
                creditPages.push_back(page);
        }
    }
    creditPageIndex = 0;
    nextCreditPageTime = SDL_GetTicks() + creditPageInterval;
    if (!creditPages.empty())
        showCreditsPage(credits, 0);
    SDL_Log("[Credits] %zu pages, %u ms each", creditPages.size(), creditPageInterval);
}

void showCreditsPage(UiLayout* credits, uint64_t index) {
    if (!credits)
        return;
    for (size_t i = 0; i < creditPages.size(); ++i)
        if (UiElement* page = credits->findElement(creditPages[i]))
            page->hidden = i != index;
}

} // namespace kx1
