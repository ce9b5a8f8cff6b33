#pragma once
// The import check of a base-game saved zoo: what the importer restored compared with the archive the Test
// Zoo still holds, then the zoo saved in the own format, in the base game's format and as a combined .zoo and
// loaded back into scratch worlds. Reached through the console word "saveimportcheck".

#include <string>

namespace kx1 {

class World;

namespace SaveGame {

// Runs every check on the running world and answers the report ("PASS "/"FAIL " lines and the closing
// "N/M original-save checks passed"), or the refusal when the world holds no decoded base-game archive. The
// world, the research tree and the goals are as they were afterwards; temporary files live in a private
// folder that is removed before it answers.
std::string checkOriginalImport(World& world);

} // namespace SaveGame

} // namespace kx1
