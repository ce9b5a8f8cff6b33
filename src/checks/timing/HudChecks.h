#pragma once
// The game-screen suites of the date strip: the HUD clock checks and the speed HUD checks. Both run inside the
// panel-shot harness on the loaded zoo and its game screen, take their pictures through the harness, and write
// their report and pictures into the output folder. What they share: element rectangles and texts by id, and
// bounds-checked pixel reads and hashes of the pictures they took.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;

namespace hudcheck {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The rectangle of a game-screen element by id, as it was last drawn; all zero when there is none.
SDL_Rect hudRect(const UiGameScreen* screen, int id);
// The text of the element when it is a text element, else empty.
std::string hudText(const UiGameScreen* screen, int id);
bool sameRect(const SDL_Rect& a, const SDL_Rect& b);
// The centre of a rectangle, both halvings truncated towards zero.
SDL_Point centre(const SDL_Rect& r);

// The picture file as RGBA32 (bytes R, G, B, A); null when it cannot be loaded or converted.
Picture loadRgba(const std::string& path);
// The four bytes R, G, B, A of a pixel of an RGBA32 picture packed little-endian; false outside the picture or
// its buffer.
bool pixelAt(const SDL_Surface* picture, int x, int y, uint32_t& rgba);
// A 64-bit FNV-1a hash of the pixels of `rect` inside the picture file, rows top to bottom: each byte R, G, B, A
// folded in on its own (`perByte`) or the pixel's four bytes as one little-endian word. 0 when the file cannot
// be loaded: a missing picture never matches anything.
uint64_t pictureHash(const std::string& path, const SDL_Rect& rect, bool perByte);

// The options window's own checks (runOptionsChecks) on a copy of the settings file: the switches they press and
// put back are written there, so the file at the settings path is never written, nor left changed by a run that
// is killed. Their exit code; 1, logged, when the copy cannot be made.
int runOptionsChecksOnACopy(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder);

// The date strip's settings that the suites change and put back: they live in the shell.
struct HudSettings {
    bool* widescreen = nullptr;  // the world's view covers the window
    bool* clockSwitch = nullptr; // the options window's clock switch
};

// The settings, switches, lighting hour and window size the suites change: kept when made, put back by
// `restore` or, on any other way out, when it goes. The pause goes back through the suite's own callable.
class SavedHud {
public:
    SavedHud(World* world, SDL_Window* window, const HudSettings& settings);
    ~SavedHud() { restore(); }
    SavedHud(const SavedHud&) = delete;
    SavedHud& operator=(const SavedHud&) = delete;
    void restore();
    bool paused() const { return paused_; }

private:
    World* world_;
    SDL_Window* window_;
    HudSettings settings_;
    bool daynight_, fastforward_, celebrations_, clock_ = false, widescreen_ = false, paused_ = false;
    float uiScale_;
    double lightingHour_ = -1;
    int width_ = 0, height_ = 0;
    bool restored_ = false;
};

} // namespace hudcheck

// The HUD clock checks: the report "clock-checks.txt" and the pictures of the clock's states. 1 when a check
// failed (the options checks included), else 0.
int runHudClockChecks(World* world, UiGameScreen* screen, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::string& outDir, const hudcheck::HudSettings& settings,
                      const std::function<void(const char*)>& shot, const std::function<void(bool)>& setPausedFn);

// The speed HUD checks: the report "speed-hud-checks.txt" and the pictures of the speed control. `syncSpeed`
// applies the speed rules of the fast-forward switch and answers the game speed. 1 when a check failed (the
// options checks included), else 0.
int runSpeedHudChecks(World* world, UiGameScreen* screen, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::string& outDir, const hudcheck::HudSettings& settings,
                      const std::function<void(const char*)>& shot, const std::function<void(bool)>& setPausedFn,
                      const std::function<float()>& syncSpeed);

} // namespace kx1
