#pragma once
// Which pass of the interface drawing runs: 0 the only pass, 1 the pass that draws art into the scaled
// interface layer, 2 the pass that draws the sharp parts over it. The shell sets it while it draws.

namespace kx1 {

extern int uiPass;

} // namespace kx1
