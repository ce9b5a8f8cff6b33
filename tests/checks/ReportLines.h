#pragma once
// Reading a check's report in the tests: its lines, and whether it holds a line.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace kx1::testkit {

// The lines of `report` that start with `prefix` (all of them for an empty prefix).
inline std::vector<std::string> reportLines(const std::string& report, const std::string& prefix = "") {
    std::vector<std::string> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// Whether `report` holds `line` as a whole line ending in a newline.
inline bool reportHasLine(const std::string& report, const std::string& line) {
    return report.find(line + "\n") != std::string::npos;
}

// Whether one of `lines` starts with `prefix`.
inline bool anyLineStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

} // namespace kx1::testkit
