// Zips added as mods come from anywhere. The input is the whole zip: its entries are unpacked into a folder of
// their own, and nothing may appear beside that folder, nor any link inside it. The first bytes are also taken
// as one entry name, whose check must keep a name inside the folder it is joined to.
//
// Seeds (corpus/fuzz_zip_entries): small zips of Unix-made entries: plain entries, a folder
// entry, entries named "../escape.txt" and "/abs", and a symbolic link as Info-ZIP stores one.

#include "mods/UnpackZip.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace kx1;

namespace fs = std::filesystem;

namespace {

// A folder of its own for one input, removed with everything in it when the input is done, so that no run
// leaves anything behind.
struct Scratch {
    fs::path folder;
    Scratch() {
        std::string name = (fs::temp_directory_path() / "fuzz_zip_entries.XXXXXX").string();
        if (!mkdtemp(name.data()))
            __builtin_trap();
        folder = name;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void checkName(const std::string& name) {
    if (!safeZipEntryName(name))
        return;
    const fs::path base = "/base/folder";
    const fs::path joined = (base / name).lexically_normal();
    auto b = base.begin();
    for (auto j = joined.begin(); b != base.end(); ++b, ++j)
        if (j == joined.end() || *j != *b)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkName(bytes.substr(0, bytes.find('\n')));

    const Scratch scratch;
    const fs::path zip = scratch.folder / "in.zip";
    const fs::path out = scratch.folder / "out";
    std::error_code ec;
    fs::create_directory(out, ec);
    if (FILE* f = std::fopen(zip.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string refused;
    unpackZip(zip, out, &refused);

    for (fs::directory_iterator it(scratch.folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != zip && it->path() != out)
            __builtin_trap();
    for (fs::recursive_directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_symlink())
            __builtin_trap();
    return 0;
}
