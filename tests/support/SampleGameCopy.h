#pragma once
// The sample game folder the build writes once, shared by the tests and benchmarks: a test that changes the
// folder (or runs the program in it) works on a copy, one that only reads it reads it in place. Without the
// build's folder the folder is written afresh. Header only: the generator links this folder's library
// (kx1testkit), so code that calls the generator cannot live in that library.

#include "SampleGame.h"
#include "SampleGameFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace kx1 {

namespace testkit {

// Puts the sample game folder at `dest` (created when missing): a copy of the build's folder, or the folder
// written afresh without it. False with a reason on failure.
inline bool copySampleGame(const std::filesystem::path& dest, std::string* error) {
    const std::filesystem::path built = builtSampleGame();
    if (built.empty())
        return sample::writeSampleGame(dest, error);
    std::error_code ec;
    std::filesystem::create_directories(dest, ec);
    if (!ec)
        std::filesystem::copy(
            built, dest, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
            ec);
    if (ec) {
        if (error)
            *error = "cannot copy " + built.string() + " to " + dest.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// A sample game folder to read in place: the build's, or without it the folder written into `spare`. Empty,
// with a reason, when neither could be had.
inline std::filesystem::path sampleGameToRead(const std::filesystem::path& spare, std::string* error) {
    const std::filesystem::path built = builtSampleGame();
    if (!built.empty())
        return built;
    return sample::writeSampleGame(spare, error) ? spare : std::filesystem::path();
}

} // namespace testkit

} // namespace kx1
