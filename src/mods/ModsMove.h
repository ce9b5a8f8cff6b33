#pragma once
// Moving the mods folder: a detached worker copies every mod folder into the new folder (a mod folder that
// is a link is linked again), and only when all of them arrived switches mods.cfg to the new folder and lists
// the old folders for the clean-up at the next start. Nothing is deleted during the move.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace kx1 {

struct ModsMove {
    static std::atomic<bool> moving;
    static std::atomic<bool> finished;
    static std::atomic<int64_t> bytesDone;
    static std::atomic<int64_t> bytesTotal;
    static std::string resultText; // guarded by mutex
    static std::mutex mutex;
};

// The worker's body.
void moveModsFolder(std::string from, std::string to);
// The progress line of a running move, else the sentence that ended the last one.
std::string moveModsStatus();
// Why the mods can't move from `from` to `to`: the new folder lies inside the mods folder, or the mods folder
// inside a folder the move would copy into. Empty when they can.
std::string moveRefusal(const std::string& from, const std::string& to);
// The sentence of a move that didn't happen.
std::string notMovedText(const std::string& failure);

} // namespace kx1
