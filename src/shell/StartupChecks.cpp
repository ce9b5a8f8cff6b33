/*
 * Gives start-up usable settings whatever state the player's file is in, and finds out why the
 * start screen can't be laid out. Both functions hand trouble back as text for the player instead
 * of failing, and an empty text means there is nothing to report. Settings come from the file when
 * it holds any, else from the built-in default text; the layout is sought through the
 * ResourceManager.
 */
#include "shell/StartupChecks.h"

#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "platform/CaseLookup.h"
#include "platform/FileReplace.h"
#include "shell/StartScreen.h"

#include <filesystem>
#include <vector>

namespace kx1 {

std::unique_ptr<Config> readRunSettings(const std::string& path, std::string* problem) {
    problem->clear();
    std::string bytes;
    platform::ReadStatus status = platform::readRegularFile(path, IniReader::kMaxFileBytes, &bytes);
    const std::string& defaults = Paths::defaultSettingsText();
    if (status == platform::ReadStatus::Ok) {
        auto reader = std::make_unique<IniReader>(bytes.data(), bytes.size());
        // Bytes without a section header fall through to the default text below, even though the
        // read itself went well.
        if (hasSectionHeader(bytes)) {
            // Without its list of resource folders the game finds none of its screens: the default list serves.
            if (reader->get("resource", "path", "").empty())
                reader->set("resource", "path",
                            IniReader(defaults.data(), defaults.size()).get("resource", "path", ""));
            return std::make_unique<Config>(std::move(reader));
        }
    }
    // Ok here means the file was read but has no section header. A missing or empty file sets no
    // problem, so the defaults then apply silently.
    if (status == platform::ReadStatus::Ok && !bytes.empty())
        *problem = "holds no settings (it isn't a settings file)";
    else if (status != platform::ReadStatus::Ok && status != platform::ReadStatus::Missing)
        *problem = platform::readStatusText(status);
    return std::make_unique<Config>(std::make_unique<IniReader>(defaults.data(), defaults.size()));
}

std::string startScreenProblem(ResourceManager* resources) {
    const std::string name = uiFile("startup.lyt");
    if (!resources->locate(name).empty()) {
        std::string text = resources->getText(name);
        if (IniReader(text.data(), text.size()).getSections().empty())
            return name + " is damaged: it holds no screen elements";
        return {};
    }
    // The layout is missing: say which of the game's archives of screens cannot be read, if one cannot.
    std::string problem = name + " isn't in the game's data";
    // The archives are looked up from the current folder, ignoring case. An absent one adds
    // nothing to the text; only one that exists but whose directory can't be read is named.
    for (const char* archive : {"ui.kxd", "xpack1/ui.kxd", "xpack2/ui.kxd"}) {
        std::filesystem::path found = platform::resolveCaseInsensitive(".", archive);
        std::vector<std::string> names;
        std::error_code ec;
        if (!found.empty() && std::filesystem::is_regular_file(found, ec) &&
            !KxdFile(found.string()).readCentralDirectory(names))
            problem += std::string("; ") + archive + " is damaged: it isn't an archive that can be read";
    }
    return problem;
}

} // namespace kx1
