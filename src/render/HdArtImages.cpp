/*
 * Keeps one resource manager pointer, set through setResources, and reads name.png through it into
 * a new surface, giving null while no manager is set or the file does not exist.
 */
#include "foundation/ResourceManager.h"
#include "render/HdArt.h"

#include <SDL_image.h>

#include <cstdlib>

namespace kx1 {

namespace HdArt {

namespace {
ResourceManager*& registryResources() {
    static ResourceManager* resources = nullptr;
    return resources;
}
} // namespace

void setResources(ResourceManager* resources) {
    registryResources() = resources;
}

SDL_Surface* loadImage(const std::string& name) {
    ResourceManager* resources = registryResources();
    const std::string file = name + ".png";
    if (!resources || !resources->exists(file))
        return nullptr;
    int size = 0;
    char* bytes = resources->getFile(file, &size);
    SDL_Surface* surface = nullptr;
    // The stream reads the buffer in place, so the buffer is freed after decoding; the argument 1
    // makes IMG_Load_RW close the stream.
    if (bytes && size > 0)
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes, size))
            surface = IMG_Load_RW(rw, 1);
    std::free(bytes);
    return surface;
}

SDL_Surface* openVariant(const std::string&, const std::string&) {
    return nullptr;
}

} // namespace HdArt

} // namespace kx1
