// The installed mods: the scan of the mods folders, their manifests, and the stored values of their settings.

#include "mods/Mods.h"

#include "foundation/Json.h"
#include "foundation/ModLink.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "platform/FileReplace.h"

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

namespace fs = std::filesystem;

std::filesystem::path utf8Path(const std::string& text) {
    return fs::path(text);
}

std::string utf8Text(const std::filesystem::path& path) {
    return path.string();
}

namespace Mods {

namespace {

// A manifest larger than this is not a manifest; the mod keeps its defaults.
constexpr size_t kManifestCap = 4u << 20;

// Compared with Json's kind field, so these numbers must stay in step with the ones Json assigns.
constexpr int kString = 3, kNumber = 2, kArray = 4, kObject = 5;

const char kHdKey[] = "hdcompression";

// Stored values hang on the folder name, not on the manifest id, so a renamed folder starts again
// from its defaults.
std::string settingsSection(const std::string& folderName) {
    return "Mod:" + folderName;
}

// Changes only the letters A to Z and leaves other bytes alone, so multi-byte characters stay
// whole.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Converting a double beyond float's range is undefined, so it is limited first: 1e300 becomes
// FLT_MAX.
float toFloat(double v) {
    return static_cast<float>(std::clamp(v, double(-FLT_MAX), double(FLT_MAX)));
}

// A stored setting text as a number: its leading number (junk reads as 0). A value that is not finite counts
// as nothing stored.
bool storedNumber(const std::string& text, double& out) {
    if (text.empty())
        return false;
    // For example, 12abc gives 12 and abc gives 0, while inf, nan and 1e999 are refused and leave
    // the caller's value untouched.
    double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

std::string stringMember(const Json& object, const std::string& key, const std::string& fallback) {
    const Json& v = object[key];
    return v.kind == kString ? v.text : fallback;
}

// Takes plain ids and objects with an id: from ["a", {"id": "b"}, 5] it adds a and b and passes
// over the 5. It appends, so readMod can gather two lists into one.
void appendDependencies(const Json& list, std::vector<std::string>& out) {
    if (list.kind != kArray)
        return;
    for (const Json& item : list.items) {
        std::string id;
        if (item.kind == kString)
            id = item.text;
        else if (item.kind == kObject)
            id = stringMember(item, "id", "");
        if (!id.empty())
            out.push_back(id);
    }
}

// The picture must be a relative path inside the mod folder naming an existing regular file.
std::string checkedPicture(const fs::path& modPath, const std::string& text) {
    // Two dots anywhere are refused, which also rules out a name such as a..b.png.
    if (text.empty() || text.find("..") != std::string::npos)
        return {};
    // Joining a path that starts at the root would discard the mod folder in front of it; a drive
    // letter, tested below, does the same on Windows.
    if (text[0] == '/' || text[0] == '\\')
        return {};
    const bool drive = text.size() >= 2 && text[1] == ':' &&
                       ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    if (drive)
        return {};
    const fs::path joined = modPath / utf8Path(text);
    std::error_code ec;
    return fs::is_regular_file(joined, ec) ? utf8Text(joined) : std::string();
}

ModSetting hdSetting(const std::string& folderName) {
    ModSetting s;
    s.key = kHdKey;
    s.label = "Graphics card memory";
    s.about = "How this mod's pictures are kept on the graphics card. Full size: as they are, in four times the "
              "memory. Compressed (fast): a quarter of the memory, quick to load as you zoom in. Compressed (best "
              "quality): a quarter of the memory and closer to full size, but slower to load. The same for every HD "
              "art mod.";
    s.type = "choice";
    s.choices = {"Full size", "Compressed (fast)", "Compressed (best quality)"};
    s.min = 0;
    s.max = 2;
    // Must agree with the 1 that hdCompression returns when nothing is stored.
    s.defaultValue = 1;
    s.value = static_cast<float>(hdCompression(folderName));
    return s;
}

Mod readMod(const fs::path& path, const std::string& folderName, bool on) {
    Mod m;
    // The folder name stands in for id and name, so a mod without a readable manifest is still
    // listed and can be switched by its folder.
    m.folder = m.id = m.name = folderName;
    m.path = utf8Text(path);
    std::string text;
    if (platform::readRegularFile(path / "mod.json", kManifestCap, &text) == platform::ReadStatus::Ok) {
        const Json root = Json::parse(text);
        m.name = stringMember(root, "name", m.name);
        m.id = stringMember(root, "id", m.id);
        appendDependencies(root["dependencies"], m.dependencies);
        appendDependencies(root["requires"], m.dependencies);
        m.author = stringMember(root, "author", "");
        m.version = stringMember(root, "version", "");
        m.about = stringMember(root, "about", "");
        m.preview = stringMember(root, "preview", "");
        m.palette = stringMember(root, "palette", "");
        m.originalPalette = stringMember(root, "originalPalette", "");
        m.picture = checkedPicture(path, stringMember(root, "picture", ""));
        // An entry that is not a text becomes an empty one instead of being dropped, so the later
        // entries keep their positions.
        const Json& replaces = root["replaces"];
        if (replaces.kind == kArray)
            for (const Json& item : replaces.items)
                m.replaces.push_back(item.kind == kString ? item.text : std::string());
        m.settings = settings(folderName, root["settings"]);
    }
    m.enabled = on;
    std::error_code ec;
    const bool hasHd =
        std::any_of(m.settings.begin(), m.settings.end(), [](const ModSetting& s) { return s.key == kHdKey; });
    // The setting is offered only while the mod is on and has an hd folder, and not when the
    // manifest already declares the same key, which would list it twice.
    if (m.enabled && !hasHd && fs::is_directory(path / "hd", ec))
        m.settings.push_back(hdSetting(folderName));
    return m;
}

} // namespace

std::string folder() {
    ModSwitches s = readSwitches();
    if (!s.folder.empty())
        return s.folder;
    return Paths::userFolder() + "mods";
}

std::vector<Mod> list() {
    const ModSwitches s = readSwitches();
    // The chosen folder is scanned before the one beside the engine, so its copy wins when both
    // hold a mod of the same name.
    std::vector<fs::path> scan = {utf8Path(folder())};
    const fs::path beside = fs::path(Paths::engineFolder()) / "mods";
    std::error_code same;
    // When the two can't be compared, for instance because one doesn't exist, the second is added
    // anyway; the loop passes over whatever is no folder.
    if (!fs::equivalent(scan[0], beside, same) || same)
        scan.push_back(beside);

    std::set<std::string> seen;
    std::vector<Mod> out;
    for (const fs::path& dir : scan) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            continue;
        // A walk that fails part of the way keeps the mods seen until then.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = utf8Text(it->path().filename());
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code dirEc;
            if (!fs::is_directory(it->path(), dirEc))
                continue;
            // Upper and lower case count as the same here, so Cats and cats are one mod and the
            // first one met is kept. The enabled test below needs the exact spelling.
            if (!seen.insert(asciiLower(name)).second)
                continue;
            out.push_back(readMod(it->path(), name, s.loadMods && s.enabled.count(name) > 0));
        }
    }
    // Stable, so mods that share a name stay in the order they were scanned. findMod takes the
    // first match in this order.
    std::stable_sort(out.begin(), out.end(), [](const Mod& a, const Mod& b) { return a.name < b.name; });
    return out;
}

// Turns the manifest's declarations into settings holding the stored value where there is one,
// else the default. An entry without a name is left out, since the name is the key under which its
// value is stored.
std::vector<ModSetting> settings(const std::string& folderName, const Json& declared) {
    std::vector<ModSetting> out;
    if (declared.kind != kArray)
        return out;
    for (const Json& entry : declared.items) {
        ModSetting s;
        s.key = stringMember(entry, "name", "");
        if (s.key.empty())
            continue;
        s.label = stringMember(entry, "label", s.key);
        s.about = stringMember(entry, "about", "");
        const std::string type = stringMember(entry, "type", "slider");
        // An unknown type is treated as a slider, whose range is 0 to 1 unless the manifest gives
        // numbers.
        s.type = type == "toggle" || type == "choice" ? type : "slider";
        const Json& value = entry["value"];
        double min = 0, max = 1, def = 0;
        if (s.type == "slider") {
            min = entry["min"].kind == kNumber ? entry["min"].number : 0.0;
            max = entry["max"].kind == kNumber ? entry["max"].number : 1.0;
            def = value.kind == kNumber ? value.number : min;
        } else if (s.type == "toggle") {
            def = value.kind == kNumber ? (value.number != 0 ? 1 : 0) : (value.truthy() ? 1 : 0);
        } else {
            const Json& choices = entry["choices"];
            if (choices.kind == kArray)
                for (const Json& c : choices.items)
                    s.choices.push_back(c.kind == kString ? c.text : std::string());
            if (s.choices.empty()) {
                SDL_Log("[Mods] %s: the choice setting \"%s\" names no choices; left out", folderName.c_str(),
                        s.key.c_str());
                continue;
            }
            // A choice is kept as its position: three choices give the range 0 to 2. A default
            // given as text is looked up among them; a text that matches none leaves position 0.
            max = double(s.choices.size() - 1);
            if (value.kind == kString) {
                for (size_t i = 0; i < s.choices.size(); ++i)
                    if (s.choices[i] == value.text)
                        def = double(i);
            } else if (value.kind == kNumber) {
                def = value.number;
            }
        }
        // A manifest may give min above max, and clamp is undefined with its bounds reversed, so
        // they are ordered here. The setting itself keeps min and max as declared.
        const double low = std::min(min, max), high = std::max(min, max);
        def = std::clamp(def, low, high);
        double v = def;
        double stored = 0;
        // The stored value may come from an older manifest or an edited file, so it is limited to
        // the present range: a stored 7 in a range of 0 to 2 becomes 2.
        if (storedNumber(readSetting(settingsSection(folderName), s.key, ""), stored))
            v = std::clamp(stored, low, high);
        // Toggles and choices need whole numbers, so a stored 1.6 becomes 2. Their bounds are
        // whole, so rounding can't leave the range.
        if (s.type != "slider")
            v = std::round(v);
        s.min = toFloat(min);
        s.max = toFloat(max);
        s.defaultValue = toFloat(def);
        s.value = toFloat(v);
        out.push_back(std::move(s));
    }
    return out;
}

// Gives 0, 1 or 2, the positions of the choices in hdSetting: nothing stored gives 1, a stored 5
// gives 2.
int hdCompression(const std::string& folderName) {
    double v = 0;
    if (!storedNumber(readSetting(settingsSection(folderName), kHdKey, ""), v))
        return 1;
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 2.0)));
}

// Writes up to six significant digits, so 0.123456789 is stored as 0.123457. The range isn't
// checked here; settings() limits the value when it reads it back.
void setSetting(const std::string& folderName, const std::string& key, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", double(value));
    writeSetting(settingsSection(folderName), key, text);
}

// Returns full paths, in list order, where activeFolders returns folder names. The clean-up comes
// first so that old folders are dealt with before the scan, and it runs even when mods are off.
std::vector<std::string> enabledFolders() {
    cleanUp();
    std::vector<std::string> out;
    if (!loadModsFlag)
        return out;
    for (const Mod& m : list())
        if (m.enabled)
            out.push_back(m.path);
    return out;
}

// Fills the hooks through which other code reaches the mods without including Mods.h. Each hook
// does its work when called, so it sees the switches as they are then; this must run before a hook
// is used.
void installLinks() {
    ModLink::Hooks& h = ModLink::hooks();
    h.loadSwitches = [] { loadSwitches(); };
    h.setLoadMods = [](bool on) { return setLoadMods(on); };
    h.enabledFolders = [] { return enabledFolders(); };
    h.list = [] {
        std::vector<ModLink::ModEntry> entries;
        for (const Mod& m : list()) {
            // The settings start empty and are filled below with just key and present value;
            // labels, ranges and choices stay behind.
            ModLink::ModEntry e{m.folder, m.path, m.enabled, {}};
            for (const ModSetting& s : m.settings)
                e.settings.emplace_back(s.key, s.value);
            entries.push_back(std::move(e));
        }
        return entries;
    };
    h.hdCompression = [](const std::string& folderName) { return hdCompression(folderName); };
    h.folder = [] { return folder(); };
}

} // namespace Mods

} // namespace kx1
