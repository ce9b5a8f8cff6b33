#pragma once
// The raw frame stream of the lighting films: standard output carries the line
// "\nKX_LIGHTING_FRAMES width height 24 count\n" and then exactly `count` frames of width x height ARGB8888
// words (bytes B, G, R, A), rows top to bottom without gaps, for an encoder that reads the program's output.
// Film time is the frame index over 24; nothing here reads a clock.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

// What the films differ in.
struct LightingVideoVariant {
    bool refuseOddSize = false;  // an odd width or height ends the film before anything is written
    bool flushEvery24 = true;    // one flush per film second; else only at the end
    bool pumpEvents = false;     // the window's events are pumped once a frame
    bool captionScaleOne = true; // the text scale is set to 1 before a new caption is rendered
};

class LightingVideoStream {
public:
    // `out` is standard output in the program; tests hand a file of their own.
    LightingVideoStream(SDL_Renderer* renderer, ResourceManager* resources, LightingVideoVariant variant,
                        std::FILE* out = stdout);
    ~LightingVideoStream();
    LightingVideoStream(const LightingVideoStream&) = delete;
    LightingVideoStream& operator=(const LightingVideoStream&) = delete;

    // Takes the renderer's output size, hides its window, writes and flushes the header line and makes the
    // frame buffer. False, with nothing written, for an odd size the variant refuses, an output without a
    // size or a header that could not be written.
    bool startVideoStream(int frameCount);
    // The caption box and text over the frame just drawn; without a text texture the frame goes uncaptioned.
    void drawReviewCaption(const std::string& text);
    // Reads the whole output back into the frame buffer and writes it. False when the output's size is no
    // longer the announced one, the read-back fails or fewer bytes were written; then nothing of the frame is
    // written.
    bool writeVideoFrame(int index);
    // The last flush of a film, whatever its outcome.
    void finish();

    int width() const { return width_; }
    int height() const { return height_; }
    int captionRenders() const { return captionRenders_; }

private:
    SDL_Renderer* renderer_;
    ResourceManager* resources_;
    LightingVideoVariant variant_;
    std::FILE* out_;
    int width_ = 0, height_ = 0;
    bool started_ = false;
    std::vector<uint32_t> frame_;
    std::string captionText_;
    bool captionCached_ = false;
    int captionRenders_ = 0;
};

} // namespace kx1
