// mods.cfg: the mods folder, the switched-on mods and the Load-mods switch; switching mods with the mods they
// need, the snapshot the running game was loaded with, and the clean-up after a move of the mods folder.

#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "platform/FileReplace.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace kx1 {

namespace fs = std::filesystem;

namespace Mods {

namespace {

// Set by the calls that refuse or fail, and cleared as setEnabled and setLoadMods begin, so
// lastError() after a success of either gives an empty text.
std::string lastErrorText;
// Asked with a folder name before that mod goes off; a text that is not empty is the reason to
// refuse, and an empty one lets it go.
std::function<std::string(const std::string&)> veto;
// The file's contents as markApplied last read them; revertSwitches writes this copy back, so it
// must be taken before the switches are changed.
ModSwitches appliedSwitches;
bool appliedLoadMods = true;
// Folder names of the mods that were on at the last markApplied. Later switching leaves this list
// alone, so it can differ from what the file says.
std::vector<std::string> activeFolderList;
bool cleanedUp = false;

// Every read-change-write of the file holds this, so that two writers (the main thread and a move of the mods
// folder) never lose each other's change.
std::recursive_mutex& switchesLock() {
    // Recursive because the veto runs while the lock is held: a callback that calls back into a
    // switching function on the same thread enters again instead of deadlocking.
    static std::recursive_mutex lock;
    return lock;
}

constexpr const char* kSaveFailed = "The mod switches could not be saved.";
constexpr const char* kNameLineBreak =
    "A mod whose folder name holds a line break can't be switched on: rename its folder first.";
constexpr const char* kFolderLineBreak = "A mods folder whose path holds a line break can't be stored.";

// A line break would end a line of the file early and start a line of its own.
bool holdsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Matches a folder name or a manifest id, and the first hit in list order wins. The pointer leads
// into the caller's vector, so it lasts no longer than that vector.
const Mod* findMod(const std::vector<Mod>& mods, const std::string& text) {
    for (const Mod& m : mods)
        if (m.folder == text || m.id == text)
            return &m;
    return nullptr;
}

// Adds the mod and, further down, every mod it needs; false at the first that is missing.
bool switchOn(const std::string& text, const std::vector<Mod>& mods, std::set<std::string>& visited,
              std::set<std::string>& names) {
    const Mod* m = findMod(mods, text);
    if (!m) {
        lastErrorText = "Missing required mod: " + text;
        return false;
    }
    // Keyed by folder because a dependency may be written as an id or as a folder name. It also
    // ends circles: A needs B, B needs A, and the second visit to A returns true without going
    // deeper.
    if (!visited.insert(m->folder).second)
        return true;
    if (holdsLineBreak(m->folder)) {
        lastErrorText = kNameLineBreak;
        return false;
    }
    names.insert(m->folder);
    for (const std::string& needed : m->dependencies)
        if (!switchOn(needed, mods, visited, names))
            return false;
    return true;
}

// A path and what the file system says it is, for the clean-up's safety test.
bool holds(const fs::path& outer, const fs::path& inner) {
    // Compares whole path parts, not characters, so /a/mods does not hold /a/mods2. With /a/b/
    // against /a/b/c, the empty last part of the first path ends the loop and the answer is true.
    // Equal paths hold each other.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // a trailing separator
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

// The old folder may go only when it is no root and neither is nor holds the mods folder, by its own path
// and by where it leads.
bool safeToRemove(const fs::path& oldFolder, const fs::path& modsFolder) {
    std::error_code ec;
    const fs::path oldAbs = fs::absolute(oldFolder, ec).lexically_normal();
    const fs::path modsAbs = fs::absolute(modsFolder, ec).lexically_normal();
    if (ec || oldAbs == oldAbs.root_path() || holds(oldAbs, modsAbs))
        return false;
    // The written paths can look unrelated while a link joins them, so the test is made again with
    // links resolved. A path that can't be resolved counts as a refusal.
    const fs::path oldReal = fs::canonical(oldFolder, ec);
    if (ec)
        return false;
    const fs::path modsReal = fs::canonical(modsFolder, ec);
    if (ec)
        return false;
    return oldReal != oldReal.root_path() && !holds(oldReal, modsReal);
}

} // namespace

std::string configPath() {
    // The variable replaces the whole file path, not just its folder; set but empty, it counts as
    // not set.
    const char* env = std::getenv("KX1_MODS_CONFIG");
    if (env && *env)
        return env;
    return Paths::userFolder() + "mods.cfg";
}

ModSwitches readSwitches() {
    ModSwitches s;
    // A file without a loadMods line leaves the running flag in force, and hasLoadMods stays false
    // so that loadSwitches knows to write the line.
    s.loadMods = loadModsFlag;
    std::ifstream in(utf8Path(configPath()), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first equals sign, so a folder name may hold more of them: enabled=a=b
        // gives the key enabled and the value a=b.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (key == "folder") {
            s.folder = std::move(value);
        } else if (key == "loadMods") {
            s.loadMods = value != "0";
            s.hasLoadMods = true;
        } else if (key == "enabled" && !value.empty()) {
            s.enabled.insert(std::move(value));
        }
    }
    return s;
}

// The whole text is built and checked before the file is replaced, so a name with a line break
// returns false and leaves the stored switches as they were.
bool writeSwitches(const ModSwitches& s) {
    if (holdsLineBreak(s.folder))
        return false;
    std::string out;
    if (!s.folder.empty())
        out += "folder=" + s.folder + "\r\n";
    out += std::string("loadMods=") + (s.loadMods ? "1" : "0") + "\r\n";
    for (const std::string& name : s.enabled) {
        if (holdsLineBreak(name))
            return false;
        out += "enabled=" + name + "\r\n";
    }
    return platform::replaceFileContents(utf8Path(configPath()), out);
}

void loadSwitches() {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    ModSwitches s = readSwitches();
    // Rewritten when the loadMods line is absent, or when the switch is off but names are still
    // listed. For example, loadMods=0 with enabled=Cats is stored again without Cats.
    const bool rewrite = !s.hasLoadMods || (!s.loadMods && !s.enabled.empty());
    if (!s.loadMods)
        s.enabled.clear();
    loadModsFlag = s.loadMods;
    if (rewrite)
        writeSwitches(s);
}

bool setEnabled(const std::string& name, bool on) {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    lastErrorText.clear();
    ModSwitches s = readSwitches();
    if (on) {
        // Names left over from a time when mods were off are dropped, so that switching one mod on
        // doesn't bring the others back with it.
        if (!s.loadMods)
            s.enabled.clear();
        s.loadMods = true;
        s.hasLoadMods = true;
        const std::vector<Mod> mods = list();
        std::set<std::string> visited;
        // The names go into the local copy, so a missing dependency found halfway returns before
        // the write and the file keeps its old set.
        if (!switchOn(name, mods, visited, s.enabled))
            return false;
    } else {
        // The switched-on names are folder names: an id is taken to its mod's folder first.
        std::string target = name;
        if (!s.enabled.count(name)) {
            const std::vector<Mod> mods = list();
            const Mod* m = findMod(mods, name);
            if (!m) {
                lastErrorText = "No installed mod '" + name + "'.";
                return false;
            }
            target = m->folder;
        }
        // A mod that is already off needs no permission: nobody is asked, and the set is written
        // back unchanged.
        if (s.enabled.count(target)) {
            const std::string reason = offReason(target);
            if (!reason.empty()) {
                lastErrorText = reason;
                return false;
            }
            s.enabled.erase(target);
        }
    }
    if (!writeSwitches(s)) {
        lastErrorText = kSaveFailed;
        return false;
    }
    // The running flag follows the file, and so changes only once the save has succeeded.
    loadModsFlag = s.loadMods;
    return true;
}

// Takes a folder name and returns an empty text when the mod may go off. A dependent may name the
// mod by folder or by id, so both are compared; mods that are off don't count, nor does the mod
// itself. The veto is asked last.
std::string offReason(const std::string& name) {
    const std::vector<Mod> mods = list();
    std::string targetId = name;
    for (const Mod& m : mods)
        if (m.folder == name)
            targetId = m.id;
    for (const Mod& m : mods) {
        if (!m.enabled || m.folder == name)
            continue;
        for (const std::string& needed : m.dependencies)
            if (needed == name || needed == targetId)
                return "Required by " + m.name + ". Switch that mod off first.";
    }
    return veto ? veto(name) : std::string();
}

void setVeto(std::function<std::string(const std::string&)> v) {
    veto = std::move(v);
}

const std::string& lastError() {
    return lastErrorText;
}

bool setLoadMods(bool on) {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    lastErrorText.clear();
    ModSwitches s = readSwitches();
    // Read from the file, so that a refusal or a failed save puts the running flag back to what is
    // stored.
    const bool remembered = s.loadMods;
    // Asks about the mods recorded at markApplied, not those listed in the file, since a mod
    // switched off since then is still in that record. The first reason given stops the change.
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

// Stores the path and keeps the other switches as read; no mod is moved here.
bool setFolder(const std::string& folderText) {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    if (holdsLineBreak(folderText)) {
        lastErrorText = kFolderLineBreak;
        return false;
    }
    ModSwitches s = readSwitches();
    s.folder = folderText;
    if (!writeSwitches(s)) {
        lastErrorText = kSaveFailed;
        return false;
    }
    return true;
}

// Call it when the game has loaded its mods: activeFolders, revertSwitches and the veto questions
// in setLoadMods all work from what is recorded here.
void markApplied() {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    appliedSwitches = readSwitches();
    appliedLoadMods = loadModsFlag;
    activeFolderList.clear();
    if (loadModsFlag)
        for (const Mod& m : list())
            if (m.enabled)
                activeFolderList.push_back(m.folder);
}

std::vector<std::string> activeFolders() {
    return activeFolderList;
}

void revertSwitches() {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    writeSwitches(appliedSwitches);
    loadModsFlag = appliedLoadMods;
}

// Built from the file as it stands now, not from the markApplied copy. With folder D:/m and mods A
// and B on, the lines are mods:on, D:/m, A, B. The names come from a sorted set, so the order of
// switching doesn't alter the text.
std::string runningSignature() {
    const ModSwitches s = readSwitches();
    std::string signature = s.loadMods ? "mods:on\n" : "mods:off\n";
    signature += s.folder;
    for (const std::string& name : s.enabled)
        signature += "\n" + name;
    return signature;
}

void cleanUp() {
    // Runs once until resetState, since enabledFolders calls it each time.
    if (cleanedUp)
        return;
    cleanedUp = true;
    const fs::path listFile = fs::path(Paths::userFolder()) / "mods-cleanup.txt";
    std::ifstream in(listFile, std::ios::binary);
    if (!in)
        return;
    const fs::path modsFolder = utf8Path(folder());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Takes the last part by either kind of slash: D:/old/Cats gives Cats, which is then
        // looked for in the present mods folder.
        const size_t cut = line.find_last_of("/\\");
        const std::string last = cut == std::string::npos ? line : line.substr(cut + 1);
        // A path ending in a separator, "." or ".." names no mod folder of its own.
        if (last.empty() || last == "." || last == "..")
            continue;
        const fs::path oldFolder = utf8Path(line);
        const fs::path newFolder = modsFolder / utf8Path(last);
        std::error_code ec;
        // The old folder goes only if one of the same name exists in the new place and is a
        // different folder. Were both the same one, removing it would destroy the only copy; a
        // failed comparison also skips the line.
        if (!fs::exists(oldFolder, ec) || !fs::exists(newFolder, ec) || fs::equivalent(oldFolder, newFolder, ec) || ec)
            continue;
        if (!safeToRemove(oldFolder, modsFolder))
            continue;
        // A link is removed as a single entry; a real folder goes with everything in it.
        if (fs::is_symlink(fs::symlink_status(oldFolder, ec)))
            fs::remove(oldFolder, ec);
        else
            fs::remove_all(oldFolder, ec);
    }
    // Closed first because Windows can refuse to delete a file that is still open.
    in.close();
    std::error_code ec;
    fs::remove(listFile, ec);
}

void resetState() {
    std::lock_guard<std::recursive_mutex> hold(switchesLock());
    lastErrorText.clear();
    veto = nullptr;
    appliedSwitches = ModSwitches();
    appliedLoadMods = true;
    activeFolderList.clear();
    cleanedUp = false;
}

} // namespace Mods

} // namespace kx1
