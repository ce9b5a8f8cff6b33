#include "render/HdArt.h"

namespace HdArt {

bool active() {
    return false;
}

int folderCount() {
    return 0;
}

int compression() {
    return 0;
}

bool hasFrame(uint64_t, const std::string&, int) {
    return false;
}

bool noteUse(uint64_t, const std::string&, int, std::vector<SDL_Surface*>&) {
    return false;
}

void lookFor(uint64_t, const std::string&, int, const std::vector<std::string>&, int) {}

std::vector<SDL_Surface*> loadFrames(const std::vector<std::string>& frames, int) {
    return std::vector<SDL_Surface*>(frames.size(), nullptr);
}

SDL_Surface* loadSurface(const std::string&) {
    return nullptr;
}

SDL_Surface* loadSurfaceLevel(const std::string& frame, int) {
    return loadSurface(frame);
}

Blocks* blocksOf(SDL_Surface*) {
    return nullptr;
}

void dropBlocks(SDL_Surface* surface) {
    if (surface)
        SDL_FreeSurface(surface);
}

void forgetSurface(uint64_t) {}

void trim() {}

void forgetResources(ResourceManager*) {}

SDL_Surface* prepare(SDL_Surface* hd, SDL_Surface*, const std::string&, const std::string&, int) {
    return hd;
}

} // namespace HdArt
