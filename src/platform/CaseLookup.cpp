/*
 * Resolves a relative name by walking down from the base folder one component at a time. Each
 * component is looked up in its folder's listing under a case-folded key, and the real name found
 * extends the path for the next step. Listings are kept in one process-wide cache, checked against
 * the folder's current stat data at each use and read again when that differs. One mutex guards
 * the cache and is held for the whole walk.
 */
#include "platform/CaseLookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kx1 {

namespace platform {

namespace {

// Changes only ASCII letters, whatever the locale; other bytes, such as those of UTF-8 characters,
// must match exactly.
std::string foldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Listing {
    timespec mtime{};
    dev_t dev = 0;
    ino_t ino = 0;
    // folded name -> real names in byte order
    std::unordered_map<std::string, std::vector<std::string>> names;
};

std::mutex cacheMutex;
std::unordered_map<std::string, Listing> cache;

// ".." is kept as a component, which isSafeRelativeName() relies on to refuse it. "a//./b" gives
// "a" and "b".
std::vector<std::string> splitComponents(const std::string& relative) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '/' || c == '\\') {
            if (!cur.empty() && cur != ".")
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty() && cur != ".")
        parts.push_back(cur);
    return parts;
}

// The real name of `name` inside `folder`, or empty. Caller holds the cache lock.
std::string findInFolder(const std::filesystem::path& folder, const std::string& name) {
    std::string key = folder.string();
    struct stat st {};
    // A folder that has gone, or a plain file in the middle of a path, ends the lookup and drops
    // any listing kept for it.
    if (stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        cache.erase(key);
        return {};
    }
    auto it = cache.find(key);
    // Adding, removing or renaming an entry changes the folder's modification time; device and
    // inode catch another folder put at the same path.
    bool fresh = it != cache.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
                 it->second.mtime.tv_nsec == st.st_mtim.tv_nsec && it->second.dev == st.st_dev &&
                 it->second.ino == st.st_ino;
    if (!fresh) {
        Listing listing;
        // The stamps come from the stat made before reading, so a change during the read shows up
        // as a newer time at the next lookup.
        listing.mtime = st.st_mtim;
        listing.dev = st.st_dev;
        listing.ino = st.st_ino;
        std::error_code ec;
        for (std::filesystem::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
            std::string real = d->path().filename().string();
            listing.names[foldCase(real)].push_back(real);
        }
        for (auto& [folded, reals] : listing.names)
            std::sort(reals.begin(), reals.end());
        it = cache.insert_or_assign(key, std::move(listing)).first;
    }
    auto match = it->second.names.find(foldCase(name));
    if (match == it->second.names.end())
        return {};
    // With "A.txt" and "a.txt" both present, "a.txt" finds itself, while "A.TXT" matches neither
    // exactly and gets "A.txt".
    for (const std::string& real : match->second)
        if (real == name)
            return real;
    return match->second.front();
}

} // namespace

bool isSafeRelativeName(const std::string& relative) {
    if (relative.empty())
        return true;
    if (relative[0] == '/' || relative[0] == '\\')
        return false;
    if (relative.size() >= 2 && relative[1] == ':')
        return false;
    // Only a whole component of ".." is refused, so "a..b" passes.
    for (const std::string& part : splitComponents(relative))
        if (part == "..")
            return false;
    return true;
}

std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& base, const std::string& relative) {
    if (!isSafeRelativeName(relative))
        return {};
    // An empty base means the current folder.
    std::filesystem::path current = base.empty() ? std::filesystem::path(".") : base;
    std::lock_guard<std::mutex> lock(cacheMutex);
    for (const std::string& part : splitComponents(relative)) {
        std::string real = findInFolder(current, part);
        if (real.empty())
            return {};
        current /= real;
    }
    return current;
}

bool existsCaseInsensitive(const std::filesystem::path& base, const std::string& relative) {
    // A name without components, such as "" or "./", would resolve to the base itself, so it is
    // answered here as naming no entry.
    if (splitComponents(relative).empty())
        return false;
    return !resolveCaseInsensitive(base, relative).empty();
}

void clearCaseLookupCache() {
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.clear();
}

} // namespace platform

} // namespace kx1
