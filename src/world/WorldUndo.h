#pragma once
// Retyping one fence piece in place, as taking back a fence drag needs it.

#include "objects/Fences.h"

namespace kx1 {

// Gives the piece on the edge the type and that type's full life; nothing without a piece or for an unknown type.
void setFencePieceType(Fences& fences, const Fences::Edge& edge, int type);

} // namespace kx1
