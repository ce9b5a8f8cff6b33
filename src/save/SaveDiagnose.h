#pragma once
// The modes of the console's save diagnostics, each answering its whole reply: the dumps of a saved zoo and of
// a base-game archive, the dung and tank-ground reload checks and the reduced archive of the running zoo.

#include "zoo/Research.h"

#include <string>
#include <vector>

namespace kx1 {

class Goals;
class World;
class ZooReader;

namespace SaveGame {

namespace diagnostics {

constexpr const char* kTaken = "Choose a new diagnostic output.";

// Anything at the path, a dangling link included, counts as taken.
bool taken(const std::string& path);

// Keeps the program-wide state that loading and importing a zoo change (the research with its random picks, and
// the goals the loader would fill) and puts it back when the scope ends; the goals are out of reach meanwhile.
class ProgramStateGuard {
public:
    ProgramStateGuard();
    ~ProgramStateGuard();
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

private:
    Research::Snapshot research_;
    Goals* goals_ = nullptr;
};

// "verify:": the saved zoo loaded into a scratch world, listed.
std::string verifySaved(World& world, const std::string& path);
// "read:" and "-": the decoded fields of an archive; a path reads a file, an empty one the running world's.
std::string readArchiveFile(World& world, const std::string& path);
std::string readArchive(const ZooReader& reader, World& world);
// "wetdungcheck:", "groundcheck:" and "subset:".
std::string wetDungCheck(World& world, const std::string& path);
std::string groundCheck(World& world, const std::string& path);
std::string subset(World& world, const std::string& argument);

} // namespace diagnostics

} // namespace SaveGame

} // namespace kx1
