// Resource libraries come from the game folder and from mods. The seeds are small libraries written by the
// test kit's PeWriter (string tables, a named text, a cursor, a bitmap and an icon). Each input is read as a
// library from memory (the file form reads the file into the same reader), and its bytes are also fed
// straight to the resource converters.

#include "foundation/PeResource.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kx1;

namespace {

void readLibrary(const uint8_t* data, size_t size) {
    PeResource* h = PeResource::openMemory(data, size);
    if (!h)
        return;
    size_t n = 0;
    for (uint32_t id : PeResource::listStrings(h)) {
        if (++n > 64)
            break;
        PeResource::getString(h, id);
    }
    for (uint32_t type : {kPeCursor, kPeBitmap, kPeIcon}) {
        size_t count = 0;
        uint32_t* ids = peListResources(h, type, &count);
        for (size_t i = 0; i < count && i < 8; ++i) {
            size_t length = 0;
            std::free(peGetResource(h, type, type == kPeCursor ? 0 : 1033, ids[i], &length));
        }
        std::free(ids);
    }
    peStringTablesInFile(h);
    // Cursor groups lead to the images they name.
    size_t groups = 0;
    uint32_t* groupIds = peListResources(h, kPeCursorGroup, &groups);
    for (size_t i = 0; i < groups && i < 4; ++i)
        SDL_FreeSurface(PeResource::loadCursor(h, groupIds[i]));
    std::free(groupIds);
    PeResource::readResource(h, "TEXT", "STORY");
    PeResource::readResource(h, "TEXT", "story1");
    PeResource::close(h);
}

void convert(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    const uint32_t type = data[0] % 8;
    const uint32_t stringId = data[1];
    size_t length = size - 2;
    void* copy = std::malloc(length + 1);
    std::memcpy(copy, data + 2, length);
    std::free(peConvertResource(type, copy, &length, stringId));

    char out[64];
    convertToUtf8(data + 2, size - 2, data[0] % 12, data[1] % 3, "?", data[1] & 4, out, data[1] % 65);
    windows1252ToUtf8(std::string(reinterpret_cast<const char*>(data), size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readLibrary(data, size);
    convert(data, size);
    return 0;
}
