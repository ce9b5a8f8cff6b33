#pragma once
// Single-key access to the settings file zoo.ini (Paths::configFile): read a key with a default, or
// rewrite one key while keeping every other line as it is.

#include <string>

namespace kx1 {

// The value, or the default when missing or empty. Sections "ui" and "scenario" fall back to the base
// game's own zoo.ini in the game folder.
std::string readSetting(const std::string& section, const std::string& key, const std::string& def);
// The base-10 number at the start of the value; the default for anything that is not a 32-bit number.
int readSettingInt(const std::string& section, const std::string& key, int def);
// Sets one key, keeping the file's other lines; the file is replaced whole through a temporary file, unless
// it already reads exactly as it would be written (then it is left untouched).
// Answers false when it could not be written (the old file is then unchanged), and also when the file is
// there but cannot be read, is no regular file, is read-only or is text without a section header: such a
// file is never replaced.
bool writeSetting(const std::string& section, const std::string& key, const std::string& value);
bool writeSettingInt(const std::string& section, const std::string& key, int value);
// True when the text has a line that is a section header; a text without any holds no settings.
bool hasSectionHeader(const std::string& text);
// The text without leading and trailing spaces, tabs and carriage returns.
std::string trimBlanks(const std::string& text);

} // namespace kx1
