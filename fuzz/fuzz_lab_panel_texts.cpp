// What the Lab window's panels read from outside: the knowledge base's two files, a citation's source file,
// and the Ghidra bridge's answers (decompiled code, the function list), worked out as the panels work them out.

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "foundation/Json.h"
#include "lab/KnowledgeBase.h"
#include "lab/LabPanels.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quieted = (SDL_LogSetOutputFunction(fuzzkit::quiet, nullptr), true);
    (void)quieted;
    const std::vector<std::string> f = fuzzkit::fields(data, size, 5);
    const std::filesystem::path& root = fuzzkit::scratchFolder();
    fuzzkit::put(root / "re" / "knowledge.json", f[0]);
    fuzzkit::put(root / "re" / "engine_refs.csv", f[1]);
    KnowledgeBase kb;
    kb.load(root);

    // Decompiled code, as the answer's text and as bytes: the hints hold only what the scan can find.
    for (const std::string& code : {Json::parse(f[2])["c"].str(""), f[2]}) {
        const CodeHints hints = scanCodeHints(code);
        for (int n : hints.numbers)
            if (n < 0 || n > 999999)
                __builtin_trap();
        for (size_t i = 1; i < hints.offsets.size(); ++i)
            if (hints.offsets[i - 1] >= hints.offsets[i])
                __builtin_trap();
        hintLines(hints, kb);
        for (const std::string& line : codeLines(code))
            if (line.find('\n') != std::string::npos)
                __builtin_trap();
    }

    // Ghidra's function list: one row per element, the filter over each row's lower case.
    const Json list = Json::parse(f[3]);
    const std::vector<FunctionRow> rows = functionRows(list, kb);
    if (rows.size() != list["functions"].items.size())
        __builtin_trap();
    const std::string filter = lowerText(f[4].substr(0, 8));
    for (const FunctionRow& row : rows)
        if (filterMatches(filter, row.label) != (filter.empty() || row.lower.find(filter) != std::string::npos))
            __builtin_trap();

    // Each citation's place, and the lines it shows of a source file: at most 34, numbered in order.
    for (const auto& [address, citation] : kb.citations) {
        const CitationPlace place = citationPlace(citation.location);
        const std::vector<SourceLine> lines = citedLines(f[4], place.line);
        if (lines.size() > 34)
            __builtin_trap();
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].number != lines[i - 1].number + 1)
                __builtin_trap();
    }
    return 0;
}
