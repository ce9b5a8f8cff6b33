#pragma once
// Writing a file so that a crash or a full disk never leaves it torn: the bytes go to a temporary file
// beside the target, which is flushed to disk and renamed over the target.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace kx1 {

namespace platform {

// Writes `bytes` to `target` through a temporary file in the same folder. Answers false (and leaves the
// old file as it was) when anything fails; the temporary file is removed then.
bool replaceFileContents(const std::filesystem::path& target, const std::string& bytes);

// Gives the finished file `temp` the name `target` only when no file of that name exists; `temp` is gone
// afterwards either way. False when the name was taken or the file could not be linked.
bool publishNewFile(const std::filesystem::path& temp, const std::filesystem::path& target);

// What reading a whole file found.
enum class ReadStatus { Ok, Missing, NotRegular, Unreadable, TooLarge };

// Reads the regular file at `path` into `bytes`, at most `maxBytes` of it: a folder, a device or a file
// larger than that is refused without reading. `bytes` is empty unless the answer is Ok.
ReadStatus readRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string* bytes);
// A few words on what went wrong, for messages: "can't be read", "is a folder, not a file", ...
const char* readStatusText(ReadStatus status);

// True when `path` exists but may not be written: no write permission for anyone, or none for us.
bool existsReadOnly(const std::filesystem::path& path);

// For tests: reads of the files for which `fails` answers true end as Unreadable, as under missing
// permissions (which the superuser does not have). An empty function turns it off.
void setReadFailureStandIn(std::function<bool(const std::string& path)> fails);

} // namespace platform

} // namespace kx1
