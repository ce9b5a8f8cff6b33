/*
 * Answers questions about the program's arguments by scanning the stored list afresh on each call,
 * so no parsed state is kept. Simple lookups return whether an option is there or what follows it;
 * the tool accessors gather several arguments into a small struct and pass folders and files
 * through toolPath. That function must therefore be set before those accessors are called if it is
 * to have an effect.
 */
#include "shell/CommandLine.h"

#include <cstdlib>

namespace kx1 {

CommandLine::CommandLine(int argc, char** argv) {
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
}

bool CommandLine::has(const std::string& option) const {
    for (const std::string& a : args)
        if (a == option)
            return true;
    return false;
}

// An argument shorter than the prefix does not match, and an empty prefix matches any argument.
bool CommandLine::anyStartsWith(const std::string& prefix) const {
    for (const std::string& a : args)
        if (a.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// The next argument is taken as it stands, even when it looks like an option itself: "--a --b"
// gives "--b" for "--a".
std::optional<std::string> CommandLine::value(const std::string& option) const {
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == option && hasValueAt(i))
            return args[i + 1];
    return std::nullopt;
}

bool CommandLine::installUpdate() const {
    // The first "--check-update" decides alone; a later one followed by "--install" is not looked
    // at.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--check-update")
            return hasValueAt(i) && args[i + 1] == "--install";
    return false;
}

bool CommandLine::restoresGeometry() const {
    for (const char* option : {"--lab-host", "--lab", "--panel-shots", "--render-maps", "--check-update", "--hd-export",
                               "--hd-finish", "--hd-survey", "--hd-index", "--update-ui-checks"})
        if (has(option))
            return false;
    return true;
}

std::optional<CommandLine::Lab> CommandLine::lab() const {
    for (size_t i = 0; i < args.size(); ++i) {
        Lab lab;
        if (args[i] == "--lab") {
            // Without a following argument the struct's default map stays.
            if (hasValueAt(i))
                lab.map = args[i + 1];
            return lab;
        }
        if (args[i] == "--lab-host") {
            lab.host = true;
            lab.port = 18490;
            // A following argument that is no number leaves the default port.
            if (hasValueAt(i)) {
                const std::string& v = args[i + 1];
                char* end = nullptr;
                long port = std::strtol(v.c_str(), &end, 10);
                // strtol leaves end at the start when it found no number. "8080x" still gives
                // 8080, while "x" keeps 18490.
                if (end != v.c_str())
                    lab.port = static_cast<int>(port);
            }
            return lab;
        }
    }
    return std::nullopt;
}

std::optional<CommandLine::HdTool> CommandLine::hdTool() const {
    auto rest = [&](size_t from) { return std::vector<std::string>(args.begin() + from, args.end()); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A tool option without its values does not end the search, so a later complete one can
        // still be found.
        if (a == "--hd-index" && hasValueAt(i))
            return HdTool{HdTool::Index, {pathOf(args[i + 1])}};
        if (a == "--hd-export" && hasValueAt(i)) {
            HdTool tool{HdTool::Export, rest(i + 1)};
            tool.values[0] = pathOf(tool.values[0]); // the folder; the prefixes are names of the game's data
            return tool;
        }
        // Needs no values: as the last argument it gives an empty list, since rest then starts at
        // the end.
        if (a == "--hd-survey")
            return HdTool{HdTool::Survey, rest(i + 1)};
        // All three folders must exist: with the option at index 0, at least four arguments are
        // needed.
        if (a == "--hd-finish" && i + 3 < args.size())
            return HdTool{HdTool::Finish, {pathOf(args[i + 1]), pathOf(args[i + 2]), pathOf(args[i + 3])}};
    }
    return std::nullopt;
}

std::optional<CommandLine::MapTool> CommandLine::mapTool() const {
    // Stopping one short guarantees a folder at i + 1; writing i + 1 instead of size() - 1 also
    // keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--panel-shots" && args[i] != "--render-maps")
            continue;
        MapTool tool;
        tool.panelShots = args[i] == "--panel-shots";
        tool.folder = pathOf(args[i + 1]);
        // Further arguments are taken up to this limit and the rest ignored: "--panel-shots out m1
        // m2" gives the folder "out" and the value "m1".
        size_t count = tool.panelShots ? 1 : 6;
        for (size_t j = i + 2; j < args.size() && tool.values.size() < count; ++j)
            tool.values.push_back(args[j]);
        return tool;
    }
    return std::nullopt;
}

std::optional<std::string> CommandLine::updateUiChecks() const {
    if (std::optional<std::string> folder = value("--update-ui-checks"))
        return pathOf(*folder);
    return std::nullopt;
}

std::string CommandLine::missingToolValue() const {
    struct Needs {
        const char* option;
        size_t count;
        const char* what;
    };
    static const Needs tools[] = {
        {"--panel-shots", 1, "an output folder"},
        {"--render-maps", 1, "an output folder"},
        {"--update-ui-checks", 1, "an output folder"},
        {"--import-mod", 1, "the path of the mod"},
        {"--hd-index", 1, "the file to write"},
        {"--hd-export", 1, "an export folder"},
        {"--hd-finish", 3, "three folders (the export, the upscaled pictures and the HD folder)"},
    };
    // Counts the arguments left after the option: "--hd-finish a b" leaves 3 - 0 - 1 = 2, fewer
    // than 3, so the sentence is returned.
    for (size_t i = 0; i < args.size(); ++i)
        for (const Needs& t : tools)
            if (args[i] == t.option && args.size() - i - 1 < t.count)
                return std::string(t.option) + " needs " + t.what + " after it";
    return {};
}

// Conversion stops at the first character that does not fit, so "12abc" gives 12; a number too
// large for long is held at its limit.
long decimal(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace kx1
