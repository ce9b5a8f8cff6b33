/*
 * Checks that ScopedHook brings the previous value back after an early return, a normal end and
 * nested scopes, for both a std::function and a plain function pointer.
 */
#include "foundation/ScopedHook.h"

#include <gtest/gtest.h>

#include <functional>

namespace kx1 {

namespace {

std::function<int()> hook = [] { return 1; };
int (*pointer)() = nullptr;

int two() {
    return 2;
}

TEST(ScopedHook, ThePreviousValueComesBackHoweverTheScopeEnds) {
    int calls = 0;
    auto leaveEarly = [&](bool early) {
        ScopedHook set(hook, [&calls] { return ++calls; });
        if (early)
            return; // as a failed assertion leaves a test
        hook();
    };
    leaveEarly(true);
    EXPECT_EQ(hook(), 1);
    leaveEarly(false);
    // Only the second run reaches hook(); the first returned before it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hook(), 1);

    {
        ScopedHook outer(pointer, two);
        {
            // Null is a value like others: inner sets it, then gives back two.
            ScopedHook inner(pointer, nullptr);
            EXPECT_EQ(pointer, nullptr);
        }
        EXPECT_EQ(pointer(), 2);
    }
    EXPECT_EQ(pointer, nullptr);
}

} // namespace

} // namespace kx1
