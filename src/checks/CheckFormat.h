#pragma once
// printf-style formatting into a string of the length the text needs, for report lines built from C formats.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kx1 {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline std::string
checkFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return out;
}

} // namespace kx1
