#pragma once
// The calling thread's scheduling priority, as its nice value (higher is lower priority): background work
// lowers it while it runs.

namespace kx1 {

namespace platform {

// The calling thread's nice value; false when it cannot be read.
bool threadNice(int& nice);
// Sets the calling thread's nice value; false when the system refuses (an unprivileged thread may only lower
// its priority).
bool setThreadNice(int nice);

// Lowers the calling thread's priority below normal while it lives, then puts the old one back (normal when
// the old one could not be read).
class BelowNormalPriority {
public:
    BelowNormalPriority();
    ~BelowNormalPriority();
    BelowNormalPriority(const BelowNormalPriority&) = delete;
    BelowNormalPriority& operator=(const BelowNormalPriority&) = delete;

private:
    int old = 0;
};

} // namespace platform

} // namespace kx1
