#pragma once
// The base game's language libraries: DLLs in the game folder whose names begin with "lang" (lang0.dll,
// lang100.dll, lang200.dll, ...). Their numbered strings go into the ResourceManager's string table; the
// longer named texts (scenario stories and descriptions, resources of type "TEXT") are read on demand here.

#include <string>
#include <system_error>
#include <vector>

struct SDL_Surface;

namespace kx1 {

// The text of the "TEXT" resource `name` from the first language library, in byte order of the file names,
// that has a non-empty one; carriage returns removed, converted from code page 1252 to UTF-8. Answers are
// kept for the whole run (empty ones too). Main thread only.
std::string languageText(const std::string& name);

// Which language library and loading picture the game uses: always 3.
int languageLevel();
// The library of a language level: lang200.dll for 3 and 2, lang100.dll for 1, else lang0.dll.
std::string languageDllName(int level);

// The paths of the language libraries directly in the folder, sorted by their bytes: the entries whose names,
// A to Z lower-cased, start with "lang" and end in ".dll". Listing stops at the first error, which is put in
// `error`, and answers what was found until then.
std::vector<std::string> languageLibraries(const std::string& folder, std::error_code& error);

// A cursor picture enlarged `factor` times with nearest-neighbour sampling, with the hot spot moved to match.
// Answers a new surface (the caller frees both), or null for a factor of 1 or less or when no surface can be
// made, leaving the hot spot as it was.
SDL_Surface* enlargeCursor(SDL_Surface* picture, int factor, int* hotX, int* hotY);

} // namespace kx1
