/*
 * Reads and sets the calling thread's nice value; the guard class lowers the priority when made
 * and asks for the remembered value when destroyed. Both ends act on whichever thread runs them,
 * so a guard must be destroyed on the thread that made it.
 */
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kx1 {

namespace platform {

namespace {

// Below normal: a few steps of nice above the thread's own.
constexpr int kBelowNormalSteps = 5;

id_t thisThread() {
    return static_cast<id_t>(syscall(SYS_gettid));
}

} // namespace

bool threadNice(int& nice) {
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, thisThread());
    // A nice value of -1 is legal, so it counts as a failure only together with errno.
    if (value == -1 && errno != 0)
        return false;
    nice = value;
    return true;
}

bool setThreadNice(int nice) {
    return setpriority(PRIO_PROCESS, thisThread(), nice) == 0;
}

BelowNormalPriority::BelowNormalPriority() {
    if (!threadNice(old))
        old = 0;
    // 19 is the highest nice value: 3 becomes 8, while 17 stops at 19.
    setThreadNice(std::min(old + kBelowNormalSteps, 19));
}

BelowNormalPriority::~BelowNormalPriority() {
    setThreadNice(old);
}

} // namespace platform

} // namespace kx1
