/*
 * Keeps one shared drawing state and binds three global references to its members.
 */
#include "render/DrawState.h"

namespace kx1 {

namespace {

DrawState state;

} // namespace

DrawState& drawState() {
    return state;
}

int& uiDrawPass = state.uiDrawPass;
int& uiLinearFiltering = state.uiLinearFiltering;
int& artFilterKind = state.artFilterKind;

} // namespace kx1
