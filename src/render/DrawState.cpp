#include "render/DrawState.h"

int uiDrawPass = 0;
int uiLinearFiltering = 0;
int artFilterKind = 0;
