// Linked with the foundation library and the platform below it alone (no renderer, no art): makes a resource
// manager over a game folder holding one archive and reads a text from it. Exits 0 when the text is read.

#include "foundation/ResourceManager.h"

#include <SDL.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kx1;

namespace fs = std::filesystem;

namespace {

bool writeArchive(const fs::path& path, const char* entry, const std::string& text) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (!source || zip_file_add(archive, entry, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

int run(const fs::path& game) {
    fs::create_directories(game / "xpack1");
    if (!writeArchive(game / "xpack1" / "data.kxd", "texts/hello.txt", "hello from an archive")) {
        std::fprintf(stderr, "could not write the archive\n");
        return 1;
    }
    if (chdir(game.c_str()) != 0)
        return 1;
    ResourceManager resources(nullptr);
    resources.load(nullptr, nullptr);
    std::string text = resources.getText("texts/hello.txt");
    if (text != "hello from an archive") {
        std::fprintf(stderr, "read \"%s\"\n", text.c_str());
        return 1;
    }
    return resources.exists("texts/hello") ? 0 : 1;
}

} // namespace

int main() {
    fs::path game = fs::temp_directory_path() / ("kx1-foundation-alone-" + std::to_string(getpid()));
    fs::path start = fs::current_path();
    int code = run(game);
    fs::current_path(start);
    std::error_code ignored;
    fs::remove_all(game, ignored);
    SDL_Quit();
    return code;
}
