// Pictures of the running zoo: the renderer's output read back and written with the next free number into
// the user's screenshots folder; the game screen's message line says where it went.
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "platform/FileReplace.h"
#include "platform/KnownFolders.h"
#include "render/RenderScale.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace kx1 {

namespace fs = std::filesystem;

fs::path screenshotFolder() {
    fs::path documents = platform::documentsFolder();
    return (documents.empty() ? fs::path(".") : documents) / "kx1-engine" / "screenshots";
}

namespace {

// "Zoo" and the number in three digits.
std::string screenshotStem(int number) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "Zoo%03d", number);
    return stem;
}

} // namespace

int nextScreenshotNumber(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return -1;
    long largest = 0;
    std::set<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        names.insert(name);
        if (name.size() >= 7 && (name.compare(0, 3, "Zoo") == 0 || name.compare(0, 3, "zoo") == 0))
            largest = std::max(largest, std::strtol(name.substr(3, 3).c_str(), nullptr, 10));
    }
    auto taken = [&](int n) {
        return names.count(screenshotStem(n) + ".jpg") || names.count(screenshotStem(n) + ".bmp");
    };
    if (largest >= 0 && largest < 999 && !taken(int(largest) + 1))
        return int(largest) + 1;
    // Past 999 (or a gap the rule would land on) the lowest free number, so no picture is ever replaced.
    for (int n = 1; n <= 999; ++n)
        if (!taken(n))
            return n;
    return taken(0) ? -1 : 0;
}

namespace {

// An SDL stream that gathers what is written into a string; it seeks, since the BMP writer goes back to fill
// in its header.
struct MemoryStream {
    std::string* bytes;
    size_t at = 0;
};

SDL_RWops* memoryWriter(MemoryStream* stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->hidden.unknown.data1 = stream;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<MemoryStream*>(self->hidden.unknown.data1)->bytes->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_CUR   ? Sint64(m->at)
                            : whence == RW_SEEK_END ? Sint64(m->bytes->size())
                                                    : 0;
        if (base + offset < 0)
            return -1;
        m->at = size_t(base + offset);
        return Sint64(m->at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* m = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        const size_t n = size * count;
        if (m->at + n > m->bytes->size())
            m->bytes->resize(m->at + n);
        std::memcpy(m->bytes->data() + m->at, data, n);
        m->at += n;
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// The picture as a JPEG, or as a BMP when the image library cannot write one; false when neither is made.
bool encodePicture(SDL_Surface* surface, std::string& bytes, const char*& extension) {
    for (const char* kind : {".jpg", ".bmp"}) {
        bytes.clear();
        MemoryStream stream{&bytes};
        SDL_RWops* rw = memoryWriter(&stream);
        if (!rw)
            return false;
        const bool jpeg = kind[1] == 'j';
        if ((jpeg ? IMG_SaveJPG_RW(surface, rw, 1, 75) : SDL_SaveBMP_RW(surface, rw, 1)) == 0 && !bytes.empty()) {
            extension = kind;
            return true;
        }
    }
    return false;
}

bool writeScreenshot(SDL_Renderer* renderer, const fs::path& folder, int number, fs::path& writtenPath) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return false;
    bool written = false;
    std::string bytes;
    const char* extension = nullptr;
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0 &&
        encodePicture(surface, bytes, extension)) {
        const std::string stem = screenshotStem(number);
        // The picture is written whole under a temporary name, every byte checked, and takes its own name only
        // when that is still free; a disk that takes fewer bytes leaves nothing behind.
        fs::path temp = folder / (stem + ".part");
        written =
            platform::replaceFileContents(temp, bytes) && platform::publishNewFile(temp, folder / (stem + extension));
        if (written)
            writtenPath = folder / (stem + extension);
        std::error_code ec;
        fs::remove(temp, ec);
    }
    SDL_FreeSurface(surface);
    return written;
}

} // namespace

std::string takeScreenshot(SDL_Renderer* renderer, ResourceManager* resources) {
    const fs::path folder = screenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    int number = renderer ? nextScreenshotNumber(folder) : -1;
    fs::path written;
    bool ok = number >= 0 && writeScreenshot(renderer, folder, number, written);
    const std::string path = ok ? written.string() : std::string();
    if (!currentHud)
        return path;
    std::string text;
    if (resources) {
        text = resources->getString(ok ? 10507 : 10508);
        if (ok && text.size() > 1)
            if (size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, folder.string());
    }
    currentHud->postMessage(text, 0, 0, -1);
    return path;
}

} // namespace kx1
