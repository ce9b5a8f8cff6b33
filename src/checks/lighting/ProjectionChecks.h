#pragma once
// The projection, fixture and high-definition lighting checks under KX_LIGHTING_BENCH "projection",
// "projection-video", "fixtures", "fixtures-video", "hd-materials" and "hd-review": one runner that reads the
// word again and runs one group on the program's World. The groups share one harness: the report with its
// failure count, shots and read-backs of the render output, the frame comparison and the frame stream of the
// two "-video" words.

#include "foundation/CheckLog.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class CheckFile;
class ResourceManager;
class World;

// The failure count of the group that ran (1 for a stream that could not be written). `frame` draws one whole
// frame of the world and the HUD without presenting; an empty one draws nothing.
int runProjectionChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                        const std::function<void()>& frame);

namespace ProjectionChecks {

// A frame of the render output: ARGB8888 words, row after row; empty after a failed read-back.
using FrameImage = std::vector<uint32_t>;

// Equal frames: both hold pixels, of the same count, with identical bytes. A failed read-back is never equal to
// anything, another failed one included.
bool sameFrame(const FrameImage& a, const FrameImage& b);
// A pixel changed: one of its blue, green or red bytes differs by more than 1 (alpha is not compared).
bool pixelChanged(uint32_t a, uint32_t b);

// The read-back of the output that the harness uses (RenderScale::readPixels, whose hook runs for the frame
// renderer); tests replace it to see a failure through.
using ReadBack = std::function<int(SDL_Renderer*, const SDL_Rect*, uint32_t format, void* pixels, int pitch)>;
ReadBack& readBack();

// The prefix of the harness's log lines about files it could not write.
extern const char* const kLogPrefix;

// What the four groups share.
struct Harness {
    World& world;
    ResourceManager* resources;
    SDL_Renderer* renderer;
    std::string outDir;
    std::function<void()> frame;
    CheckLog log;
    std::FILE* videoOut = stdout; // where the frame stream goes

    Harness(World& w, ResourceManager* r, SDL_Renderer* rr, std::string out, std::function<void()> f);

    void draw() const;
    void draws(int count) const;
    void check(bool pass, const std::string& text) { writeCheckLine(log, text, pass); }
    // The render output's size; false (0 x 0) when it has none.
    bool outputSize(int& w, int& h) const;
    // Draws, reads the output back and saves outDir/name.png; a shot that cannot be made counts one failure.
    bool captureShot(const std::string& name);
    // The current output without drawing; empty when it cannot be read.
    FrameImage readFrame() const;
    // outDir + "/" + name.
    std::string file(const std::string& name) const { return outDir + "/" + name; }
    // The report with its closing line, written to the file in outDir, and logged once under the prefix when one
    // is given. A report that cannot be written counts one failure (and its path is logged).
    void finishReport(const std::string& fileName, const char* logPrefix, const std::string& closing = "");
    // Closes a table of the group; one that could not be written counts one failure (and its path is logged).
    void finishTable(CheckFile& table);
    // The frame stream of the "-video" words: `count` frames, each set up by `setup(k)`, drawn, captioned with
    // `caption(k)` and written. False when the stream could not start or a frame could not be written; the
    // failure count is then 1.
    bool stream(int count, const std::function<void(int)>& setup, const std::function<std::string(int)>& caption);
};

// Group start: the lighting switch remembered, a blank 96 x 96 map, paused, lit, at midnight.
struct GroupStart {
    explicit GroupStart(World& world);
    ~GroupStart();
    GroupStart(const GroupStart&) = delete;
    GroupStart& operator=(const GroupStart&) = delete;
    bool savedDaynight;
};

// The byte-per-pixel stencil of the placed-object sprites the lighting recorded for the last frame.
std::vector<uint8_t> buildSpriteStencil(World& world, int width, int height);

// The groups.
int projectionGroup(Harness& h, bool video);
int fixtureGroup(Harness& h, bool video);
int hdMaterialGroup(Harness& h);
int hdReviewGroup(Harness& h);

} // namespace ProjectionChecks

} // namespace kx1
