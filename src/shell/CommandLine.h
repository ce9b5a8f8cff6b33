#pragma once
// The program's command line: whole, case-sensitive arguments. An option's value is the argument right
// after it; an option whose value is missing counts as absent (start-up refuses a tool option without its
// values, `missingToolValue`); where an option appears more than once the first occurrence that counts wins.
// Arguments that are no option are ignored.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

class CommandLine {
public:
    CommandLine(int argc, char** argv);
    explicit CommandLine(std::vector<std::string> args) : args(std::move(args)) {}

    bool has(const std::string& option) const;
    bool anyStartsWith(const std::string& prefix) const;
    // The argument after the first occurrence of the option that has one.
    std::optional<std::string> value(const std::string& option) const;

    // "--check-update" is given, and whether "--install" follows it directly.
    bool checkUpdate() const { return has("--check-update"); }
    bool installUpdate() const;
    // None of the options that run a tool or embed the window is given: the saved window geometry applies
    // (embedded mode is tested apart).
    bool restoresGeometry() const;

    struct Lab {
        bool host = false;
        std::string map = "deathmtn";
        int port = 0; // 0 for the Lab window
    };
    // The first "--lab" or "--lab-host".
    std::optional<Lab> lab() const;

    struct HdTool {
        enum Kind { Index, Export, Survey, Finish } kind;
        std::vector<std::string> values; // the file; the name and the rest; the rest; the three folders
    };
    // The first high-definition art tool whose values are there.
    std::optional<HdTool> hdTool() const;

    struct MapTool {
        bool panelShots = false; // else the map-rendering tool
        std::string folder;
        std::vector<std::string> values; // panel shots: the map, when given; maps: up to six numbers and names
    };
    // The first "--panel-shots" or "--render-maps" with a folder.
    std::optional<MapTool> mapTool() const;
    // The folder after "--update-ui-checks".
    std::optional<std::string> updateUiChecks() const;

    // The first tool option that lacks the values it needs, as a sentence saying so ("--panel-shots needs an
    // output folder after it"); empty when every tool option has them.
    std::string missingToolValue() const;

    std::vector<std::string> args; // without the program's name
    // Turns a tool's path value (the output folder or file of a tool, the three folders of --hd-finish) into
    // the path the program opens; start-up sets it so that a relative path is taken in the start folder. The
    // tool accessors above apply it; unset, a path stays as given.
    std::function<std::string(const std::string&)> toolPath;

private:
    bool hasValueAt(size_t i) const { return i + 1 < args.size(); }
    std::string pathOf(const std::string& value) const { return toolPath ? toolPath(value) : value; }
};

// The C library's decimal conversion: leading blanks and a sign, then digits; 0 without a number.
long decimal(const std::string& text);

} // namespace kx1
