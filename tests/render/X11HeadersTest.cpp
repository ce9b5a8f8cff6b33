// X11's headers name a type Window and a structure Display, as the program's window and display code does; the
// program's own live in its namespace, so a file that needs both (the embedded mode talks to X11) compiles.

// The order of these includes is the point of the test; the test framework comes first because X11's macros
// (None, Bool, ...) would break its own headers.
// clang-format off
#include <gtest/gtest.h>

#include <type_traits>

#include <X11/Xlib.h>

#include "render/Display.h"
#include "render/Window.h"
// clang-format on

namespace kx1 {
namespace {

TEST(X11Headers, TheProgramsWindowAndDisplayLiveBesideX11s) {
    static_assert(!std::is_same_v<::Window, kx1::Window>);
    static_assert(std::is_class_v<kx1::Window>);
    static_assert(std::is_class_v<::Display>);
    ::Window none = 0;
    EXPECT_EQ(none, 0u);
}

} // namespace
} // namespace kx1
