// Files the program reads back from disk that anything may have changed: the lighting model cache, the
// scenario progress file, the settings file with its extras, BC7 blocks, the lighting lists of type files,
// and the shader descriptions and HD art archives of switched-on mods. The first byte picks the reader; the
// rest, split at zero bytes, gives its files. Everything is written into a folder of the process's own.
//
// Seeds (corpus/fuzz_engine_files): a cached model as the cache writes it, a progress file as the scenario
// list saves it, settings files, blocks made by the BC7 encoder, a lamp type file, a shader description, and
// an HD archive written by the test kit's zip writer with the frame names it holds.

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightingModelCache.h"
#include "mods/Mods.h"
#include "render/Bc7Encoder.h"
#include "render/HdArt.h"
#include "render/Shaders.h"
#include "shell/StartupChecks.h"
#include "zoo/ScenarioDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace kx1;

namespace fs = std::filesystem;

using fuzzkit::fields;
using fuzzkit::put;

namespace {

struct Setup {
    fs::path mods = fuzzkit::scratchFolder() / "mods";
    fs::path cfg = fuzzkit::scratchFolder() / "mods.cfg";
    fs::path ini = fuzzkit::scratchFolder() / "zoo.ini";
    std::string typeText;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<DayNightLighting> lighting;
    Setup() {
        SDL_LogSetOutputFunction(fuzzkit::quiet, nullptr);
        setenv("KX1_MODS_CONFIG", cfg.c_str(), 1);
        setenv("KX1_CONFIG_PATH", ini.c_str(), 1);
        setenv("KX_LIGHTING_CACHE_DIR", "", 1);
        Mods::installLinks();
        resources = std::make_unique<ResourceManager>(nullptr);
        resources->setTextHook("scenery/other/lamp.ai", [this](ResourceManager*) { return typeText; });
        lighting = std::make_unique<DayNightLighting>();
    }
    // A fresh mods folder with the one mod "m" switched on, and no settings.
    void reset() const {
        std::error_code ec;
        fs::remove_all(mods, ec);
        fs::create_directories(mods / "m", ec);
        put(cfg, "folder=" + mods.string() + "\r\nloadMods=1\r\nenabled=m\r\n");
        put(ini, "");
        Mods::loadSwitches();
    }
};

void lightingModel(const std::string& bytes) {
    uint64_t key = 0;
    if (bytes.size() >= 16)
        std::memcpy(&key, bytes.data() + 8, sizeof key);
    LightingAssets::Model model;
    if (!LightingAssets::decodeModel(key, std::vector<uint8_t>(bytes.begin(), bytes.end()), model))
        return;
    // A model that was read is one the cache can write and read again.
    LightingAssets::Model again;
    if (!LightingAssets::decodeModel(key, LightingAssets::encodeModel(key, model), again))
        __builtin_trap();
}

void bc7Block(const std::string& bytes) {
    uint8_t block[16] = {};
    std::memcpy(block, bytes.data(), std::min<size_t>(bytes.size(), 16));
    uint8_t pixels[64];
    std::memset(pixels, 0xA5, sizeof pixels);
    if (!Bc7Encoder::decodeBlock(block, pixels)) {
        for (uint8_t p : pixels)
            if (p != 0xA5)
                __builtin_trap(); // a refused block leaves the pixels untouched
        return;
    }
    if (Bc7Encoder::blockError(pixels, block) != 0)
        __builtin_trap();
}

void scenarioProgress(const std::string& bytes) {
    ScenarioDatabase db;
    db.init();
    if (!db.loadState(fuzzkit::memoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
        return;
    // What was read is saved and read back the same.
    const std::string saved = (fuzzkit::scratchFolder() / "progress.cfg").string();
    if (!db.saveState(saved))
        return;
    ScenarioDatabase back;
    back.init();
    if (!back.loadState(saved))
        __builtin_trap();
    for (const ScenarioDatabase::Entry& e : db.entries())
        if (back.state(e.id) != e.state)
            __builtin_trap();
}

void settingsFile(const Setup& s, const std::string& bytes) {
    std::string problem;
    if (!readRunSettings(fuzzkit::memoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &problem))
        __builtin_trap(); // there are always settings to run with
    put(s.ini, bytes);
    loadExtras();
}

void lampType(Setup& s, const std::string& text) {
    s.typeText = text;
    s.lighting->sceneryCache.clear();
    PlacedObjects::Object object;
    object.entityClass = "scenery";
    DayNightLighting::SceneryLighting info;
    s.lighting->classifyScenery(info, s.resources.get(), "scenery/other/lamp.ai", object);
    if (!(info.footprintX >= 0.15f && info.footprintX <= 12 && info.footprintY >= 0.15f && info.footprintY <= 12))
        __builtin_trap();
}

void shaderMod(const Setup& s, const std::string& description, const std::string& stored) {
    put(s.mods / "m" / "shaders" / "look.json", description);
    put(s.mods / "m" / "shaders" / "look.frag", "void main() {}\n");
    put(s.ini, "[shaders]\n" + stored);
    Shaders::scan();
    for (const Shaders::Shader& shader : Shaders::all())
        if (shader.mod != "m")
            __builtin_trap();
}

void hdArchive(const Setup& s, const std::string& archive, const std::string& names) {
    const size_t cut = names.find('\n');
    const std::string frame = names.substr(0, cut);
    const std::string variant = cut == std::string::npos ? frame : names.substr(cut + 1);
    const std::string key = HdArt::archiveKey(frame + ".png");
    for (char c : key)
        if (c >= 'A' && c <= 'Z')
            __builtin_trap();
    if (!key.empty() && key.back() != '/')
        __builtin_trap();
    const std::string folder = key.empty() ? "animals/fuzz/" : key;
    if (folder.find("..") != std::string::npos || folder.find('\0') != std::string::npos || folder[0] == '/')
        return;
    put(s.mods / "m" / "hd" / (folder.substr(0, folder.size() - 1) + ".kxd"), archive);
    HdArt::rescan();
    HdArt::freeSurface(HdArt::loadSurface(frame));
    HdArt::freeSurface(HdArt::openVariant(frame, variant));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    setup.reset();
    KxdFile::forgetIndexes();
    const std::vector<std::string> f = fields(data + 1, size - 1, 2);
    switch (data[0] % 7) {
    case 0:
        lightingModel(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 1:
        bc7Block(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 2:
        scenarioProgress(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 3:
        settingsFile(setup, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 4:
        lampType(setup, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        break;
    case 5:
        shaderMod(setup, f[0], f[1]);
        break;
    default:
        hdArchive(setup, f[0], f[1]);
        break;
    }
    return 0;
}
