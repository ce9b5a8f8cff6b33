/*
 * Runs a callback with four fault signals diverted, so that a fault comes back as a code.
 * guardedCall installs onFault and points guardJump at its own jump buffer; a fault on that thread
 * stores the signal in guardSignal and jumps back, where codeOf translates it. The earlier
 * handlers and jump target are restored before the return.
 */
#include "platform/CrashGuard.h"

#include <setjmp.h>
#include <signal.h>

#include <cstring>

namespace kx1 {

namespace platform {

namespace {

thread_local sigjmp_buf* guardJump = nullptr;
thread_local volatile sig_atomic_t guardSignal = 0;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void onFault(int signal, siginfo_t* info, void*) {
    if (!guardJump) {
        // A fault outside a guarded call on this thread: let the default action end the program.
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    // An integer fault is stored negated to keep it apart from a floating-point one: -SIGFPE
    // becomes kCrashIntegerDivideByZero, for an integer overflow too.
    guardSignal =
        signal == SIGFPE && info && (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF) ? -signal : signal;
    siglongjmp(*guardJump, 1);
}

uint32_t codeOf(int signal) {
    switch (signal) {
    case -SIGFPE:
        return kCrashIntegerDivideByZero;
    case SIGFPE:
        return kCrashFloatingPoint;
    case SIGILL:
        return kCrashIllegalInstruction;
    default:
        return kCrashAccessViolation;
    }
}

} // namespace

uint32_t guardedCall(void (*call)(void* context), void* context) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[4];
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &action, &previous[i]);

    sigjmp_buf jump;
    sigjmp_buf* outer = guardJump;
    uint32_t code = 0;
    // The first pass gives 0; siglongjmp returns here with 1, the saved signal mask restored, and
    // so enters the else branch.
    if (sigsetjmp(jump, 1) == 0) {
        guardJump = &jump;
        try {
            call(context);
        } catch (...) {
            code = kCrashCppException;
        }
    } else {
        code = codeOf(guardSignal);
    }
    guardJump = outer;
    for (int i = 0; i < 4; ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    return code;
}

} // namespace platform

} // namespace kx1
