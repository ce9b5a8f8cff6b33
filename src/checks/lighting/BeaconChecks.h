#pragma once
// The beacon checks: a night scene on a blank map (the helicopter team on its pad, a cinema and an arcade
// joined by paths) whose frames show that the native lights tied to animation frames behave: the pad's guide
// lenses and roof beacon, the aircraft's markers and beacon per flight state, daylight, switching the
// lighting off, the pad while the aircraft is away and the empty buildings' fixture sequences. It writes
// "beacon-checks.txt", "beacon-frames.csv" and four night pictures; with KX_LIGHTING_BENCH "beacon-video" and
// nothing failed it streams the review film of the aircraft's flight on standard output.

#include "staff/Staff.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

// 0 when every check passed and every picture, the report and the table were written, else 1 (a lost file is
// logged with its path).
int runBeaconChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                    const std::function<void()>& drawFrame);

namespace BeaconChecks {

// The pixels of one pad frame and side inside the "helibase" regions of `kind` (12 the guide lenses, 13 the
// roof beacon) whose colour belongs to the kind; 0 without a surface or a "helibase" definition.
int padLensPixels(Animation* pad, int side, int frame, int kind);
// FNV-1a over the renderer's whole output read as ARGB8888; an all-zero buffer's hash when the read fails,
// and `readOk` (when given) says whether it did.
uint64_t renderedFrameHash(SDL_Renderer* renderer, bool* readOk = nullptr);

// One row of the review film's flight script at phase time p (0 to 20 seconds).
struct FlightRow {
    int state;
    const char* animation;
    const char* caption;
    float start;
};
const FlightRow& flightRow(float p);
// Puts the aircraft where frame `index` of the film shows it and answers the caption's text.
std::string placeForFilm(Staff::Member& member, const Staff::Type& type, int index);

// The review film; false when it could not start or was cut short. `out` is standard output in the program.
bool streamBeaconVideo(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                       const std::function<void()>& drawFrame, Staff::Member& member, const Staff::Type& type,
                       std::FILE* out = stdout);

} // namespace BeaconChecks

} // namespace kx1
