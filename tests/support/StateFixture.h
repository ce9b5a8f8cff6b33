#pragma once
// A test fixture that saves the program-wide state before each test and puts it back after it.

#include "StateGuard.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace testkit {

class StateTest : public ::testing::Test {
private:
    StateGuard guard_;
};

} // namespace testkit

} // namespace kx1
