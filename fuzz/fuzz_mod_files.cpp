// Mods come from anywhere, and so do their files: the switches file (mods.cfg), a mod's mod.json with its
// settings and their stored values, the install records beside it, the repository's catalogue with its
// pictures, and the names and archives a player adds as mods. The first byte picks the reader; the rest,
// split at zero bytes, gives its files. Everything is written into a folder of the process's own.
//
// Seeds (corpus/fuzz_mod_files): a mods.cfg as the switches writer writes it, a mod.json with settings of
// every kind and stored values, an install record with its manifest, a catalogue with a picture made by the
// test kit's PNG writer, file names, and a zip and an archive of a mod made by the test kit's zip writer.

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "foundation/Json.h"
#include "foundation/KxdFile.h"
#include "mods/ModCrate.h"
#include "mods/ModImport.h"
#include "mods/Mods.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace kx1;

namespace fs = std::filesystem;

using fuzzkit::fields;
using fuzzkit::put;

namespace {

struct Folders {
    fs::path mods = fuzzkit::scratchFolder() / "mods";
    fs::path cfg = fuzzkit::scratchFolder() / "mods.cfg";
    fs::path ini = fuzzkit::scratchFolder() / "zoo.ini";
    fs::path picked = fuzzkit::scratchFolder() / "picked";
    Folders() {
        SDL_LogSetOutputFunction(fuzzkit::quiet, nullptr);
        setenv("KX1_MODS_CONFIG", cfg.c_str(), 1);
        setenv("KX1_CONFIG_PATH", ini.c_str(), 1);
        Mods::loadModsFlag = true;
    }
    // A fresh mods folder with the one mod "m" switched on.
    void reset() const {
        std::error_code ec;
        fs::remove_all(mods, ec);
        fs::remove_all(picked, ec);
        fs::create_directories(mods, ec);
        put(cfg, "folder=" + mods.string() + "\r\nloadMods=1\r\nenabled=m\r\n");
        put(ini, "");
    }
};

bool asciiOnly(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void readSwitchesFile(const Folders& f, const std::string& text) {
    put(f.cfg, text);
    const ModSwitches s = Mods::readSwitches();
    // What the writer writes reads back the same.
    if (Mods::writeSwitches(s)) {
        const ModSwitches again = Mods::readSwitches();
        if (again.folder != s.folder || again.enabled != s.enabled || again.loadMods != s.loadMods)
            __builtin_trap();
    }
}

void readManifest(const Folders& f, const std::string& manifest, const std::string& stored) {
    put(f.mods / "m" / "mod.json", manifest);
    put(f.ini, "[Mod:m]\n" + stored);
    for (const Mod& m : Mods::list())
        for (const ModSetting& s : m.settings) {
            const float low = std::fmin(s.min, s.max), high = std::fmax(s.min, s.max);
            if (!std::isfinite(s.value) || !std::isfinite(s.defaultValue) || s.value < low || s.value > high)
                __builtin_trap();
            if (s.type == "choice" && (s.choices.empty() || s.value >= float(s.choices.size())))
                __builtin_trap();
        }
}

void readRecord(const Folders& f, const std::string& record, const std::string& manifest, const std::string& ids) {
    put(f.mods / "m" / ".modcrate" / "p.json", record);
    put(f.mods / "m" / "mod.json", manifest);
    put(f.mods / "m" / "a.txt", "a");
    RepoMod mod;
    mod.id = ids.substr(0, ids.find('\n'));
    mod.folder = "m";
    RepoPart part;
    part.id = ids.find('\n') == std::string::npos ? "p" : ids.substr(ids.find('\n') + 1);
    ModCrate::installedVersion(mod, part);
}

void readCatalogue(const std::string& text, const std::string& picture) {
    for (const RepoMod& m : ModCrate::parseCatalogue(text))
        if (!m.picture.empty() && m.picture.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
            __builtin_trap();
    const std::string checked = ModCrate::checkPicture(picture);
    if (!checked.empty() && (checked.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || checked.size() > picture.size()))
        __builtin_trap();
}

void checkNames(const Folders& f, const std::string& name) {
    titleFromFileName(name);
    isGameDataFile(name);
    const fs::path free = freeModFolder(name);
    std::error_code ec;
    if (free.parent_path() != f.mods || fs::exists(free, ec))
        __builtin_trap();
    if (asciiOnly(name)) {
        std::string kept;
        for (char c : name)
            if (c == '\n' || static_cast<unsigned char>(c) >= 0x20)
                kept.push_back(c);
        const Json back = Json::parse(jsonQuoted(name));
        if (back.kind != 3 || back.text != kept)
            __builtin_trap();
    }
}

void addArchive(const Folders& f, const std::string& bytes, bool zip) {
    const fs::path file = f.picked / (zip ? "Some_mod.zip" : "some-mod.kxd");
    put(file, bytes);
    const ModImport added = importMod(file.string());
    std::error_code ec;
    // Only the mods folder gets anything, and what it gets is game data.
    for (fs::directory_iterator it(fuzzkit::scratchFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != f.mods && it->path() != f.cfg && it->path() != f.ini && it->path() != f.picked)
            __builtin_trap();
    if (added.ok) {
        std::string what;
        if (added.folder.empty() || !holdsOnlyGameData(f.mods / added.folder, what))
            __builtin_trap();
    }
    if (!zip)
        oldDownloadThings(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folders folders;
    if (size == 0)
        return 0;
    folders.reset();
    KxdFile::forgetIndexes();
    const std::vector<std::string> f = fields(data + 1, size - 1, 3);
    switch (data[0] % 6) {
    case 0:
        readSwitchesFile(folders, f[0]);
        break;
    case 1:
        readManifest(folders, f[0], f[1]);
        break;
    case 2:
        readRecord(folders, f[0], f[1], f[2]);
        break;
    case 3:
        readCatalogue(f[0], f[1]);
        break;
    case 4:
        checkNames(folders, f[0]);
        break;
    default:
        addArchive(folders, f[0], data[0] & 8);
        break;
    }
    return 0;
}
