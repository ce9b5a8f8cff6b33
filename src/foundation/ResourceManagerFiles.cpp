// Handing out a resource's bytes, its text or its parsed INI form, and text hooks.

#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>

namespace kx1 {

namespace {

// locate answers a single string for both kinds of source, and this tells whether to open it as an
// archive or read it as a file.
bool isArchiveLocation(const std::string& location) {
    std::string ext = upperExtension(location);
    return ext == "KXD" || ext == "ZIP";
}

} // namespace

// The entry must be the exact map key, extension included. With a.zip and b.zip at rank 0 and
// c.zip at rank 1, a.zip is taken first, b.zip replaces it on the equal rank and c.zip is passed
// over. An archive without a rank counts as last.
std::string ResourceManager::bestProvider(const std::string& entry,
                                          const std::function<bool(const std::string&)>& skip) const {
    auto it = providers.find(entry);
    if (it == providers.end())
        return {};
    std::string best;
    int bestRank = INT_MAX;
    for (const std::string& archive : it->second) {
        if (skip(archive))
            continue;
        auto rank = archiveRank.find(archive);
        int r = rank == archiveRank.end() ? INT_MAX : rank->second;
        // Among archives of one folder the later one wins, as in the map.
        if (best.empty() || r <= bestRank) {
            best = archive;
            bestRank = r;
        }
    }
    return best;
}

// Opens candidates to test them, which is slow, so it is meant for use after a read has failed.
// The failed archive is ruled out by name before anything is opened.
std::string ResourceManager::fallbackArchive(const std::string& entry, const std::string& failed) const {
    return bestProvider(entry,
                        [&](const std::string& archive) { return archive == failed || KxdFile(archive).unreadable(); });
}

// With `loose` the read goes through getFile, otherwise through readEntry. A null from an archive
// that can be opened is final: only an unreadable archive starts the search for a replacement.
char* ResourceManager::archiveBytes(const std::string& archive, const std::string& entry, int* size, bool loose) {
    auto read = [&](const std::string& from) {
        return loose ? KxdFile(from).getFile(entry, size) : KxdFile(from).readEntry(entry, size);
    };
    char* bytes = read(archive);
    std::string current = archive;
    // An archive of a mod that cannot be opened gives way to the next archive that supplies the name; each
    // round rules out one more archive, so this ends.
    while (!bytes && KxdFile(current).unreadable()) {
        std::string next = fallbackArchive(entry, current);
        if (next.empty())
            break;
        SDL_Log("Reading %s from %s in place of %s", entry.c_str(), next.c_str(), current.c_str());
        bytes = read(next);
        current = next;
    }
    return bytes;
}

// Null when the name resolves to nothing, and `size` is then left untouched, so callers should set
// it beforehand. An archive needs the full key, hence withExtension; a loose location already
// carries its extension.
char* ResourceManager::getFile(const std::string& name, int* size) {
    std::string c = canonicalName(name);
    std::string location = locate(c);
    if (location.empty())
        return nullptr;
    if (isArchiveLocation(location))
        return archiveBytes(location, withExtension(c), size, true);
    return readLooseFile(location, size);
}

char* ResourceManager::readFile(const std::string& name, int* size) {
    return getFile(name, size);
}

std::string ResourceManager::getText(const std::string& name) {
    int size = 0;
    char* bytes = readFile(name, &size);
    // Built from the length, so zero bytes inside the data survive. A missing resource and an
    // empty one both give an empty text.
    std::string text = bytes && size > 0 ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    std::free(bytes);
    return text;
}

// A text hook comes before any file. An unknown name or an unreadable loose file gives an empty
// reader, but a failed read from an archive can give null, so callers must check.
IniReader* ResourceManager::getIniReader(const std::string& name) {
    TextHook hook;
    {
        // The hook is copied under the lock and run after its release, so it may itself call
        // getIniReader or setTextHook without deadlock.
        std::lock_guard<std::mutex> lock(hookLock);
        if (!textHooks.empty()) {
            auto it = textHooks.find(normalizeName(name));
            if (it != textHooks.end())
                hook = it->second;
        }
    }
    if (hook) {
        std::string text = hook(this);
        return new IniReader(text.data(), text.size());
    }

    std::string c = canonicalName(name);
    std::string entry = withExtension(c);
    std::string location = locate(c);
    if (location.empty())
        return new IniReader();
    int size = 0;
    char* bytes = nullptr;
    if (isArchiveLocation(location)) {
        KxdFile archive(location);
        IniReader* reader = archive.loadIni(entry);
        // A null from a readable archive is passed on as the answer. Only an unreadable archive
        // goes on to archiveBytes, which can turn to another supplier.
        if (reader || !archive.unreadable())
            return reader;
        bytes = archiveBytes(location, entry, &size, true);
        if (!bytes)
            return nullptr;
    } else {
        bytes = readLooseFile(location, &size);
        if (!bytes)
            return new IniReader();
    }
    IniReader* reader = new IniReader(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return reader;
}

// Replaces an earlier hook of the same name; an empty function turns the hook off, since
// getIniReader tests it before use. The key is only normalised, so "a/b/b" and "a/b" are separate
// hooks.
void ResourceManager::setTextHook(const std::string& name, TextHook hook) {
    std::lock_guard<std::mutex> lock(hookLock);
    textHooks[normalizeName(name)] = std::move(hook);
}

// Reads many resources while opening each archive once for all its names. Names are used as given,
// so they must be full map keys: no extension is tried. Those that cannot be found or read are
// absent from the result.
std::unordered_map<std::string, std::string> ResourceManager::readResources(const std::vector<std::string>& names) {
    std::map<std::string, std::set<std::string>> byArchive;
    std::unordered_map<std::string, std::string> out;
    std::set<std::string> loose;
    for (const std::string& name : names) {
        // A loose file of the name under the game folder comes before every archive, as for a single read.
        if (loose.count(name))
            continue;
        if (isLooseFile(name)) {
            int size = 0;
            // A loose file that fails to read falls through to the map, so an archive can still
            // supply the name.
            if (char* bytes = readLooseFile(name, &size)) {
                out[name].assign(bytes, static_cast<size_t>(std::max(size, 0)));
                std::free(bytes);
                loose.insert(name);
                continue;
            }
        }
        auto it = resourceMap.find(name);
        if (it != resourceMap.end())
            byArchive[it->second].insert(name);
    }
    for (const auto& [archive, wanted] : byArchive) {
        KxdFile kxd(archive);
        kxd.readEntries(wanted, [&](const std::string& name, const char* data, int length) {
            out[name].assign(data, static_cast<size_t>(length));
        });
        if (!kxd.unreadable())
            continue;
        for (const std::string& name : wanted) {
            std::string next = fallbackArchive(name, archive);
            int size = 0;
            // Entries read before the archive failed are kept, and only the rest are fetched
            // elsewhere.
            if (out.count(name) || next.empty())
                continue;
            // Loose files were already tried in the first loop, so the override is off here.
            if (char* bytes = archiveBytes(next, name, &size, false)) {
                out[name].assign(bytes, static_cast<size_t>(size));
                std::free(bytes);
            }
        }
    }
    return out;
}

} // namespace kx1
