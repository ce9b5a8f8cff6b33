#pragma once
// Unpacking a zip into a folder, in the process through libarchive. Every entry is checked before anything
// is written: an entry with an absolute name, a ".." step, a link or a device, or beyond the size caps,
// refuses the whole zip, so that nothing is ever written outside the folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kx1 {

// The caps of one zip: entries, bytes of one entry and bytes of all of them.
constexpr size_t kZipMaxEntries = 65536;
constexpr uint64_t kZipMaxEntryBytes = 1ull << 30;
constexpr uint64_t kZipMaxTotalBytes = 4ull << 30;

// A zip entry's name that stays inside the folder it is unpacked into: not empty, relative (no leading
// separator, no drive), no ".." step between separators of either kind, no NUL.
bool safeZipEntryName(const std::string& name);

// Unpacks every entry of `zip` into the existing `folder` with its relative folders. False when the zip can't
// be read or written out; when an entry itself is refused, `refusedEntry` (if given) receives its name and
// nothing was written. Files written before a later failure stay in `folder`.
bool unpackZip(const std::filesystem::path& zip, const std::filesystem::path& folder,
               std::string* refusedEntry = nullptr);

// The entry names of a zip as they are on disk now, in the archive's order; false when it can't be read.
bool listZipEntries(const std::filesystem::path& zip, std::vector<std::string>& names);

} // namespace kx1
