#pragma once
// The user's language as a Windows language id (LCID), which the base game's item files use to name their
// per-language sections. Taken from the locale environment: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty.

#include <cstdint>
#include <string>

namespace kx1 {

namespace platform {

// The language id of the user's locale; 1033 (US English) when the locale is unset or unknown.
uint32_t userDefaultLcid();

// The language id of a POSIX locale name such as "de_DE.UTF-8" or "pt_BR@euro": the language and territory
// when the pair is known, else the language's usual id, else 1033.
uint32_t lcidForLocale(const std::string& locale);

} // namespace platform

} // namespace kx1
