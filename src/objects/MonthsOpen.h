#pragma once
// Months of operation as the books count them.

namespace kx1 {

// The months a thing opened on `openedDay` has been open by `today`: whole days only, a part month counted as
// a whole one, at least 1.
int monthsOpen(double openedDay, double today);

} // namespace kx1
