#pragma once
// Sampling another thread's call stack: a signal sent to the sampled thread makes it record its own stack
// into a fixed buffer, which the sampler then copies. Code addresses are named from the loaded modules'
// symbol tables, so functions that are not exported are named too.

#include <cstdint>
#include <string>

namespace kx1 {

namespace platform {

// The calling thread becomes the one that `captureStack` samples (one per process). False when the signal
// cannot be installed.
bool attachSampledThread();
// Interrupts the sampled thread and copies at most `max` code addresses of its stack, innermost first.
// Answers how many; 0 when no thread is attached or it did not answer within `timeoutMs`.
int captureStack(uint64_t* addresses, int max, int timeoutMs = 50);
// "module!function" for a code address (the module's file name, the demangled function name); "module!?"
// when no function covers it and "?!?" outside every loaded module. Return addresses should be given minus
// one, so that they name the calling function.
std::string codeAddressName(uint64_t address);

} // namespace platform

} // namespace kx1
