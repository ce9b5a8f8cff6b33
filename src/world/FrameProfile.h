#pragma once

namespace kx1 {

// The frame profile: named marks divide each frame; a recording of the next visible frames is reported.
// This first form keeps no times.

void beginFrameProfile();
void profileMark(const char* scope);
void frameProfileReport();
// Starts recording the next frames.
void startFrameProfile();

} // namespace kx1
