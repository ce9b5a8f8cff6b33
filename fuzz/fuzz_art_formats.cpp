// The readers of the game's art, which mods may replace with anything: the palette reader, the direction
// reader, the picture decoder (with the limits of ResourceManager::getGraphic), the tolerant preview
// decoder and the completeness check of TGA pictures. Every input is fed whole and cut short, each copy in a buffer of
// its own size so that a read past its end shows.
//
// Seeds (corpus/fuzz_art_formats): small palettes, pictures and direction files of both header forms,
// written with the test kit's ArtWriter (a shape-only frame, an extra frame, a preview with 32-bit sizes).

#include "foundation/AniFile.h"
#include "foundation/GraphicFile.h"
#include "foundation/Pallet.h"
#include "foundation/TgaCheck.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

void feed(const char* data, size_t size) {
    Pallet pallet = decodePallet(data, size);
    if (pallet.count > 256)
        __builtin_trap();

    std::string name;
    AniFile::freeDirection(AniFile::decodeDirection(data, size, &name));

    // Pictures of up to a million pixels, so that each run stays quick; larger ones take the same paths.
    GraphicFile::Header header;
    if (GraphicFile::readHeader(data, size, &header) && header.width > 0 && header.height > 0 && header.width < 4096 &&
        header.height < 4096 && header.width * header.height <= (1 << 20))
        SDL_FreeSurface(GraphicFile::decodeRows(data, size, header.rows, header.width, header.height, pallet, false));

    int x = 0, y = 0;
    if (size >= 4 && std::memcmp(data, "FAXK", 4) == 0)
        SDL_FreeSurface(GraphicFile::decodePreview(data, size, pallet, &x, &y));

    tgaPixelsComplete(reinterpret_cast<const unsigned char*>(data), size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (SDL_LogSetOutputFunction(quiet, nullptr), true);
    (void)once;
    std::vector<char> whole(data, data + size);
    feed(whole.data(), whole.size());
    std::vector<char> cut(data, data + size - size / 3);
    feed(cut.data(), cut.size());
    return 0;
}
