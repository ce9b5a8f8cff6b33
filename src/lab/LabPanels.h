#pragma once
// The Lab window's panels: what they show worked out apart from the drawing, so that the filters, the log's
// colours, the citations' source lines, the code hints and the check lines can be tested and fuzzed alone; and
// what the panels keep between frames (the code hints and Ghidra's function list, held per answer).

#include "foundation/Json.h"
#include "lab/KnowledgeBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

struct LabCheck;

// "0x%06x" of the address.
std::string hexAddress(uint32_t address);
// ASCII lower case of the text.
std::string lowerText(const std::string& text);
// True when the filter is empty or the lower-cased text contains it (the filter is already lower case).
bool filterMatches(const std::string& filter, const std::string& text);
// True when the lower-cased name of one of the struct's fields contains the filter.
bool structMatches(const KnowledgeStruct& s, const std::string& filter);
// The label of a known function in the Binary tab: its address, two spaces and Class::name.
std::string knownFunctionLabel(const KnowledgeFunction& f);

// A log line drawn red: one holding FAIL, error or crashed, exact case.
bool isAlarmLogLine(const std::string& line);

// A citation's location split at its first ':' into the path and the cited line (0 when not a number).
struct CitationPlace {
    std::string path;
    int line = 0;
};
CitationPlace citationPlace(const std::string& location);
// The lines of a source file shown for a citation of line n: n - 3 to n + 30, those the file has.
struct SourceLine {
    int number = 0;
    std::string text;
};
std::vector<SourceLine> citedLines(const std::string& fileText, int line);

// What the hint column looks for in decompiled code: the offsets of "+ 0x2a8)" accesses and the whole words of
// three to six decimal digits, each ascending and without repeats. One linear pass over the text, whatever
// its length. An offset too long for 64 bits is held as the largest value (it matches no field).
struct CodeHints {
    std::vector<uint64_t> offsets;
    std::vector<int> numbers;
};
CodeHints scanCodeHints(const std::string& code);
// The hint column's lines for those: one per known field at an offset, then one per known number.
struct HintLine {
    std::string text;
    std::string tooltip; // empty for numbers
};
std::vector<HintLine> hintLines(const CodeHints& hints, const KnowledgeBase& kb);

// Decompiled text as the code view draws it: split at newlines, each line's closing carriage return removed.
std::vector<std::string> codeLines(const std::string& code);
// A decompiled line drawn green: a comment ("/*", at least 2 characters) or a note of ours ("[kx1]", at least 5).
bool isCommentCodeLine(const std::string& line);

// "FAIL label  (3/5)" or "ok   label  (5/5)": held count over evaluations.
std::string checkLineText(const LabCheck& check);
// The scale of a plot: lowest and highest value, the highest made lowest + 1 when they are within 0.001.
struct PlotScale {
    float low = 0, high = 1;
};
PlotScale plotScale(const std::vector<float>& values);

// One row of Ghidra's function list: its address and its label ("address  display name"), with the label's
// lower case for the filter.
struct FunctionRow {
    uint32_t address = 0;
    std::string label;
    std::string lower;
};
// The rows of a "/functions" answer, display names from the knowledge base.
std::vector<FunctionRow> functionRows(const Json& answer, const KnowledgeBase& kb);

// What the panels keep between frames. The code hints and Ghidra's function rows are worked out once per
// answer (and knowledge base), never per frame.
struct LabPanelState {
    std::shared_ptr<const Json> codeAnswer;
    int codeKnowledge = -1;
    std::vector<std::string> code;
    CodeHints hints;
    std::vector<HintLine> hintText;
    int hintScans = 0; // how often the code was scanned: once per answer

    std::shared_ptr<const Json> functionsAnswer;
    int functionsKnowledge = -1;
    std::vector<FunctionRow> rows;
    std::vector<int> shownRows; // the rows that pass the filter, this frame
};

} // namespace kx1
