// The Mods screen's layout, tabs, lists and sorting, the measured folder sizes and the text helpers.

#include "mods/ModsScreen.h"

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "mods/ModsScreenParts.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// Indexed by the LocalSort and RepoSort values, so the order must follow the enums. A new entry
// also needs the "% 4" or "% 3" changed in cycleModsSort and where the caption is set.
const char* const kLocalSortLabels[] = {"Name", "Size", "Switched on", "Newest"};
const char* const kRepoSortLabels[] = {"Name", "Size", "Not downloaded"};

// The six controls appended to the base layout. Colours are three lines of one key, red first.
std::string colourLines(const char* key, int r, int g, int b, const char* eq) {
    // The key is repeated once per component: forecolor with 255, 212, 60 and "=" gives
    // forecolor=255, forecolor=212, forecolor=60 on three lines. Their order carries the meaning.
    std::string out;
    for (int v : {r, g, b})
        out += std::string(key) + eq + std::to_string(v) + "\n";
    return out;
}

// Each section ends with a line break, so the next title starts its own line. Captions are not
// part of it; buildModsScreen sets them by id.
std::string buttonSection(const char* title, int id, int x, int y) {
    const char* eq = " = ";
    std::string s = std::string("[") + title + "]\ntype = UIButton\nid = " + std::to_string(id) +
                    "\nx = " + std::to_string(x) + "\ny = " + std::to_string(y) +
                    "\njustify = center\nfont = 14000\nfontsize = 14001\n";
    s += colourLines("forecolor", 255, 186, 16, eq);
    s += colourLines("backcolor", 131, 125, 53, eq);
    s += colourLines("highlightcolor", 255, 223, 41, eq);
    s += colourLines("selectcolor", 90, 255, 255, eq);
    s += colourLines("graycolor", 132, 149, 124, eq);
    s += "animation = ui/gameopts/textbck/textbck\ntransparent = 0\nlayer = 2\n";
    return s;
}

std::string appendedSections() {
    // The leading line break keeps the title off the base layout's last line, should that line
    // have no end.
    std::string s = "\n[Mods folder]\ntype=UIText\nid=7142\nx=20\ny=537\ndx=336\ndy=20\nfont=11520\nfontsize=11521\n"
                    "border=0\n";
    s += colourLines("forecolor", 255, 212, 60, "=");
    s += colourLines("backcolor", 68, 36, 20, "=");
    s += "transparent=1\nlayer=1\njustify=left\n";
    s += buttonSection("Mods folder button", 7141, 20, 560);
    // Shares its place with the sort button, 7146; buildModsScreen hides this one at first.
    s += buttonSection("Restart to load", 7143, 525, 560);
    s += buttonSection("Sort the list", 7146, 525, 560);
    s += buttonSection("Add a mod", 7145, 268, 560);
    s += buttonSection("Mod repository", 7144, 150, 560);
    return s;
}

// The time of the folder itself, not of the newest file in it. The ticks only serve for comparing,
// and an unreadable time becomes the smallest value, so that mod comes last under Newest.
int64_t folderTime(const std::string& path) {
    std::error_code ec;
    const auto t = fs::last_write_time(utf8Path(path), ec);
    return ec ? INT64_MIN : static_cast<int64_t>(t.time_since_epoch().count());
}

// Copies taken by refreshModsList before it sorts, keyed by folder name. Measuring threads may
// store sizes at any moment; comparing live values could change the order in mid-sort, which
// std::stable_sort doesn't allow.
std::map<std::string, int64_t> localSizes, localTimes;

// Ties under any sort fall through to the name, compared in lower case.
bool lessLocalMod(const Mod& a, const Mod& b) {
    const int sort = ModsScreenState::localSort;
    if (sort == int(LocalSort::Size)) {
        const int64_t sa = localSizes[a.folder], sb = localSizes[b.folder];
        if (sa != sb) {
            // With sa = -1 and sb = 500 the result is false, so a goes after b; with the two
            // swapped it is true.
            if (sa < 0 || sb < 0)
                return sb < 0; // a size not known yet goes after every known one
            return sa > sb;
        }
    } else if (sort == int(LocalSort::SwitchedOn)) {
        if (a.enabled != b.enabled)
            return a.enabled;
    } else if (sort == int(LocalSort::Newest)) {
        const int64_t ta = localTimes[a.folder], tb = localTimes[b.folder];
        if (ta != tb)
            return ta > tb;
    }
    return lower(a.name) < lower(b.name);
}

// Negative sizes count as zero. The room left is checked before adding, so a huge sum stops at
// INT64_MAX instead of overflowing.
int64_t partTotal(const RepoMod& m) {
    int64_t sum = 0;
    for (const RepoPart& p : m.parts)
        sum = sum > INT64_MAX - std::max<int64_t>(p.size, 0) ? INT64_MAX : sum + std::max<int64_t>(p.size, 0);
    return sum;
}

} // namespace

// Units are powers of 1024: 204800 gives "200 KB", 1572864 gives "1.5 MB" and 0 gives "0 KB".
// Callers must handle folderSize's -1 themselves.
std::string formatSize(int64_t bytes) {
    char text[64];
    const double b = static_cast<double>(bytes);
    if (bytes >= (int64_t(1) << 30))
        std::snprintf(text, sizeof text, "%.1f GB", b / double(1 << 30));
    else if (bytes < (int64_t(1) << 20))
        std::snprintf(text, sizeof text, "%.0f KB", b / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MB", b / double(1 << 20));
    return text;
}

// Drops bracketed parts, nested ones too, then tidies the gaps: "Big Pack (v2 (beta)) : Maps"
// becomes "Big Pack: Maps". A stray closing bracket stays, while an unclosed opening one drops the
// rest. A name that would end up empty is returned unchanged.
std::string shortModName(const std::string& name) {
    std::string kept;
    int open = 0;
    for (char c : name) {
        if (c == '(') {
            ++open;
        } else if (c == ')' && open > 0) {
            --open;
        } else if (open == 0) {
            kept.push_back(c);
        }
    }
    std::string spaced;
    for (char c : kept) {
        // Skips leading spaces and all but the first of a run, such as the two left around a
        // removed bracket.
        if (c == ' ' && (spaced.empty() || spaced.back() == ' '))
            continue;
        spaced.push_back(c);
    }
    size_t at;
    while ((at = spaced.find(" :")) != std::string::npos)
        spaced.erase(at, 1);
    while (!spaced.empty() && spaced.back() == ' ')
        spaced.pop_back();
    return spaced.empty() ? name : spaced;
}

std::string elideFront(const std::string& text, size_t maximum) {
    // Counted in characters of UTF-8: a continuation byte is no character of its own.
    auto lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    const size_t characters = static_cast<size_t>(std::count_if(text.begin(), text.end(), lead));
    // Below 3 there is no room for the dots, so the text comes back whole.
    if (characters <= maximum || maximum < 3)
        return text;
    size_t keep = maximum - 3;
    size_t cut = text.size();
    // Walks back from the end and counts a character when its first byte is reached, so the cut
    // never splits one. For 30 characters and a maximum of 24 it keeps 21, which with the dots
    // makes 24.
    while (cut > 0 && keep > 0) {
        --cut;
        if (lead(text[cut]))
            --keep;
    }
    return "..." + text.substr(cut);
}

// A static inside the function is made at its first use, so it exists whenever setFreeSpaceQuery
// or freeSpace asks for it.
std::function<bool(const std::string&, int64_t&)>& freeSpaceQuery() {
    static std::function<bool(const std::string&, int64_t&)> query;
    return query;
}

void setFreeSpaceQuery(std::function<bool(const std::string&, int64_t&)> query) {
    freeSpaceQuery() = std::move(query);
}

bool freeSpace(const std::string& path, int64_t& bytes) {
    if (freeSpaceQuery())
        return freeSpaceQuery()(path, bytes);
    // A mods folder not made yet lies on the drive of its nearest existing parent.
    fs::path at = utf8Path(path);
    std::error_code ec;
    // If only /home/u exists, /home/u/games/mods climbs to /home/u. The other two conditions end
    // the climb at the root, or at an empty path when a relative one runs out.
    while (!fs::exists(at, ec) && at.has_relative_path() && at != at.parent_path())
        at = at.parent_path();
    const fs::space_info info = fs::space(at, ec);
    // The library reports a value it can't determine as -1 cast to unsigned, which would otherwise
    // pass for an enormous free space.
    if (ec || info.available == static_cast<uintmax_t>(-1))
        return false;
    bytes = info.available > static_cast<uintmax_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(info.available);
    return true;
}

int64_t downloadNeed(int64_t partSize) {
    constexpr int64_t kSpare = 268435456;
    const int64_t size = std::max<int64_t>(partSize, 0);
    // Checked before multiplying, so size * 2 + kSpare can't overflow. For 104857600 bytes the
    // need is 209715200 + 268435456 = 478150656; a negative size counts as zero and needs just the
    // spare.
    if (size > (INT64_MAX - kSpare) / 2)
        return INT64_MAX;
    return size * 2 + kSpare;
}

std::string modsFolderLine() {
    const std::string folder = Mods::folder();
    std::string line = "Folder: " + elideFront(folder, 24);
    int64_t bytes = 0;
    // Without a readable free space the line just ends after the folder.
    if (freeSpace(folder, bytes))
        line += " - " + formatSize(bytes) + " free";
    return line;
}

// Doesn't wait for the disk: it answers from the cache or returns -1 and leaves the walk to a
// thread. Callers ask again later for the result.
int64_t folderSize(const std::string& path) {
    {
        std::lock_guard<std::mutex> hold(FolderSizes::mutex);
        auto it = FolderSizes::sizes.find(path);
        if (it != FolderSizes::sizes.end())
            return it->second;
        // insert fails when a measurement of this path is already running, so repeated asks don't
        // start a second thread.
        if (!FolderSizes::pending.insert(path).second)
            return -1;
    }
    // Started after the lock is released. std::thread keeps its own copy of path, so the detached
    // walk doesn't depend on the caller's string.
    std::thread(measureFolder, path).detach();
    return -1;
}

// Walks without the mutex, so folderSize stays quick for other paths, and locks only to store the
// sum.
void measureFolder(const std::string& path) {
    int64_t sum = 0;
    std::error_code ec;
    const auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it(utf8Path(path), options, ec), end; !ec && it != end;) {
        std::error_code entryEc;
        // Links are left out, so files kept elsewhere don't count towards the mod.
        if (it->is_regular_file(entryEc) && !it->is_symlink(entryEc)) {
            const uintmax_t size = it->file_size(entryEc);
            if (!entryEc)
                sum += static_cast<int64_t>(size);
        }
        it.increment(ec);
        if (ec) {
            // A folder that can't be read is skipped; the walk goes on after it when it can.
            ec.clear();
            it.pop(ec);
            if (ec)
                break;
        }
    }
    std::lock_guard<std::mutex> hold(FolderSizes::mutex);
    FolderSizes::pending.erase(path);
    // erase returns 1 when forgetFolderSize was called during the walk. The sum may then mix old
    // and new contents and is dropped; with pending cleared, the next folderSize starts afresh.
    // changed is raised in both cases.
    if (FolderSizes::stale.erase(path) == 0)
        FolderSizes::sizes[path] = sum;
    FolderSizes::changed = true;
}

void forgetFolderSize(const std::string& path) {
    std::lock_guard<std::mutex> hold(FolderSizes::mutex);
    FolderSizes::sizes.erase(path);
    // Marked only while a measurement runs; a mark set without one would throw away the next good
    // result.
    if (FolderSizes::pending.count(path))
        FolderSizes::stale.insert(path);
    FolderSizes::changed = true;
}

// Edits the base layout as text, parses it, sets captions on the finished controls and fills the
// list last. Without resources the text holds just the appended sections.
UiLayout* buildModsScreen(ResourceManager* resources, const std::string& baseLayout) {
    std::string text = resources ? resources->getText(baseLayout) : std::string();
    const size_t section = text.size() >= 14 ? text.find("[ScenarioList]") : std::string::npos;
    if (section != std::string::npos) {
        // The section ends where the next title begins, so a dy=240 belonging to a later section
        // isn't touched.
        size_t end = text.find("\n[", section + 1);
        if (end == std::string::npos)
            end = text.size();
        const size_t key = text.find("dy=240", section);
        // Makes the list 44 lower in height. A layout that writes this height differently keeps
        // its own.
        if (key != std::string::npos && key < end)
            text.replace(key, 6, "dy=196");
    }
    text += appendedSections();
    auto* layout = new UiLayout(new IniReader(text.data(), text.size()), resources);

    setTextOf(layout, 14101, "Mods");
    setTextOf(layout, 14102, "About it");
    setTextOf(layout, 14103, "It changes");
    setButtonCaption(layout, 7141, "Folder...");
    if (auto* restart = elementOf<UiButton>(layout, 7143))
        restart->hidden = true;
    // Each visit opens on the installed mods, while the chosen sorting is kept from the last one.
    ModsScreenState::repoTabShown = false;
    setButtonCaption(layout, 7144, "Mod repository");
    if (auto* tab = elementOf<UiButton>(layout, 7144))
        tab->hidden = !ModCrate::available();
    setButtonCaption(layout, 7145, "Add a mod...");
    // Only a first caption: refreshModsList below replaces it with the sorting in force.
    setButtonCaption(layout, 7146, "Sort: Name");
    if (auto* list = elementOf<UiListBox>(layout, 50002))
        list->clickAction = 102;
    refreshModsList(layout, resources);
    return layout;
}

void switchModsTab(UiLayout* layout, ResourceManager* resources) {
    // Flipped before the refresh, which picks the list to fill by this flag.
    ModsScreenState::repoTabShown = !ModsScreenState::repoTabShown;
    const bool repo = ModsScreenState::repoTabShown;
    setButtonCaption(layout, 7144, repo ? "Your mods" : "Mod repository");
    setTextOf(layout, 14101, repo ? "Mod repository" : "Mods");
    if (repo) {
        ModCrate::requestCatalogue();
        ModsScreenState::lastRepoStatus = ModCrate::status();
        // -1 is no real percentage, so a progress of 0 already differs from it.
        ModsScreenState::lastPercent = -1;
    }
    refreshModsList(layout, resources);
}

void cycleModsSort(UiLayout* layout, ResourceManager* resources) {
    // Each tab keeps its own sorting and wraps round: from Newest, 3, the local one goes back to
    // Name, 0.
    if (ModsScreenState::repoTabShown)
        ModsScreenState::repoSort = (ModsScreenState::repoSort + 1) % 3;
    else
        ModsScreenState::localSort = (ModsScreenState::localSort + 1) % 4;
    refreshModsList(layout, resources);
}

void refreshModsList(UiLayout* layout, ResourceManager* resources) {
    const std::vector<std::string> active = Mods::activeFolders();
    ModsScreenState::loadedFolders = std::set<std::string>(active.begin(), active.end());
    if (ModsScreenState::repoTabShown) {
        fillRepoList(layout);
        return;
    }
    auto* list = elementOf<UiListBox>(layout, 50002);
    // Read before the list is cleared. The key finds the same mod again after sorting has moved
    // it; the row number is the fallback.
    const int oldRow = list ? list->selected() : -1;
    const std::string oldKey = list ? list->selectedKey() : std::string();

    // Sorted in place below, because other code finds the mod of row r at entry r - 1; vector and
    // rows must be rebuilt together.
    ModsScreenState::shownMods = Mods::list();
    std::vector<Mod>& mods = ModsScreenState::shownMods;
    localSizes.clear();
    localTimes.clear();
    for (const Mod& m : mods) {
        // Starts a measurement for each folder not measured yet; until it lands the size is -1 and
        // the row shows none.
        localSizes[m.folder] = folderSize(m.path);
        localTimes[m.folder] = folderTime(m.path);
    }
    std::stable_sort(mods.begin(), mods.end(), lessLocalMod);

    if (list) {
        list->clear();
        // The cheat takes row 0, so the mod at index 2 stands in row 3.
        list->addItem(std::string(ExtraFlags::infinitemoney ? "[On]  " : "[Off]  ") + "Cheat: infinite money",
                      "*infinitemoney");
        int keyed = -1;
        for (size_t i = 0; i < mods.size(); ++i) {
            const Mod& m = mods[i];
            list->addItem(std::string(m.enabled ? "[On]  " : "[Off]  ") + shortModName(m.name), m.folder);
            if (localSizes[m.folder] >= 0)
                list->rows.back().rightText = formatSize(localSizes[m.folder]);
            if (!oldKey.empty() && m.folder == oldKey)
                keyed = static_cast<int>(i) + 1;
        }
        // The cheat's key matches no mod in the loop, so a selected cheat row is kept by its
        // number, 0. A row number that no longer exists gives way to the first mod, or to the
        // cheat when there are no mods.
        if (keyed >= 0)
            list->setSelected(keyed);
        else if (oldRow >= 0 && oldRow <= static_cast<int>(mods.size()))
            list->setSelected(oldRow);
        else
            list->setSelected(mods.empty() ? 0 : 1);
    }
    setTextOf(layout, 7142, modsFolderLine());
    setButtonCaption(layout, 7146, std::string("Sort: ") + kLocalSortLabels[ModsScreenState::localSort % 4]);
    if (mods.empty()) {
        setTextOf(layout, 50004,
                  "No mods in this folder yet.\n\nA mod is a folder with a mod.json and its files (a .kxd), made in "
                  "the KX1 Lab or by hand. Put one in the mods folder, or choose another folder.");
        setButtonCaption(layout, 50008, "Enable");
        showChangesList(layout, "It changes", {});
    }
    // Comes last, when the selection and shownMods agree again.
    showModDetails(layout, resources);
}

// Works on a copy of the catalogue in four passes: look up installed versions, order the mods, lay
// out rows of indices, then turn the rows into text.
void fillRepoList(UiLayout* layout) {
    auto* list = elementOf<UiListBox>(layout, 50002);
    const std::string oldKey = list ? list->selectedKey() : std::string();
    ModsScreenState::shownCatalogue = ModCrate::catalogue();
    const std::vector<RepoMod>& mods = ModsScreenState::shownCatalogue;
    // Rows hold indices into shownCatalogue, so they are void as soon as it is replaced.
    ModsScreenState::repoRows.clear();
    if (list)
        list->clear();

    std::map<std::pair<size_t, size_t>, std::string> installed;
    std::vector<int> notDownloaded(mods.size(), 0);
    for (size_t e = 0; e < mods.size(); ++e)
        for (size_t p = 0; p < mods[e].parts.size(); ++p) {
            // Asked once per part and kept for the sorting, the counts and the prefixes below. An
            // empty version means the part isn't downloaded.
            installed[{e, p}] = ModCrate::installedVersion(mods[e], mods[e].parts[p]);
            if (installed[{e, p}].empty())
                ++notDownloaded[e];
        }

    const int sort = ModsScreenState::repoSort;
    // Indices are sorted rather than the mods, so modIndex still points into shownCatalogue.
    std::vector<size_t> order(mods.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sort == int(RepoSort::Size)) {
            const int64_t ta = partTotal(mods[a]), tb = partTotal(mods[b]);
            if (ta != tb)
                return ta > tb;
        } else if (sort == int(RepoSort::NotDownloaded)) {
            // Only whether something is missing counts, not how much: a mod lacking one part ranks
            // with one lacking five, and the name decides.
            const bool na = notDownloaded[a] > 0, nb = notDownloaded[b] > 0;
            if (na != nb)
                return na;
        }
        return lower(mods[a].name) < lower(mods[b].name);
    });

    const std::string downloading = ModCrate::downloadingKey();
    int selectedRow = -1;
    for (size_t e : order) {
        const RepoMod& m = mods[e];
        std::vector<size_t> parts(m.parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i] = i;
        // By size the largest part leads, by Not downloaded the missing ones do. Under Name the
        // comparison is always false, and the stable sort keeps the catalogue's order.
        std::stable_sort(parts.begin(), parts.end(), [&](size_t a, size_t b) {
            if (sort == int(RepoSort::Size))
                return m.parts[a].size > m.parts[b].size;
            if (sort == int(RepoSort::NotDownloaded))
                return installed[{e, a}].empty() && !installed[{e, b}].empty();
            return false;
        });
        // A mod with a single part gets one row under its own name, with no header; a mod without
        // parts gets no row.
        if (parts.size() >= 2)
            ModsScreenState::repoRows.push_back({static_cast<int>(e), -1});
        for (size_t p : parts)
            ModsScreenState::repoRows.push_back({static_cast<int>(e), static_cast<int>(p)});
    }

    for (const RepoRow& row : ModsScreenState::repoRows) {
        const RepoMod& m = mods[row.modIndex];
        std::string text, key, right;
        if (row.partIndex < 0) {
            const size_t n = m.parts.size();
            size_t have = 0;
            for (size_t p = 0; p < n; ++p)
                if (!installed[{size_t(row.modIndex), p}].empty())
                    ++have;
            text = std::string(have == n ? "[Have]  " : "") + shortModName(m.name);
            key = m.id + "/";
            // With 1 of 3 parts present the right side reads "1 of 3 - " and the total size. With
            // all of them the title gets "[Have]" instead.
            if (have > 0 && have < n)
                right = std::to_string(have) + " of " + std::to_string(n) + " - ";
            right += formatSize(partTotal(m));
        } else {
            const RepoPart& part = m.parts[row.partIndex];
            const std::string& v = installed[{size_t(row.modIndex), size_t(row.partIndex)}];
            // Any installed version that differs from the catalogue's shows as an update; the two
            // are not ranked as older or newer.
            std::string prefix = v.empty() ? "" : v == m.version ? "[Have]  " : "[Update]  ";
            key = m.id + "/" + part.id;
            right = formatSize(part.size);
            // Replaces the installed prefix for the running download. The percentage is cut, not
            // rounded: a fraction of 0.425 on a 200 MB part reads "42% of 200.0 MB".
            if (!downloading.empty() && key == downloading) {
                prefix = "[Downloading]  ";
                right = std::to_string(static_cast<int>(ModCrate::progressFraction() * 100)) + "% of " + right;
            }
            text = m.parts.size() < 2 ? prefix + shortModName(m.name) : "      " + prefix + part.name;
        }
        if (list) {
            list->addItem(text, key);
            list->rows.back().rightText = right;
            if (selectedRow < 0 && key == oldKey)
                selectedRow = static_cast<int>(list->rows.size()) - 1;
        }
    }
    // A selected row whose key is gone, as after coming from the other tab, falls back to the
    // first row.
    if (list && !list->rows.empty())
        list->setSelected(selectedRow >= 0 ? selectedRow : 0);
    setTextOf(layout, 7142, modsFolderLine());
    setButtonCaption(layout, 7146, std::string("Sort: ") + kRepoSortLabels[ModsScreenState::repoSort % 3]);
    showRepoDetails(layout);
}

} // namespace kx1
