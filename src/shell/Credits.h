#pragma once
// The credits screen: one page of the credits layout at a time, the pages and their time listed in the
// credits files ("ui/credits" ... ".cfg"). The frame loop moves to the next page on the timer and back to
// the start screen after the last.

#include <cstdint>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiLayout;

extern std::vector<int> creditPages; // element ids of the pages, in showing order
extern uint64_t creditPageIndex;
extern uint32_t nextCreditPageTime; // SDL tick count at which the next page is due
extern uint32_t creditPageInterval; // milliseconds a page stays up

// Reads the credits files, shows the first page and starts the timer.
void setupCredits(UiLayout* credits, ResourceManager* resources);
// Shows the page of that index and hides the others; an index past the end hides them all.
void showCreditsPage(UiLayout* credits, uint64_t index);

} // namespace kx1
