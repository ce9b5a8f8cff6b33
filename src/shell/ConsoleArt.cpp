/*
 * Carries out the console's two art commands and answers each with a text listing. Both apply the
 * requested change first and build the listing afterwards; without a usable request they only
 * list. The shader command changes single shaders and their settings, while the HD art command
 * switches every mod that has an "hd" folder at once and then has the art and the shaders read
 * again.
 */
#include "shell/ConsoleArt.h"

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "mods/Mods.h"
#include "objects/DrawList.h"
#include "render/HdArt.h"
#include "render/Shaders.h"
#include "shell/ConsoleWorld.h"
#include "world/World.h"

#include <cstdio>
#include <filesystem>

namespace kx1 {

namespace {

// Changes only A to Z; other bytes, such as those of accented letters, stay as they are.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string shaderListing() {
    const std::vector<Shaders::Shader>& list = Shaders::all();
    if (list.empty())
        return "No shader mods switched on (" + Mods::folder() + ")";
    std::string out;
    for (const Shaders::Shader& s : list) {
        if (!out.empty())
            out += "\n";
        out += s.id + "  " + s.stage + "  " + (s.enabled ? "on" : "off");
        if (s.failed)
            out += "  FAILED: " + s.error;
        for (const Shaders::Param& p : s.params) {
            char line[256];
            // snprintf cuts a long line to the buffer, so a long setting name cannot overrun it.
            std::snprintf(line, sizeof line, "\n    %-18s %g  (%g-%g)", p.name.c_str(), double(p.value), double(p.min),
                          double(p.max));
            out += line;
        }
    }
    return out;
}

} // namespace

std::string shaderCommand(const std::vector<std::string>& words) {
    std::string target = words.size() > 1 ? words[1] : "";
    // Used when no id matches: the first word is then the target and the setting starts at word 2.
    size_t next = 2;
    // The id may span several words; the longest match wins.
    std::string joined;
    // For "shader my mod/id on" the joined text grows from "my" to "my mod/id"; if that is an id,
    // next becomes 3, where "on" stands. Case is ignored in the match, but target takes the list's
    // own spelling.
    for (size_t i = 1; i < words.size(); ++i) {
        joined += (i > 1 ? " " : "") + words[i];
        for (const Shaders::Shader& s : Shaders::all())
            if (lowered(joined) == lowered(s.id)) {
                target = s.id;
                next = i + 1;
            }
    }
    // "on" and "off" are tested first, so they are never read as setting names. A setting without
    // a value changes nothing.
    if (next < words.size() && (words[next] == "on" || words[next] == "off"))
        Shaders::setEnabled(target, words[next] == "on");
    else if (next + 1 < words.size())
        Shaders::saveValue(target, words[next], static_cast<float>(numberArg(words, next + 1, 0)));
    return shaderListing();
}

std::string hdartCommand(World& world, const std::vector<std::string>& words) {
    // These are copies, so the loops below do not depend on the mod list staying unchanged while
    // mods are switched.
    std::vector<Mod> hdMods;
    for (const Mod& m : Mods::list()) {
        // With an error code the test does not throw; a folder that cannot be examined counts as
        // having no HD art.
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::path(m.path) / "hd", ec))
            hdMods.push_back(m);
    }
    if (hdMods.empty())
        return "No HD art mods in " + Mods::folder();
    const bool wish = words.size() > 1 && (words[1] == "on" || words[1] == "off");
    if (wish) {
        for (const Mod& m : hdMods)
            Mods::setEnabled(m.folder, words[1] == "on");
        // Done once after all the switches, so both reads see the final choice.
        HdArt::rescan();
        Shaders::scan();
    }
    std::string out;
    for (const Mod& m : hdMods) {
        if (!out.empty())
            out += "\n";
        // The copies still hold the state from before the switch, so after a request its word is
        // shown instead of m.enabled.
        out += m.name + "  " + (wish ? words[1] : (m.enabled ? "on" : "off"));
    }
    out += HdArt::active() ? "\n(HD art at work: zoom in)" : "\n(no HD art at work)";
    out += '\n';
    out += HdArt::summary();
    const LayeredDrawStats& stats = layeredDrawStats();
    char line[160];
    std::snprintf(line, sizeof line, "\nthe map last drawn at %.2fx%s; layered %d, direct %d",
                  double(world.renderer.effectiveZoom()), Animation::zoomedInAllowed ? " from its zoomed-in art" : "",
                  static_cast<int>(stats.layered), static_cast<int>(stats.direct));
    out += line;
    // Explains a listing that says "on" while no art appears: the general switch overrides the
    // single mods.
    if (!ExtraFlags::mods)
        out += "\n(Load mods is off: none load)";
    return out;
}

} // namespace kx1
