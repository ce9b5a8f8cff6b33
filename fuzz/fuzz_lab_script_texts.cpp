// Texts the Lab turns into commands and source: a compiler's output read for its problems, a script's
// argument text split into words, and a function's name and summary written into a new script.

#include "lab/LabApp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    volatile size_t sink = 0;
    for (const BuildProblem& p : buildProblems(lines))
        sink = sink + p.message.size() + p.code.size() + static_cast<size_t>(p.line) + static_cast<size_t>(p.col);
    for (const std::string& word : splitArguments(text))
        sink = sink + word.size();

    // Whatever the name and summary hold, the new script keeps its 23 lines and a plain file stem.
    const size_t cut = text.find('\0');
    const std::string name = text.substr(0, cut), summary = cut == std::string::npos ? "" : text.substr(cut + 1);
    const std::string source = newScriptText(0x4a6acc, name, summary);
    if (std::count(source.begin(), source.end(), '\n') != 23 || !isScriptStem(newScriptStem(0x4a6acc, name)))
        __builtin_trap();
    (void)sink;
    return 0;
}
