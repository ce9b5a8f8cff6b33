/*
 * Runs a move in three stages: refuse, copy, commit. moveModsFolder asks moveRefusal first, sums
 * the bytes for the progress line, then copies or relinks one mod folder after another without
 * holding the mutex. Once the last one has arrived it takes the mutex, stores the new folder and
 * appends the old paths to mods-cleanup.txt. Both outcomes end in finish, which publishes the
 * sentence that moveModsStatus hands out. The counters and flags are atomics, so progress can be
 * read while the copy runs.
 */
#include "mods/ModsMove.h"

#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "mods/ModsScreen.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace kx1 {

namespace fs = std::filesystem;

// Only cleared in this code, by finish; it must be true before the worker starts, or
// moveModsStatus shows the last result instead of progress.
std::atomic<bool> ModsMove::moving{false};
std::atomic<bool> ModsMove::finished{false};
// Only added to by copyMod, so it has to be back at zero before another move.
std::atomic<int64_t> ModsMove::bytesDone{0};
std::atomic<int64_t> ModsMove::bytesTotal{0};
std::string ModsMove::resultText;
std::mutex ModsMove::mutex;

namespace {

// The path as the file system resolves it, as far as it exists.
fs::path resolved(const std::string& text) {
    std::error_code ec;
    // weakly_canonical resolves links in the part that exists and normalises the rest, so a new
    // folder not made yet can still be compared.
    fs::path p = fs::weakly_canonical(utf8Path(text), ec);
    if (ec)
        p = fs::absolute(utf8Path(text), ec).lexically_normal();
    return p;
}

// `inner` is `outer` or lies inside it, component by component.
bool within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    // Whole components are compared, so /a/mods2 isn't inside /a/mods although the text begins the
    // same. Equal paths count as inside.
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // a trailing separator
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

bool isLink(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself; status would follow it and report the target.
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// The mod folders of a mods folder: its sub-folders (links to folders too) whose names don't begin with a dot.
std::vector<fs::path> gather(const fs::path& from) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Text(it->path().filename());
        std::error_code dirEc;
        if (!name.empty() && name[0] != '.' && fs::is_directory(it->path(), dirEc))
            out.push_back(it->path());
    }
    return out;
}

int64_t treeBytes(const fs::path& folder) {
    int64_t sum = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which the loop tests: one file with an unreadable size adds nothing
        // but doesn't end the walk.
        std::error_code sizeEc;
        if (it->is_regular_file(sizeEc) && !it->is_symlink(sizeEc)) {
            const uintmax_t size = it->file_size(sizeEc);
            if (!sizeEc)
                sum += static_cast<int64_t>(size);
        }
    }
    return sum;
}

// Copies the mod folder m into dest; the failure text, empty on success.
std::string copyMod(const fs::path& m, const fs::path& dest, const std::string& name) {
    std::error_code ec;
    fs::recursive_directory_iterator it(m, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Relative by the walk's own path: a link inside the mod must not lead the copy out of dest.
        const fs::path rel = it->path().lexically_relative(m);
        const fs::path target = dest / rel;
        std::error_code entryEc;
        if (fs::is_directory(it->path(), entryEc)) {
            // The walk meets a folder before its contents, so empty folders arrive too.
            fs::create_directories(target, entryEc);
            continue;
        }
        fs::create_directories(target.parent_path(), entryEc);
        entryEc.clear();
        const uintmax_t size = fs::file_size(it->path(), entryEc);
        // An unreadable size only leaves the file out of the progress; it must not be taken for a
        // failed copy below.
        entryEc.clear();
        // Overwriting lets a move that broke off be repeated over its own partial copies.
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, entryEc);
        if (entryEc)
            return "Couldn't copy " + utf8Text(rel) + " (" + entryEc.message() + ").";
        if (size != static_cast<uintmax_t>(-1))
            ModsMove::bytesDone += static_cast<int64_t>(size);
    }
    // The loop also stops when the walk fails, and only ec tells that from a normal end.
    if (ec)
        return "Couldn't read " + name + " (" + ec.message() + ").";
    return {};
}

// Links dest to where the mod folder's link leads; the failure text, empty on success.
std::string relinkMod(const fs::path& m, const fs::path& dest, const std::string& name) {
    std::error_code ec;
    fs::path target = fs::read_symlink(m, ec);
    if (ec || target.empty())
        return "Couldn't read where " + name + " links to.";
    // A relative target leads from the old link's folder; the new link names the same folder absolutely.
    if (target.is_relative())
        target = (m.parent_path() / target).lexically_normal();
    // symlink_status also finds a link whose target is gone. A name already taken is left as it
    // is, so a link from an earlier attempt doesn't fail the repeat.
    if (fs::exists(fs::symlink_status(dest, ec)))
        return {};
    // The look at a missing dest may have left a not-found error in ec.
    ec.clear();
    fs::create_directory_symlink(target, dest, ec);
    return ec ? "Couldn't link " + name + " in the new folder." : std::string();
}

// The caller holds the mutex, which guards resultText. The text is stored before the flags change,
// so whoever sees the move ended finds its sentence.
void finish(const std::string& text) {
    ModsMove::resultText = text;
    ModsMove::moving = false;
    ModsMove::finished = true;
}

} // namespace

std::string notMovedText(const std::string& failure) {
    return "Your mods weren't moved: " + failure + " The mods folder is as it was.";
}

std::string moveRefusal(const std::string& from, const std::string& to) {
    if (to.find_first_of("\r\n") != std::string::npos)
        return "The new folder's path holds a line break, which the mods settings can't keep.";
    const fs::path source = resolved(from), target = resolved(to);
    // Also refuses the same folder, since within counts equal paths; the clean-up list would
    // otherwise name the mods in use.
    if (within(target, source))
        return "The new folder is inside the mods folder.";
    for (const fs::path& m : gather(utf8Path(from))) {
        if (isLink(m))
            continue;
        // Example: /data/Big/mods holds a mod named Big and the move goes to /data. Big would be
        // copied to /data/Big, the very folder the source lies in.
        if (within(source, resolved(utf8Text(utf8Path(to) / m.filename()))))
            return "The mods folder is inside " + utf8Text(m.filename()) +
                   " in the new folder, where that mod would be copied.";
    }
    return {};
}

void moveModsFolder(std::string from, std::string to) {
    const std::string refusal = moveRefusal(from, to);
    if (!refusal.empty()) {
        std::lock_guard<std::mutex> hold(ModsMove::mutex);
        finish(notMovedText(refusal));
        return;
    }
    const std::vector<fs::path> mods = gather(utf8Path(from));
    int64_t sum = 0;
    for (const fs::path& m : mods)
        if (!isLink(m))
            sum += treeBytes(m);
    ModsMove::bytesTotal = sum;

    std::string failure;
    std::vector<std::string> moved;
    for (const fs::path& m : mods) {
        const std::string name = utf8Text(m.filename());
        const fs::path dest = utf8Path(to) / m.filename();
        failure = isLink(m) ? relinkMod(m, dest, name) : copyMod(m, dest, name);
        // The first failure ends the move; copies already made stay in the new folder, and the old
        // one stays in use.
        if (!failure.empty())
            break;
        moved.push_back(utf8Text(m));
    }

    std::lock_guard<std::mutex> hold(ModsMove::mutex);
    // Held from here to finish, the mutex keeps the new folder and its result sentence together.
    // setFolder runs only if no copy failed.
    if (failure.empty() && !Mods::setFolder(to))
        failure = "The mod switches could not be saved.";
    if (!failure.empty()) {
        finish(notMovedText(failure));
        return;
    }
    // Written only after the new folder is stored, so the list doesn't name folders still in use.
    // Appending keeps the paths of an earlier move not cleaned up yet.
    std::ofstream list(utf8Path(Paths::userFolder() + "mods-cleanup.txt"), std::ios::binary | std::ios::app);
    for (const std::string& path : moved)
        list << path << "\n";
    list.close();
    finish("Moved " + std::to_string(moved.size()) + " mods to " + to +
           ". The old copies are removed the next time the game starts.");
}

std::string moveModsStatus() {
    // Checked without the mutex, so the progress line doesn't wait for it.
    if (ModsMove::moving) {
        std::string text = "Moving your mods to the new folder: " + formatSize(ModsMove::bytesDone);
        const int64_t all = ModsMove::bytesTotal;
        if (all > 0)
            text += " of " + formatSize(all);
        return text + ". Keep the game open until it's done.";
    }
    std::lock_guard<std::mutex> hold(ModsMove::mutex);
    return ModsMove::resultText;
}

} // namespace kx1
