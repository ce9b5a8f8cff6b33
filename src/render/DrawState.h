#pragma once
// Program-wide drawing values that the UI scale sets around a screen's drawing and that the elements and
// the texture drawing read.

// Which part of their drawing the elements do: 0 everything, 1 art only, 2 text only. 0 between drawings.
extern int uiDrawPass;
// The scale mode for textures upscaled less than 2 times: 0 nearest, 1 linear. 0 between drawings.
extern int uiLinearFiltering;
// The art-upscale kind of the display settings: 1 sharp, 2 smooth, 0 any other.
extern int artFilterKind;
