#include "mods/Mods.h"

#include "foundation/ModLink.h"
#include "foundation/Paths.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kx1 {

namespace fs = std::filesystem;

namespace Mods {

namespace {
std::string lastErrorText;
std::function<std::string(const std::string&)> veto;
std::vector<std::string> activeFolderList;
bool cleanedUp = false;

constexpr const char* kSaveFailed = "The mod switches could not be saved.";
} // namespace

std::string configPath() {
    const char* env = std::getenv("KX1_MODS_CONFIG");
    if (env && *env)
        return env;
    return Paths::userFolder() + "mods.cfg";
}

ModSwitches readSwitches() {
    ModSwitches s;
    s.loadMods = loadModsFlag;
    std::ifstream in(configPath(), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (key == "folder") {
            s.folder = value;
        } else if (key == "loadMods") {
            s.loadMods = value != "0";
            s.hasLoadMods = true;
        } else if (key == "enabled" && !value.empty()) {
            s.enabled.insert(value);
        }
    }
    return s;
}

bool writeSwitches(const ModSwitches& s) {
    std::ostringstream out;
    if (!s.folder.empty())
        out << "folder=" << s.folder << "\r\n";
    out << "loadMods=" << (s.loadMods ? 1 : 0) << "\r\n";
    for (const std::string& name : s.enabled)
        out << "enabled=" << name << "\r\n";
    return platform::replaceFileContents(configPath(), out.str());
}

void loadSwitches() {
    ModSwitches s = readSwitches();
    bool rewrite = !s.hasLoadMods || (!s.loadMods && !s.enabled.empty());
    if (!s.loadMods)
        s.enabled.clear();
    loadModsFlag = s.loadMods;
    if (rewrite)
        writeSwitches(s);
}

void setVeto(std::function<std::string(const std::string&)> v) {
    veto = std::move(v);
}

const std::string& lastError() {
    return lastErrorText;
}

bool setLoadMods(bool on) {
    lastErrorText.clear();
    ModSwitches s = readSwitches();
    bool remembered = s.loadMods;
    if (!on && veto && !activeFolderList.empty()) {
        for (const std::string& folderName : activeFolderList) {
            lastErrorText = veto(folderName);
            if (!lastErrorText.empty()) {
                loadModsFlag = remembered;
                return false;
            }
        }
    }
    s.loadMods = on;
    s.hasLoadMods = true;
    if (!on)
        s.enabled.clear();
    if (!writeSwitches(s)) {
        loadModsFlag = remembered;
        lastErrorText = kSaveFailed;
        return false;
    }
    loadModsFlag = on;
    return true;
}

std::string folder() {
    ModSwitches s = readSwitches();
    if (!s.folder.empty())
        return s.folder;
    return Paths::userFolder() + "mods";
}

std::vector<Mod> list() {
    ModSwitches s = readSwitches();
    std::vector<fs::path> scan = {fs::path(folder())};
    fs::path beside = fs::path(Paths::engineFolder()) / "mods";
    std::error_code ec;
    if (!fs::equivalent(scan[0], beside, ec) || ec)
        scan.push_back(beside);

    std::set<std::string> seen;
    std::vector<Mod> out;
    for (const fs::path& dir : scan) {
        if (!fs::is_directory(dir, ec))
            continue;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            std::string folded = name;
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            std::error_code dirEc;
            if (!fs::is_directory(it->path(), dirEc) || name.empty() || name[0] == '.' || seen.count(folded))
                continue;
            seen.insert(folded);
            Mod m;
            m.folder = m.id = m.name = name;
            m.path = it->path().string();
            m.enabled = s.loadMods && s.enabled.count(m.folder) > 0;
            out.push_back(std::move(m));
        }
    }
    std::sort(out.begin(), out.end(), [](const Mod& a, const Mod& b) { return a.name < b.name; });
    return out;
}

void cleanUp() {
    if (cleanedUp)
        return;
    cleanedUp = true;
    fs::path listFile = fs::path(Paths::userFolder()) / "mods-cleanup.txt";
    std::ifstream in(listFile, std::ios::binary);
    if (!in)
        return;
    fs::path modsFolder = folder();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        fs::path oldFolder = line;
        size_t cut = line.find_last_of("/\\");
        std::string last = cut == std::string::npos ? line : line.substr(cut + 1);
        if (last.empty())
            continue;
        fs::path newFolder = modsFolder / last;
        std::error_code ec;
        if (!fs::exists(oldFolder, ec) || !fs::exists(newFolder, ec) || fs::equivalent(oldFolder, newFolder, ec) || ec)
            continue;
        if (fs::is_symlink(fs::symlink_status(oldFolder, ec)))
            fs::remove(oldFolder, ec);
        else
            fs::remove_all(oldFolder, ec);
    }
    in.close();
    std::error_code ec;
    fs::remove(listFile, ec);
}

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

void installLinks() {
    ModLink::Hooks& h = ModLink::hooks();
    h.loadSwitches = [] { loadSwitches(); };
    h.setLoadMods = [](bool on) { return setLoadMods(on); };
    h.enabledFolders = [] { return enabledFolders(); };
    h.list = [] {
        std::vector<ModLink::ModEntry> entries;
        for (const Mod& m : list())
            entries.push_back({m.folder, m.path, m.enabled});
        return entries;
    };
}

void markApplied() {
    ModSwitches s = readSwitches();
    activeFolderList.clear();
    if (s.loadMods)
        activeFolderList.assign(s.enabled.begin(), s.enabled.end());
}

std::vector<std::string> activeFolders() {
    return activeFolderList;
}

std::string runningSignature() {
    ModSwitches s = readSwitches();
    std::string signature = s.loadMods ? "1" : "0";
    for (const std::string& name : s.enabled)
        signature += "\n" + name;
    return signature;
}

} // namespace Mods

} // namespace kx1
