#pragma once
// Writing a file so that a crash or a full disk never leaves it torn: the bytes go to a temporary file
// beside the target, which is flushed to disk and renamed over the target.

#include <filesystem>
#include <string>

namespace kx1 {

namespace platform {

// Writes `bytes` to `target` through a temporary file in the same folder. Answers false (and leaves the
// old file as it was) when anything fails; the temporary file is removed then.
bool replaceFileContents(const std::filesystem::path& target, const std::string& bytes);

} // namespace platform

} // namespace kx1
