// The mod menu check: the Mods screen built inside the harness, what it finds in the mods folder and in its
// list, the first mod switched through the screen's own button and back, and the repository's catalogue when
// its client is here. It works on a scratch mods config only, and puts the config back byte for byte.

#include "checks/CheckKit.h"
#include "checks/PanelShots.h"
#include "mods/ModCrate.h"
#include "mods/Mods.h"
#include "mods/ModsScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Whether the mod of that folder is switched on in the list; off when it is not listed.
bool switchedOn(const std::vector<Mod>& mods, const std::string& folder) {
    for (const Mod& m : mods)
        if (m.folder == folder)
            return m.enabled;
    return false;
}

bool sizesPending() {
    std::lock_guard<std::mutex> hold(FolderSizes::mutex);
    return !FolderSizes::pending.empty();
}

const char* onOff(bool on) {
    return on ? "on" : "off";
}

} // namespace

int PanelShots::modMenuCheck() {
    currentMode = "KX_MODMENU_CHECK";
    ScopeGuard closeTimingFile([this] { closeTimings(); });
    CheckReport report;
    if (!report.open(std::filesystem::path(outDir) / "modmenu-checks.txt")) {
        SDL_Log("[PanelShots] can't write %s/modmenu-checks.txt", outDir.c_str());
        return 1;
    }
    // The check switches a mod in the mods config: only a scratch config that the run was pointed at will do.
    const char* scratchConfig = std::getenv("KX1_MODS_CONFIG");
    if (!scratchConfig || !*scratchConfig) {
        report.fail("the mod menu check works on a scratch mods config only: KX1_MODS_CONFIG is not set");
        report.close();
        return 1;
    }
    // The config comes back byte for byte right after the switch and its undoing (or on any way out before);
    // a run ended meanwhile ends once it is back.
    KeptFile savedConfig(utf8Path(Mods::configPath()));
    if (!savedConfig.ok()) {
        report.fail("the mods config " + Mods::configPath() + " can be kept to be put back");
        report.close();
        return 1;
    }
    ValueGuard<bool> loadMods(Mods::loadModsFlag);
    ValueGuard<bool> repoTab(ModsScreenState::repoTabShown, false);
    int missingPictures = 0;
    auto picture = [&](const char* name, UiLayout* layout) {
        if (!shootLayout(name, layout))
            ++missingPictures;
    };

    std::unique_ptr<UiLayout> layout(buildModsScreen(resources, "ui/scenario.lyt"));
    UiListBox* list = layout ? dynamic_cast<UiListBox*>(layout->findElement(50002)) : nullptr;

    const std::vector<Mod> mods = Mods::list();
    report.line("mods in the folder: " + std::to_string(mods.size()));
    for (const Mod& m : mods)
        report.line("     " + m.folder + " (" + m.name + ") " + onOff(m.enabled));
    report.line("rows in the list: " + std::to_string(list ? static_cast<int>(list->rows.size()) : -1));
    picture("modmenu_list", layout.get());

    if (list && !mods.empty()) {
        const std::string folder = mods.front().folder;
        const bool before = mods.front().enabled;
        list->setSelected(1); // row 0 is the unlimited-money entry
        showModDetails(layout.get(), resources);
        modsScreenAction(layout.get(), resources);
        const bool after = switchedOn(Mods::list(), folder);
        report.check("the menu switches " + folder + " " + onOff(!before), after != before);
        picture("modmenu_toggled", layout.get());
        modsScreenAction(layout.get(), resources);
        report.line(std::string("     put back: ") + onOff(switchedOn(Mods::list(), folder)));
    }
    if (!savedConfig.restore())
        report.fail("the mods config " + Mods::configPath() + " put back as it was");

    // The folder sizes are measured in the background; the picture waits for them, a limited while.
    for (int i = 0; i < 100; ++i) {
        updateModsScreen(layout.get(), resources);
        if (!sizesPending())
            break;
        SDL_Delay(50);
    }
    updateModsScreen(layout.get(), resources);
    picture("modmenu_sizes", layout.get());

    if (list)
        for (const Mod& m : mods) {
            if (m.picture.empty())
                continue;
            for (int row = 0; row < static_cast<int>(list->rows.size()); ++row) {
                list->setSelected(row);
                if (list->selectedKey() == m.folder)
                    break;
            }
            showModDetails(layout.get(), resources);
            report.line("     picture of " + m.folder + ": " + m.picture);
            picture("modmenu_picture", layout.get());
            break;
        }

    if (ModCrate::available()) {
        switchModsTab(layout.get(), resources);
        for (int i = 0; i < 400; ++i) {
            updateModsScreen(layout.get(), resources);
            const int status = ModCrate::status();
            if (status == 3 || status == 4)
                break;
            SDL_Delay(50);
        }
        updateModsScreen(layout.get(), resources);
        report.line("     repository: " + ModCrate::statusText());
        for (const RepoMod& entry : ModCrate::catalogue())
            for (const RepoPart& part : entry.parts) {
                const std::string version = ModCrate::installedVersion(entry, part);
                report.line("     repo " + entry.id + "/" + part.id + ": " +
                            (version.empty() ? std::string("not in your mods") : "in your mods, " + version));
            }
        picture("modmenu_repo", layout.get());
        switchModsTab(layout.get(), resources);
    } else {
        report.line("     (no repository client in this copy)");
    }

    layout.reset();
    const bool closed = report.close();
    if (missingPictures > 0)
        SDL_Log("[ModMenu] %d pictures could not be written", missingPictures);
    return closed && report.failures() == 0 && missingPictures == 0 ? 0 : 1;
}

} // namespace kx1
