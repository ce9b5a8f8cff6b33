/*
 * Takes a folder, a mod.json, a .zip or a .kxd the user picked and adds it to the mods folder as a
 * new mod, or returns a sentence saying why not. importMod sorts the pick by kind: a folder with a
 * manifest goes to copyModFolder, loose archives go to wrapOldDownloads, which writes a manifest
 * for them, and a zip is unpacked into a scratch folder and then handed to one of these two. File
 * and entry names are tested against the list of game data extensions before the final folder is
 * made. The scratch folders have fixed names, so imports must run one at a time.
 */
#include "mods/ModImport.h"

#include "foundation/KxdFile.h"
#include "mods/Mods.h"
#include "mods/UnpackZip.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// 4 << 20 is 4194304 bytes. A manifest that can't be read within it only costs the mod its display
// name in the message.
constexpr size_t kManifestCap = 4u << 20;
const char kNotAdded[] = "Not added: ";
const char kSwitchedOff[] = " is in your mods, switched off: switch it on when you want to use it.";

// Only A to Z change, whatever the locale, so the bytes of UTF-8 names stay intact and the length
// stays the same; oldDownloadThings relies on that.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The two empty strings stand where added() puts the folder's name and the mod's name.
ModImport refused(const std::string& why) {
    return {false, "", "", kNotAdded + why};
}

ModImport notGameData(const std::string& what) {
    return refused("a mod can hold only game data, and it has " + what + ".");
}

// The folder's name and the mod's name can differ, for example when the folder had to become "Pack
// (2)".
ModImport added(const fs::path& target, const std::string& name) {
    return {true, utf8Text(target.filename()), name, name + kSwitchedOff};
}

// The extension of the last component from its last dot, lower-cased; a dot in first place does not count.
std::string lowerExtension(const std::string& name) {
    // Both kinds of slash separate, so "Sub/Pack.KXD" gives ".kxd". Only the last dot counts:
    // "a.b.png" gives ".png".
    const size_t cut = name.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    // "." and ".." name folders: they have no extension.
    const size_t dot = last.rfind('.');
    // "." is caught by the dot in first place, but in ".." the last dot is at position 1, so it
    // needs its own test.
    if (dot == std::string::npos || dot == 0 || last == "..")
        return {};
    return asciiLower(last.substr(dot));
}

// A folder path without a trailing separator, so that its last component is its name.
fs::path plainFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec).lexically_normal();
    // "mods/Foo/" ends in an empty component, and its parent is "mods/Foo". The root has no name
    // to uncover and stays as it is.
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path())
        p = p.parent_path();
    return p;
}

// The archive's entry names as they are on disk now: the index the resource code keeps per path could be
// that of an earlier archive at the same place.
std::vector<std::string> archiveEntries(const fs::path& archive) {
    std::vector<std::string> names;
    // The zip lister is tried only when the first reader fails. If both fail, names collected on
    // the way are thrown away.
    if (!KxdFile(archive.string()).readCentralDirectory(names) && !listZipEntries(archive, names))
        names.clear();
    return names;
}

// The first entry that is not game data (judged without its first folder), or empty.
std::string firstForeignEntry(const fs::path& archive) {
    for (const std::string& entry : archiveEntries(archive)) {
        // "Scripts/run.exe" is judged as "run.exe" but returned whole, so that the message shows
        // where it lies.
        const size_t slash = entry.find('/');
        if (!isGameDataFile(slash == std::string::npos ? entry : entry.substr(slash + 1)))
            return entry;
    }
    return {};
}

// The folder is, or lies inside, `outer`, by the paths the file system resolves.
bool inside(const fs::path& folder, const fs::path& outer) {
    std::error_code ec;
    // Links are resolved, and the last parts of the path need not exist yet. A path that can't be
    // resolved counts as not inside.
    const fs::path a = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    // Compared component by component, so "/mods2" is not inside "/mods". Equal paths count as
    // inside.
    auto i = a.begin();
    for (auto o = b.begin(); o != b.end(); ++o, ++i) {
        // A trailing separator on `outer` shows up as an empty last component, which has no
        // partner in the other path.
        if (o->empty() && std::next(o) == b.end())
            break;
        if (i == a.end() || *i != *o)
            return false;
    }
    return true;
}

// Used for clean-up, where a failure is ignored so that the result already found is still what the
// user sees.
void removeAll(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

bool holdsManifest(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "mod.json", ec);
}

ModImport importZip(const fs::path& zip) {
    const fs::path mods = utf8Path(Mods::folder());
    // The scratch folder can't clash with a mod's folder: freeModFolder never gives out a name
    // that starts with a dot.
    const fs::path unpacked = mods / ".import";
    // Leftovers of an import that was cut short would otherwise be mixed with this zip's files.
    removeAll(unpacked);
    std::error_code ec;
    fs::create_directories(unpacked, ec);

    std::string refusedEntry;
    if (!unpackZip(zip, unpacked, &refusedEntry)) {
        removeAll(unpacked);
        // unpackZip fails in two ways: with an entry's name when it refused that entry, and with
        // an empty name when the zip itself couldn't be used.
        return refusedEntry.empty() ? refused("the zip couldn't be opened.") : notGameData(refusedEntry);
    }
    std::string what;
    // The unpacked tree is tested as a whole, which also looks at the entries of the .kxd archives
    // in it.
    if (!holdsOnlyGameData(unpacked, what)) {
        removeAll(unpacked);
        return notGameData(what);
    }

    // The manifest is looked for at the top of the zip and then in its direct subfolders, not
    // deeper. An empty path afterwards means none was found.
    fs::path manifestFolder;
    if (holdsManifest(unpacked)) {
        manifestFolder = unpacked;
    } else {
        for (fs::directory_iterator it(unpacked, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code dirEc;
            if (it->is_directory(dirEc) && holdsManifest(it->path()))
                manifestFolder = it->path();
        }
    }

    const std::string stem = utf8Text(zip.stem());
    ModImport result;
    if (manifestFolder == unpacked) {
        // The mod's folder and default name come from the zip's name.
        const fs::path named = mods / ".import-named";
        removeAll(named);
        fs::create_directories(named, ec);
        // "Cool Mod.zip" becomes ".import-named/Cool Mod". copyModFolder names the mod after its
        // source folder, and ".import" would end up as "Imported mod".
        const fs::path moved = named / utf8Path(stem);
        fs::rename(unpacked, moved, ec);
        result = copyModFolder(moved);
        removeAll(named);
    } else if (!manifestFolder.empty()) {
        result = copyModFolder(manifestFolder);
    } else {
        // Without a manifest, .kxd files are gathered at any depth. Their entries have already
        // been judged by holdsOnlyGameData.
        std::vector<fs::path> archives;
        for (fs::recursive_directory_iterator it(unpacked, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (it->is_regular_file(fileEc) && lowerExtension(utf8Text(it->path().filename())) == ".kxd")
                archives.push_back(it->path());
        }
        result = archives.empty() ? refused("the zip has no mod.json and no .kxd.")
                                  : wrapOldDownloads(archives, titleFromFileName(stem), utf8Text(zip.filename()));
    }
    // Only now, since both ways copy out of this folder.
    removeAll(unpacked);
    return result;
}

} // namespace

ModImport importMod(const std::string& text) {
    const fs::path path = utf8Path(text);
    std::error_code ec;
    // Follows links, and the one result serves all the tests of the picked path's kind below.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return refused("there's nothing at " + text + ".");
    fs::create_directories(utf8Path(Mods::folder()), ec);

    const std::string extension = lowerExtension(utf8Text(path.filename()));
    const bool isFolder = fs::is_directory(status);
    if (isFolder || asciiLower(utf8Text(path.filename())) == "mod.json") {
        // A bare "mod.json" has no parent path, so it is made absolute before its folder is taken.
        const fs::path modFolder = plainFolder(isFolder ? path : fs::absolute(path, ec).parent_path());
        // A picked manifest is the folder's, whatever the case of its name.
        if (!isFolder || holdsManifest(modFolder))
            return copyModFolder(modFolder);
        // Only archives directly in the folder count here, unlike in a zip, where subfolders are
        // searched as well.
        std::vector<fs::path> archives;
        for (fs::directory_iterator it(modFolder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (lowerExtension(utf8Text(it->path().filename())) == ".kxd" && it->is_regular_file(fileEc))
                archives.push_back(it->path());
        }
        if (archives.empty())
            return refused("that folder has no mod.json and no .kxd.");
        // The archives get the same entry test as any other.
        for (const fs::path& archive : archives)
            if (std::string entry = firstForeignEntry(archive); !entry.empty())
                return notGameData(utf8Text(archive.filename()) + ": " + entry);
        const std::string folderName = utf8Text(modFolder.filename());
        return wrapOldDownloads(archives, titleFromFileName(folderName), folderName);
    }
    // Only a regular file is read as an archive: a pipe or a device would never end.
    if (!fs::is_regular_file(status))
        return refused("pick a .kxd, a .zip, or a mod's mod.json.");
    // A folder named like "x.kxd" doesn't get here, as folders were dealt with above.
    if (extension == ".kxd") {
        if (std::string entry = firstForeignEntry(path); !entry.empty())
            return notGameData(entry);
        return wrapOldDownloads({path}, titleFromFileName(utf8Text(path.stem())), utf8Text(path.filename()));
    }
    if (extension == ".zip")
        return importZip(path);
    return refused("pick a .kxd, a .zip, or a mod's mod.json.");
}

// Compared as sets, so the order of the mods doesn't matter, and switching a mod on and off again
// leaves no change.
bool modsChangedSinceStart() {
    std::set<std::string> on;
    for (const Mod& m : Mods::list())
        if (m.enabled)
            on.insert(m.folder);
    const std::vector<std::string> active = Mods::activeFolders();
    return on != std::set<std::string>(active.begin(), active.end());
}

bool isGameDataFile(const std::string& name) {
    static const std::set<std::string> extensions = {
        ".kxd", ".ai",  ".ani",    ".pal", ".tga", ".bmp", ".png",  ".webp", ".jpg", ".jpeg", ".wav",
        ".ogg", ".mp3", ".json",   ".ini", ".txt", ".md",  ".frag", ".lyt",  ".uca", ".ucs",  ".ucb",
        ".scn", ".zoo", ".kx1map", ".lng", ".cfg", ".tgs", ".rtf",  ".htm",  ".html"};
    // The list must stay in lower case with its dots, because lowerExtension returns ".png" for
    // "A.PNG". Names without an extension pass, and so do names whose only dot comes first.
    const std::string extension = lowerExtension(name);
    return extension.empty() || extensions.count(extension) > 0;
}

bool holdsOnlyGameData(const fs::path& folder, std::string& what) {
    std::error_code ec;
    // A walk that fails part of the way judges what it saw.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindEc;
        // Looks at the link itself rather than its target, so a link is refused whatever it points
        // to.
        const fs::file_status status = it->symlink_status(kindEc);
        const std::string name = utf8Text(it->path().filename());
        if (fs::is_symlink(status)) {
            what = name;
            return false;
        }
        // Folders aren't judged by their own names; the walk goes on to the files in them.
        if (!fs::is_regular_file(status))
            continue;
        if (!isGameDataFile(name)) {
            what = name;
            return false;
        }
        if (lowerExtension(name) == ".kxd")
            if (std::string entry = firstForeignEntry(it->path()); !entry.empty()) {
                // Names both the archive and the entry, for example "pack.kxd: Scripts/run.exe".
                what = name + ": " + entry;
                return false;
            }
    }
    return true;
}

// Copies the folder's contents into a new folder named after the source. The manifest is copied
// unchanged and is read here only to find the name for the message.
ModImport copyModFolder(const fs::path& given) {
    const fs::path folder = plainFolder(given);
    // A copy into a folder inside the source would copy itself without end.
    if (inside(utf8Path(Mods::folder()), folder))
        return refused("that folder holds your mods folder, so it can't be copied into it.");
    std::string what;
    if (!holdsOnlyGameData(folder, what))
        return notGameData(what);

    std::string text;
    if (platform::readRegularFile(folder / "mod.json", kManifestCap, &text) != platform::ReadStatus::Ok)
        text.clear();
    std::string name = utf8Text(folder.filename());
    // A plain text search rather than a JSON parse. In {"name": "Red Fox"} the key is at 1, the
    // colon at 7 and the quotes at 9 and 17, which gives the 7 characters between them.
    const size_t key = text.size() >= 6 ? text.find("\"name\"") : std::string::npos;
    if (key != std::string::npos) {
        const size_t colon = text.find(':', key);
        // A search that finds nothing hands its npos on to the next one, so a single test of
        // `close` covers all three.
        const size_t open = colon == std::string::npos ? colon : text.find('"', colon + 1);
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        // An empty name in the manifest leaves the folder's name in use.
        if (close != std::string::npos && close > open + 1)
            name = text.substr(open + 1, close - open - 1);
    }

    const fs::path target = freeModFolder(utf8Text(folder.filename()));
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!ec)
        fs::copy(folder, target, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
    // Reached with an error from making the folder or from the copy; the second step is skipped
    // when the first has failed.
    if (ec) {
        // The new folder held nothing before: a half copy would be listed as a mod.
        removeAll(target);
        return refused("it couldn't be copied (" + ec.message() + ").");
    }
    return added(target, name);
}

// Returns a path that is free at the moment but doesn't create it; the callers do that.
fs::path freeModFolder(const std::string& wished) {
    std::string name = wished;
    for (char& c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Control characters and those Windows doesn't allow in file names are replaced on all
        // systems: "a:b?" becomes "a_b_".
        if (b < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            c = '_';
    }
    // Windows drops dots and spaces at the end of a name, so the folder would get a different name
    // from the one asked for.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty() || name[0] == '.')
        name = "Imported mod";
    const fs::path first = utf8Path(Mods::folder()) / utf8Path(name);
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        // The link itself is looked at, so a link whose target is gone still takes up its name.
        const fs::file_status s = fs::symlink_status(p, ec);
        return !ec && fs::exists(s);
    };
    fs::path candidate = first;
    // Counting starts at 2: "Pack", then "Pack (2)", then "Pack (3)".
    for (int n = 2; taken(candidate); ++n)
        candidate = utf8Path(utf8Text(first) + " (" + std::to_string(n) + ")");
    return candidate;
}

// Makes a mod out of bare archives: a new folder, a copy of each archive, and a manifest listing
// what they hold. A failure at any step removes the new folder again. The callers have already
// tested the entries.
ModImport wrapOldDownloads(const std::vector<fs::path>& archives, const std::string& title, const std::string& picked) {
    const fs::path target = freeModFolder(title);
    std::error_code ec;
    fs::create_directories(target, ec);
    std::vector<std::string> things;
    for (const fs::path& archive : archives) {
        // `ec` may still hold the error from making the folder; the copy is then skipped and the
        // test below reports it.
        if (!ec)
            fs::copy_file(archive, target / archive.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            removeAll(target);
            return refused("it couldn't be copied (" + ec.message() + ").");
        }
        for (std::string& thing : oldDownloadThings(archive))
            things.push_back(std::move(thing));
    }
    std::sort(things.begin(), things.end());
    // unique only removes neighbours that are equal, so the sort must come first. Two archives can
    // bring the same thing.
    things.erase(std::unique(things.begin(), things.end()), things.end());

    std::string about = "An old Kestrelia download (" + picked + "), added here.";
    // One thing is named in the text; for several only the number is given, and the names go into
    // the manifest's "replaces" list.
    if (things.size() == 1)
        about += " It adds " + things[0] + ".";
    else if (things.size() > 1)
        about += " It adds " + std::to_string(things.size()) + " things (below).";
    if (!writeImportedManifest(target, title, about, things)) {
        removeAll(target);
        return refused("it couldn't be copied (the mod's mod.json couldn't be written).");
    }
    return added(target, title);
}

// Lists the .ai entries in lower case. Only an archive without any is described by its folders,
// two levels deep.
std::vector<std::string> oldDownloadThings(const fs::path& archive) {
    std::vector<std::string> list;
    std::set<std::string> folders;
    for (const std::string& entry : archiveEntries(archive)) {
        const std::string lower = asciiLower(entry);
        if (lowerExtension(lower) == ".ai")
            list.push_back(lower);
        const size_t first = entry.find('/');
        const size_t second = first == std::string::npos ? first : entry.find('/', first + 1);
        // For "Pack/Agents/Hero/idle.ani" the slashes are at 4 and 11, which gives "pack/agents".
        // Positions found in `entry` fit `lower` because both have the same length. Entries with
        // fewer than two slashes add no folder.
        if (second != std::string::npos)
            folders.insert(lower.substr(0, second));
    }
    if (list.empty())
        list.assign(folders.begin(), folders.end());
    std::sort(list.begin(), list.end());
    return list;
}

bool writeImportedManifest(const fs::path& folder, const std::string& name, const std::string& about,
                           const std::vector<std::string>& things) {
    std::string text = "{\n  \"name\": " + jsonQuoted(name) + ",\n  \"author\": \"\",\n  \"version\": \"\",\n";
    text += "  \"about\": " + jsonQuoted(about) + ",\n  \"imported\": true,\n  \"replaces\": [";
    // The separator goes before each item but the first, so an empty list gives a valid "[]".
    for (size_t i = 0; i < things.size(); ++i)
        text += (i ? ", " : "") + jsonQuoted(things[i]);
    text += "]\n}\n";
    return platform::replaceFileContents(folder / "mod.json", text);
}

// Turns "red_fox-v2" into "Red Fox V2". Only a letter from a to z at the start of a word changes;
// capitals further in stay as they are.
std::string titleFromFileName(const std::string& text) {
    std::string title = text;
    for (char& c : title)
        if (c == '_' || c == '-')
            c = ' ';
    for (size_t i = 0; i < title.size(); ++i)
        if ((i == 0 || title[i - 1] == ' ') && title[i] >= 'a' && title[i] <= 'z')
            title[i] = static_cast<char>(title[i] - 'a' + 'A');
    return title;
}

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

} // namespace kx1
