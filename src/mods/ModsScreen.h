#pragma once
// The Mods screen: the base game's scenario picker with its list shortened and six controls appended, in two
// tabs, "Your mods" and "Mod repository". The lists, their sorting and the folder line; the details of the
// selected row, the action button, the per-frame poll of the repository and of a mods-folder move, the
// folder picker and "Add a mod...".

#include "mods/ModCrate.h"
#include "mods/Mods.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiLayout;

enum class LocalSort : int { Name = 0, Size = 1, SwitchedOn = 2, Newest = 3 };
enum class RepoSort : int { Name = 0, Size = 1, NotDownloaded = 2 };

struct RepoRow {
    int modIndex = 0;
    int partIndex = -1; // -1: the entry's header row
};

// The screen's state between frames and visits; the layout is rebuilt at every visit, this is not.
struct ModsScreenState {
    static inline bool repoTabShown = false;
    static inline int localSort = 0;          // a LocalSort
    static inline int repoSort = 0;           // a RepoSort
    static inline std::vector<Mod> shownMods; // row r >= 1 shows entry r - 1; row 0 is the cheat row
    static inline std::vector<RepoMod> shownCatalogue;
    static inline std::vector<RepoRow> repoRows;
    static inline std::set<std::string> loadedFolders;
    static inline int lastRepoStatus = 0;
    static inline int lastPercent = -1;
    static inline int64_t lastMoveStep = -1;
};

// The measured on-disk sizes of mod folders, by full path.
struct FolderSizes {
    static inline std::map<std::string, int64_t> sizes;
    static inline std::set<std::string> pending;
    // Paths forgotten while a measurement of theirs ran: that measurement is dropped when it lands.
    static inline std::set<std::string> stale;
    static inline std::mutex mutex;
    static inline bool changed = false;
};

// The Mods screen's layout; the caller owns it.
UiLayout* buildModsScreen(ResourceManager* resources, const std::string& baseLayout);
void switchModsTab(UiLayout* layout, ResourceManager* resources);
void cycleModsSort(UiLayout* layout, ResourceManager* resources);
void refreshModsList(UiLayout* layout, ResourceManager* resources);
void fillRepoList(UiLayout* layout);

void showModDetails(UiLayout* layout, ResourceManager* resources);
void showRepoDetails(UiLayout* layout);
void showChangesList(UiLayout* layout, const std::string& caption, const std::vector<std::string>& lines);
void setButtonCaption(UiLayout* layout, int id, const std::string& text);
int nextPartToDownload(const RepoMod& mod);
void modsScreenAction(UiLayout* layout, ResourceManager* resources);
void updateModsScreen(UiLayout* layout, ResourceManager* resources);
void chooseModsFolder(UiLayout* layout, ResourceManager* resources);
void addModDialog(UiLayout* layout, ResourceManager* resources);

// The cached size of a folder in bytes; -1 while it is being measured (the first ask starts that).
int64_t folderSize(const std::string& path);
void measureFolder(const std::string& path);
// The folder's size is to be measured again (its contents changed).
void forgetFolderSize(const std::string& path);

// Text helpers.
std::string formatSize(int64_t bytes);
std::string shortModName(const std::string& name);
std::string modsFolderLine();
// The text's end, after "...", when it is longer than `maximum` characters; cut at a character boundary.
std::string elideFront(const std::string& text, size_t maximum);
// The bytes the user may still write on the drive of the path; false when that can't be read.
bool freeSpace(const std::string& path, int64_t& bytes);
// For tests: answers freeSpace in place of the file system (null: the file system again).
void setFreeSpaceQuery(std::function<bool(const std::string&, int64_t&)> query);
// Twice the part's size and 256 MiB: what a download needs free, saturating instead of overflowing.
int64_t downloadNeed(int64_t partSize);

} // namespace kx1
