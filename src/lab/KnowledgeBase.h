#pragma once
// What the project knows of the base game's program: its functions, structures and numbers, and which lines
// of the engine's sources cite which function. Read from re/knowledge.json and re/engine_refs.csv.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

struct KnowledgeFunction {
    uint32_t address = 0;
    std::string name, className, summary, comment, by, confidence;
    bool provisional = false; // the name is one of the project's own, not yet confirmed
    std::vector<std::string> engine;
};

struct KnowledgeField {
    uint32_t offset = 0;
    std::string name, type, summary, by;
};

struct KnowledgeStruct {
    std::string name, summary;
    std::vector<KnowledgeField> fields; // ascending offset
};

struct KnowledgeNumber {
    int value = 0;
    std::string meaning;
};

struct CodeCitation {
    std::string location; // a source path, a colon and a line number
    std::string text;
};

struct KnowledgeBase {
    std::vector<KnowledgeFunction> functions; // in the order of their address keys
    std::vector<KnowledgeStruct> structs;     // by name
    std::vector<KnowledgeNumber> numbers;     // ascending value
    std::multimap<uint32_t, CodeCitation> citations;
    int loads = 0; // how often it was loaded, so that what is worked out from it can tell it changed

    // Replaces everything with what the repository's two files hold; a missing file leaves its part empty.
    void load(const std::filesystem::path& root);
    // "Class::name" (with "*" for a provisional name) of the first function at the address, else the fallback.
    std::string displayName(uint32_t address, const std::string& fallback) const;
    // The offset of the field of the first struct of that name, -1 when either is unknown.
    int fieldOffset(const std::string& structName, const std::string& fieldName) const;
};

} // namespace kx1
