#pragma once
// Saving and loading zoos. This first form only remembers the last saved or loaded file; it has no file
// dialogs yet.

#include <string>

namespace kx1 {

namespace SaveGame {

// The remembered file (section "user", key "lastfile" of zoo.ini); empty when none.
std::string lastFile();
// Stores the path; an empty path forgets the file.
void rememberLastFile(const std::string& path);
// The file dialog for loading a zoo: the chosen path, empty when cancelled.
std::string askLoadPath();
const std::string& lastError();

} // namespace SaveGame

} // namespace kx1
