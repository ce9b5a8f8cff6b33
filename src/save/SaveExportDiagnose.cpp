// The console's save diagnostics in the Lab's Test Zoo: the running zoo exported to a new base-game archive with
// books and a game screen made from the world's own archive, and the encoder's check of that archive written to a
// new file. The fixture checks and the dumps of the check suites are not part of this build.

#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr const char* kTaken = "Choose a new diagnostic output.";

// Anything at the path, a dangling link included, counts as taken.
bool taken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// The modes of the check suites that take a prefixed argument; empty for an output path.
std::string suiteMode(const std::string& argument, bool exportCurrent) {
    for (const char* prefix : {"wetdungcheck:", "groundcheck:", "subset:", "verify:"})
        if (argument.rfind(prefix, 0) == 0)
            return std::string(prefix, std::char_traits<char>::length(prefix) - 1);
    if (!exportCurrent && argument == "-")
        return "-";
    if (!exportCurrent && argument.rfind("read:", 0) == 0)
        return "read";
    return {};
}

std::string exportCurrent(World& world, const std::string& path) {
    const ZooReader& archive = world.reader;
    ZooSim books;
    if (archive.exact)
        books.start(std::isfinite(archive.cash) ? double(archive.cash) : 0.0, double(archive.booksWord));
    else
        books.start(1000000, 50);
    importCalendar(world, books);
    UiGameScreen screen(world.resources, "", "");
    importResearch(world, &screen);
    UiGameScreen::ScenarioPage page = screen.scenarioPage();
    if (archive.exact && std::isfinite(archive.statusValue))
        page.admission = double(archive.statusValue);
    screen.setScenarioPage(page);
    std::string error;
    if (!writeOriginalFile(path, world, books, &screen, error))
        return error;
    return "Current zoo exported: " + path;
}

std::string validateWriter(const World& world, const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!world.reader.encode(bytes, error))
        return error;
    // Written in place, as a new file only: an output that appeared meanwhile is not replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? kTaken : "Cannot open diagnostic output.";
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return "Cannot write diagnostic output.";
    return "Original-format writer validated: " + path;
}

} // namespace

std::string diagnose(World* world, const std::string& argument, bool exportCurrentZoo) {
    if (!world)
        return "No zoo.";
    if (const std::string mode = suiteMode(argument, exportCurrentZoo); !mode.empty())
        return "'" + mode + "' is not available in this build.";
    if (argument.empty() || taken(argument))
        return kTaken;
    return exportCurrentZoo ? exportCurrent(*world, argument) : validateWriter(*world, argument);
}

} // namespace SaveGame

} // namespace kx1
