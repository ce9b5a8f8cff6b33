#pragma once

namespace kx1 {

// Connects the resource manager to the art, sound and animation code: a manager deletes its animations at a
// reload and at its end, frees its high-definition art and menu music at its end, and starts the menu music once
// its tables are built. The composition root calls this once before the first manager is made.

void installResourceAssets();

} // namespace kx1
