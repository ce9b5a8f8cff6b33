// The Mods screen's details of the selected row, the action button, the per-frame poll of the repository
// and of a mods-folder move, the folder picker and "Add a mod...".

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "mods/ModImport.h"
#include "mods/ModsMove.h"
#include "mods/ModsScreen.h"
#include "mods/ModsScreenParts.h"
#include "platform/Dialogs.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"

#include <filesystem>
#include <thread>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// The two leading newlines matter: the text is appended straight after "Switched on" or "Switched
// off".
constexpr const char* kCheatAbout =
    "\n\nBuy anything, whatever your cash: spending still shows in the zoo's finances, but your cash never goes "
    "down, and research, conservation and marketing are always paid for. Not part of the original game. It works "
    "straight away, in the game you're playing too.";

// Cut, not rounded, to a whole percent: a fraction of 0.379 gives 37. updateModsScreen compares
// this number from poll to poll, so the rows are refilled when the whole percent changes and not
// on every frame.
int percentOfDownload() {
    return static_cast<int>(ModCrate::progressFraction() * 100);
}

void hidePicture(UiLayout* layout) {
    if (auto* picture = elementOf<UiImage>(layout, 50001))
        picture->hidden = true;
}

// The details text gets a sentence in front of what it says now.
void prependDetails(UiLayout* layout, const std::string& sentence) {
    if (auto* t = elementOf<UiText>(layout, 50004))
        t->setText(sentence + "\n\n" + t->getText());
}

// Details of row 0 of the mods tab. The panel's elements are shared by all rows, so the picture is
// hidden and the button enabled again here: showModDetails may have left a picture showing, or the
// button disabled for a required mod.
void showCheatRow(UiLayout* layout) {
    hidePicture(layout);
    if (auto* button = elementOf<UiButton>(layout, 50008))
        button->setDisabled(false);
    std::string text = "Cheat: infinite money\n\n";
    text += ExtraFlags::infinitemoney ? "Switched on" : "Switched off";
    text += kCheatAbout;
    if (ModsScreenState::shownMods.empty())
        text += "\n\nNo mods in this folder yet: put one in the mods folder, or choose another folder.";
    setTextOf(layout, 50004, text);
    setButtonCaption(layout, 50008, ExtraFlags::infinitemoney ? "Disable" : "Enable");
    showChangesList(layout, "It changes",
                    {"Purchases: never refused for lack of money", "Cash: never goes down", "Funding: always paid"});
}

// The repository's status as the details show it: during a download, its progress.
std::string repoStatusText() {
    std::string text = ModCrate::statusText();
    // Status 5 is the running download. Its plain status text is replaced by the progress; with a
    // total below 1 the byte counts are left out and the percentage stands alone.
    if (ModCrate::status() == 5) {
        text = "Downloading: ";
        const int64_t total = ModCrate::bytesTotal();
        if (total >= 1)
            text += formatSize(ModCrate::bytesDone()) + " of " + formatSize(total) + " - ";
        text += std::to_string(percentOfDownload()) + "%";
    }
    // A move of the mods folder is reported below the download's status, as both can have
    // something to say at once.
    const std::string move = moveModsStatus();
    if (!move.empty())
        text = text.empty() ? move : text + "\n\n" + move;
    return text;
}

// The selected row, or nullptr when there is no list, no selection, or an index out of range. A
// row that is returned has a valid modIndex, so callers index shownCatalogue without checking
// again; partIndex is not checked here and callers must do it. The pointer leads into repoRows and
// must not be kept across a refill.
const RepoRow* selectedRepoRow(UiLayout* layout) {
    auto* list = elementOf<UiListBox>(layout, 50002);
    const int row = list ? list->selected() : -1;
    if (row < 0 || row >= static_cast<int>(ModsScreenState::repoRows.size()))
        return nullptr;
    const RepoRow& r = ModsScreenState::repoRows[row];
    if (r.modIndex < 0 || r.modIndex >= static_cast<int>(ModsScreenState::shownCatalogue.size()))
        return nullptr;
    return &r;
}

// Folders of `current` that would be moved: real folders whose names don't begin with a dot.
int modFolderCount(const std::string& current) {
    int count = 0;
    std::error_code ec;
    // A folder that can't be opened sets ec and counts as 0, and an error midway ends the loop
    // with the count so far. chooseModsFolder takes 0 as nothing to move.
    for (fs::directory_iterator it(utf8Path(current), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Text(it->path().filename());
        // An error code of its own, so that one entry whose kind can't be read is passed over
        // without ending the loop. The link test is needed because is_directory follows links.
        std::error_code kindEc;
        if (!name.empty() && name[0] != '.' && !it->is_symlink(kindEc) && it->is_directory(kindEc))
            ++count;
    }
    return count;
}

} // namespace

// Replaces the whole list, so an empty `lines` clears what the last selected row left there.
void showChangesList(UiLayout* layout, const std::string& caption, const std::vector<std::string>& lines) {
    setTextOf(layout, 14103, caption);
    if (auto* list = elementOf<UiListBox>(layout, 50006)) {
        list->clear();
        for (const std::string& line : lines)
            list->addItem(line, line);
    }
}

void setButtonCaption(UiLayout* layout, int id, const std::string& text) {
    if (auto* button = elementOf<UiButton>(layout, id))
        button->setText(text);
}

// Index of the first part whose installed version differs from the mod's, whether it is missing or
// of another version. With a mod at version 2 and its parts installed as 2, 1 and none, the result
// is 1. The result is -1 when all parts match or there are none.
int nextPartToDownload(const RepoMod& mod) {
    for (size_t i = 0; i < mod.parts.size(); ++i)
        if (ModCrate::installedVersion(mod, mod.parts[i]) != mod.version)
            return static_cast<int>(i);
    return -1;
}

// On the mods tab row 0 is the cheat and the mods start at row 1, so row 3 shows shownMods[2].
// Without a valid selection the panel keeps what it shows.
void showModDetails(UiLayout* layout, ResourceManager* resources) {
    if (ModsScreenState::repoTabShown) {
        showRepoDetails(layout);
        return;
    }
    auto* list = elementOf<UiListBox>(layout, 50002);
    const int row = list ? list->selected() : -1;
    if (row == 0) {
        showCheatRow(layout);
        return;
    }
    if (row < 1 || row > static_cast<int>(ModsScreenState::shownMods.size()))
        return;
    const Mod& m = ModsScreenState::shownMods[row - 1];

    std::string text = m.name;
    if (!m.version.empty())
        text += "  (version " + m.version + ")";
    if (!m.author.empty())
        text += "\nby " + m.author;
    text += std::string("\n\n") + (m.enabled ? "Switched on" : "Switched off");
    const int64_t size = folderSize(m.path);
    // A negative size means there is none to show, so the phrase is left out. updateModsScreen
    // refreshes the list once FolderSizes reports a change.
    if (size >= 0)
        text += " - " + formatSize(size) + " on disk";
    const std::string move = moveModsStatus();
    if (!move.empty())
        text += "\n\n" + move;
    // Asked only for a mod that is switched on. A reason does three things: it is shown in the
    // text, it disables the button, and it turns the caption into "Required".
    const std::string reason = m.enabled ? Mods::offReason(m.folder) : std::string();
    if (!reason.empty())
        text += "\n\n" + reason;
    if (!m.about.empty())
        text += "\n\n" + m.about;
    setTextOf(layout, 50004, text);

    if (auto* button = elementOf<UiButton>(layout, 50008))
        button->setDisabled(!reason.empty());
    setButtonCaption(layout, 50008, !reason.empty() ? "Required" : m.enabled ? "Disable" : "Enable");

    if (!m.replaces.empty())
        showChangesList(layout, "It changes", m.replaces);
    else
        showChangesList(layout, "It changes",
                        {m.settings.empty() ? "(it doesn't say)" : "Its own settings: Game Options > Mods & Updates"});

    auto* picture = elementOf<UiImage>(layout, 50001);
    if (!picture)
        return;
    // Hidden first, so that a mod with neither a picture nor a usable preview doesn't show the one
    // of the row selected before.
    picture->hidden = true;
    // The mod's own picture file wins. The preview is the fallback and needs a preview name, a
    // palette and a resource manager that has the file.
    if (!m.picture.empty()) {
        picture->setFile(m.picture);
        picture->hidden = false;
    } else if (!m.preview.empty() && !m.palette.empty() && resources && resources->exists(m.preview)) {
        // The mod's palette is used only while its folder is among the loaded ones; otherwise the
        // preview is drawn with originalPalette.
        const bool loaded = ModsScreenState::loadedFolders.count(m.folder) > 0;
        picture->setPreview(m.preview, loaded ? m.palette : m.originalPalette);
        picture->hidden = false;
    }
}

void showRepoDetails(UiLayout* layout) {
    hidePicture(layout);
    const std::string status = repoStatusText();
    const RepoRow* row = selectedRepoRow(layout);
    // With no valid row the panel still shows the repository's status, so a download or a move can
    // be followed without a selection.
    if (!row) {
        setTextOf(layout, 50004, status.empty() ? "The repository has nothing yet." : status);
        setButtonCaption(layout, 50008, "Download");
        showChangesList(layout, "Its parts", {});
        return;
    }
    const RepoMod& e = ModsScreenState::shownCatalogue[row->modIndex];
    if (!e.picture.empty()) {
        if (auto* picture = elementOf<UiImage>(layout, 50001)) {
            picture->setImageData(e.picture);
            picture->hidden = false;
        }
    }
    std::string text = e.name;
    if (!e.version.empty())
        text += "  (version " + e.version + ")";
    if (!e.author.empty())
        text += "\nby " + e.author;

    // Runs parallel to e.parts: versions[i] is the installed version of parts[i], empty when that
    // part isn't installed. The count, the caption and the list below all read it.
    std::vector<std::string> versions;
    int64_t total = 0;
    for (const RepoPart& p : e.parts) {
        versions.push_back(ModCrate::installedVersion(e, p));
        // A negative size counts as zero, so that it can't lower the total.
        total += std::max<int64_t>(p.size, 0);
    }
    // A negative partIndex stands for the mod as a whole. With three parts installed as 2, 1 and
    // none of a mod at version 2, the text says "You have 1 of them" and names the second part as
    // the next download.
    if (row->partIndex < 0) {
        int have = 0;
        for (const std::string& v : versions)
            if (v == e.version)
                ++have;
        const int next = nextPartToDownload(e);
        text += "\n\n" + std::to_string(e.parts.size()) + " parts, " + formatSize(total) + " in all. You have " +
                std::to_string(have) + " of them.";
        if (next >= 0)
            text += "\nDownload next: " + e.parts[next].name + " (" + formatSize(e.parts[next].size) + ").";
        // The button stays enabled under "In your mods", but a press does nothing:
        // modsScreenAction gets -1 from nextPartToDownload and returns.
        setButtonCaption(layout, 50008, next >= 0 ? "Download next" : "In your mods");
    } else if (row->partIndex < static_cast<int>(e.parts.size())) {
        const RepoPart& p = e.parts[row->partIndex];
        const std::string& v = versions[row->partIndex];
        text += "\n\n" + p.name + ": " + formatSize(p.size);
        if (p.files != 0)
            text += ", " + std::to_string(p.files) + " files";
        // Versions are compared for equality only: any installed version that differs from the
        // catalogue's is shown as older and offered as "Update".
        if (v.empty())
            text += "\nNot in your mods yet.";
        else if (v == e.version)
            text += "\nIn your mods.";
        else
            text += "\nIn your mods: an older version (" + v + ").";
        setButtonCaption(layout, 50008, v.empty() ? "Download" : v == e.version ? "Download again" : "Update");
    }
    if (!status.empty())
        text += "\n\n" + status;
    if (!e.about.empty())
        text += "\n\n" + e.about;
    if (!e.notice.empty())
        text += "\n\n" + e.notice;
    setTextOf(layout, 50004, text);

    std::vector<std::string> lines;
    for (size_t i = 0; i < e.parts.size(); ++i) {
        std::string line = e.parts[i].name + "  " + formatSize(e.parts[i].size);
        if (versions[i] == e.version)
            line += "  - have it";
        else if (!versions[i].empty())
            line += "  - older";
        lines.push_back(line);
    }
    showChangesList(layout, "Its parts", lines);
}

// Does what the button's caption says for the selected row. Nothing can be switched or downloaded
// while a move is running, since its thread is working on the mods folder.
void modsScreenAction(UiLayout* layout, ResourceManager* resources) {
    if (ModsMove::moving)
        return;
    auto* list = elementOf<UiListBox>(layout, 50002);
    if (ModsScreenState::repoTabShown) {
        const RepoRow* row = selectedRepoRow(layout);
        if (!row)
            return;
        const RepoMod& e = ModsScreenState::shownCatalogue[row->modIndex];
        // A row for the whole mod resolves to its next part, so each press downloads one part and
        // further presses work through the rest in order.
        const int partIndex = row->partIndex >= 0 ? row->partIndex : nextPartToDownload(e);
        if (partIndex < 0 || partIndex >= static_cast<int>(e.parts.size()))
            return;
        const RepoPart& part = e.parts[partIndex];
        const int64_t need = downloadNeed(part.size);
        int64_t available = 0;
        // Only a known shortage stops the download: when the free space can't be read, it goes
        // ahead.
        if (!freeSpace(Mods::folder(), available) || available >= need) {
            ModCrate::install(e, part);
            // Polled at once, so that the new status shows without waiting for the next frame.
            updateModsScreen(layout, resources);
        } else {
            setTextOf(layout, 50004,
                      "Not enough room for " + e.name + ": it needs about " + formatSize(need) +
                          " free while it downloads, and the mods folder's drive has " + formatSize(available) +
                          ".\n\nPick a mods folder on a drive with more room: Folder...");
        }
        return;
    }
    const int row = list ? list->selected() : -1;
    if (row == 0) {
        ExtraFlags::infinitemoney = !ExtraFlags::infinitemoney;
        setExtra("infinitemoney", ExtraFlags::infinitemoney);
        refreshModsList(layout, resources);
    } else if (row >= 1 && row <= static_cast<int>(ModsScreenState::shownMods.size())) {
        // A copy, so that m doesn't depend on shownMods staying as it is while setEnabled runs.
        const Mod m = ModsScreenState::shownMods[row - 1];
        const bool switched = Mods::setEnabled(m.folder, !m.enabled);
        // Read before the refresh, so that nothing done there can replace the message.
        const std::string why = Mods::lastError();
        refreshModsList(layout, resources);
        // A refused switch says why, above the details.
        if (!switched && !why.empty())
            prependDetails(layout, why);
    }
}

// The per-frame poll. It compares shared state with what was last shown and rebuilds only on a
// change, as rebuilding the rows on every frame would be wasted work.
void updateModsScreen(UiLayout* layout, ResourceManager* resources) {
    bool sizeLanded;
    {
        // Read and cleared under one lock, so that a change set between the two steps isn't lost.
        std::lock_guard<std::mutex> hold(FolderSizes::mutex);
        sizeLanded = FolderSizes::changed;
        FolderSizes::changed = false;
    }
    // The exchange takes the flag exactly once, so a finished move causes one refresh.
    bool moveDirty = ModsMove::finished.exchange(false);
    if (ModsMove::moving) {
        // Progress is cut into steps of 64 MiB and redrawn only when the step changes: 200 MiB
        // copied is step 3, and the next redraw comes at 256 MiB.
        const int64_t step = ModsMove::bytesDone / (int64_t(1) << 26);
        if (step != ModsScreenState::lastMoveStep)
            moveDirty = true;
        ModsScreenState::lastMoveStep = step;
    }
    if (ModsScreenState::repoTabShown) {
        if (moveDirty)
            showRepoDetails(layout);
        const int s = ModCrate::status();
        // The percentage counts only during a download; -1 stands for any other status. From 37 to
        // 38 percent only the rows are refilled, while a change of status refreshes the whole
        // list.
        const int p = s == 5 ? percentOfDownload() : -1;
        if (s == ModsScreenState::lastRepoStatus) {
            if (p != ModsScreenState::lastPercent) {
                ModsScreenState::lastPercent = p;
                fillRepoList(layout);
            }
            return;
        }
        // Both values are stored before the refresh, so the next frame finds no difference and
        // doesn't refresh again.
        ModsScreenState::lastPercent = p;
        ModsScreenState::lastRepoStatus = s;
        refreshModsList(layout, resources);
        return;
    }
    if (sizeLanded || moveDirty)
        refreshModsList(layout, resources);
}

// Ends in one of five ways: nothing new chosen, refused, switched at once because no mods need
// moving, moved by a thread, or switched with the mods left behind. Each of them refreshes the
// list.
void chooseModsFolder(UiLayout* layout, ResourceManager* resources) {
    if (ModsMove::moving)
        return;
    const std::string chosen =
        platform::pickFolder("The folder for your mods - pick one on a drive with room for them");
    const std::string current = Mods::folder();
    std::error_code ec;
    // Compares the folders themselves, so another spelling of the same path counts as the same.
    // The check of ec must come after the call that sets it; a failed comparison counts as a
    // different folder.
    const bool same = !chosen.empty() && fs::equivalent(utf8Path(chosen), utf8Path(current), ec) && !ec;
    if (!chosen.empty() && !same) {
        // A new folder inside this one (or this one inside a mod of the new one) would gather itself as a mod
        // or copy into its own source: refused before anything else.
        const std::string refusal = moveRefusal(current, chosen);
        const int count = refusal.empty() ? modFolderCount(current) : 0;
        // An error of setFolder is kept until after the refresh, so that a rewrite of the details
        // there can't remove it.
        std::string stored;
        if (!refusal.empty()) {
            std::lock_guard<std::mutex> hold(ModsMove::mutex);
            ModsMove::resultText = notMovedText(refusal);
        } else if (count == 0) {
            if (!Mods::setFolder(chosen))
                stored = Mods::lastError();
        } else {
            std::string text = count == 1 ? "Move your mod to " : "Move your " + std::to_string(count) + " mods to ";
            text += chosen + "?\n\n" +
                    "Yes: they're copied there now (you can keep using the menu), and the old copies are removed "
                    "the next time the game starts.\nNo: use the new folder; your mods stay in " +
                    current + ".";
            // Cancel matches neither branch below, so the current folder stays in use and nothing
            // is copied.
            const int answer =
                platform::messageBox("Mods folder", text, platform::kBoxYesNoCancel | platform::kBoxIconQuestion);
            if (answer == platform::kAnswerYes) {
                // Set before the thread starts, so that the next poll and the guards on a second
                // move see it at once. The counters are reset here too, or the first progress
                // shown could be that of the last move.
                ModsMove::moving = true;
                ModsMove::bytesDone = 0;
                ModsMove::bytesTotal = 0;
                // std::thread copies both paths, which the detached thread needs because it
                // outlives this call.
                std::thread(moveModsFolder, current, chosen).detach();
            } else if (answer == platform::kAnswerNo && !Mods::setFolder(chosen)) {
                stored = Mods::lastError();
            }
        }
        refreshModsList(layout, resources);
        if (!stored.empty())
            prependDetails(layout, stored);
        return;
    }
    refreshModsList(layout, resources);
}

void addModDialog(UiLayout* layout, ResourceManager* resources) {
    const std::string path =
        platform::pickFile("Add a mod: an old Kestrelia download (.kxd), a .zip, or a mod's mod.json",
                           {{"Mods (.kxd, .zip, mod.json)", {"*.kxd", "*.zip", "mod.json"}}, {"All files", {"*"}}});
    if (path.empty())
        return;
    const ModImport result = importMod(path);
    // The new mod appears among the installed ones, so the screen leaves the repository tab before
    // looking for its row.
    if (ModsScreenState::repoTabShown)
        switchModsTab(layout, resources);
    refreshModsList(layout, resources);
    if (!layout)
        return;
    if (result.ok) {
        if (auto* list = elementOf<UiListBox>(layout, 50002)) {
            // The rows are shifted by one because of the cheat in row 0: shownMods[4] is selected
            // as row 5.
            for (size_t i = 0; i < ModsScreenState::shownMods.size(); ++i)
                if (ModsScreenState::shownMods[i].folder == result.folder)
                    list->setSelected(static_cast<int>(i) + 1);
            showModDetails(layout, resources);
        }
    }
    // Comes last because showModDetails replaces the whole text. The message is shown for a failed
    // import too.
    prependDetails(layout, result.message);
}

} // namespace kx1
