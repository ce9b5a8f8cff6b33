#pragma once
// The player's display settings, kept in section "user" of zoo.ini: frame-rate limit, vsync, brightness,
// art upscaling, colour-blindness filter, cursor size, edge scrolling, window mode, fullscreen size and
// the renderer choice; and the user's sound and scrolling settings applied by readUserSettings. Values are
// process-wide and used on the main thread. Each setter stores, applies and writes its key at once.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace Display {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

enum ArtUpscaleKind { Fsr = 0, Sharp = 1, Smooth = 2, MmpxKind = 3, Stylized = 4 };

// SDL's render-driver list for this run, to be set as the hint "SDL_RENDER_DRIVER" before the renderer
// is made.
const char* chooseRenderDriver();
// Remembers the window and renderer, reads the settings and applies them.
void load(SDL_Window* window, SDL_Renderer* renderer);
// The program's window given to `load`; null before.
SDL_Window* programWindow();
// Keeps SDL's name of the created renderer as the renderer name.
void noteRenderer(SDL_Renderer* renderer);

int fpsLimit();
// 1000 / the frame-rate limit; 0 when there is no limit.
float frameIntervalMs();
bool vsync();
float brightness();
int artUpscale();
int startupArtUpscale();
// The art upscaling the display settings ask for, read as load reads it (also before the window exists).
int artUpscaleSetting();
// 1 sharp, 2 smooth, 0 for the other kinds: how art is filtered when drawn at a scale other than 1.
int artFilter();
int colorFilter();
float colorFilterStrength();
int cursorSize();
bool edgeScroll();
const char* rendererName();

const char* artUpscaleName(int kind);
int parseArtUpscale(const std::string& name);
// The "renderer" key now: 0 auto, 1 opengl, 2 opengles2, 3 software (SDL's renderers here); -1 for a stored
// renderer that this platform has not got (it stays in the file, and the game runs on OpenGL).
int rendererSetting();
std::string rendererDisplayName();
bool shadersNeedRestart();
// 0 windowed, 1 borderless full screen, 2 exclusive full screen; 0 without a window.
int windowMode();
Size desktopSize();
Size fullscreenSize();
Size savedFullscreenSize();
bool canPickResolution();
// The sizes the options window offers, largest first.
std::vector<Size> resolutions();
// The rule behind `resolutions`: the display's modes, the current display mode and the window's size.
std::vector<Size> offeredSizes(const std::vector<Size>& modes, bool windowed, Size currentMode, Size windowSize);

void setFpsLimit(int limit);
void setVsync(bool on);
// The same for this run only: the settings file keeps the player's values.
void useRunFpsLimit(int limit);
void useRunVsync(bool on);
void setBrightness(float value);
void setColorFilter(int filter);
void setColorFilterStrength(float value);
void setCursorSize(int size);
void setEdgeScroll(bool on);
void setArtUpscale(int kind);
// 1 opengl, 2 opengles2, 3 software, anything else auto; takes effect at the next start.
void setRenderer(int choice);
// Upscaling on the graphics card is set up and the renderer is not OpenGL.
bool gpuUpscaling();
void setWindowMode(int mode);
void setFullscreenSize(int width, int height);
void useFullscreenSize(int width, int height);
void pushUpscaleToGpu();

// Told the new cursor size when the player changes it (set by the shell).
extern std::function<void(int)> cursorSizeChanged;

} // namespace Display

// The speed of scrolling the zoo view by the mouse (8..128).
extern float mouseScrollSpeed;

// Applies the user's sound and scrolling settings of zoo.ini.
void readUserSettings();

} // namespace kx1
