#pragma once
// Calls into code loaded while the program runs (a lab script) with its crashes caught: a C++ exception
// thrown out of it, or a fault signal (a bad memory access, a division by zero, an illegal instruction) raised
// inside it. Each is answered as a code in the numbering the Lab reports crashes in.

#include <cstdint>

namespace kx1 {

namespace platform {

constexpr uint32_t kCrashAccessViolation = 0xC0000005;
constexpr uint32_t kCrashIllegalInstruction = 0xC000001D;
constexpr uint32_t kCrashIntegerDivideByZero = 0xC0000094;
constexpr uint32_t kCrashFloatingPoint = 0xC0000090;
constexpr uint32_t kCrashCppException = 0xE06D7363;

// Calls `call(context)` and answers 0 when it returned normally, else the crash's code. Only for the
// thread that owns the code being called; calls may nest only through separate threads. A fault jumps
// straight back here, so what the called code held on its stack is not cleaned up.
uint32_t guardedCall(void (*call)(void* context), void* context);

} // namespace platform

} // namespace kx1
