/*
 * Reads the project's JSON knowledge file and its CSV of citations into plain lists that the
 * lookups search by address or name. A load empties every list and raises the load count before it
 * fills them again, so nothing of an earlier load stays. The lookups walk from the front, so the
 * first match wins, and they answer the fallback or -1 when nothing matches.
 */
#include "lab/KnowledgeBase.h"

#include "foundation/Json.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kx1 {

namespace {

// A file that can't be opened reads as an empty string; for the CSV, load then finds no line break
// and takes no citations.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : "";
}

// Reads hexadecimal digits with or without 0x, so "1c" and "0x1c" both give 28; a key that starts
// with no such number gives 0.
uint32_t hexKey(const std::string& key) {
    return static_cast<uint32_t>(std::strtoul(key.c_str(), nullptr, 16));
}

std::string text(const Json& object, const char* key) {
    return object[key].str("");
}

} // namespace

void KnowledgeBase::load(const std::filesystem::path& root) {
    functions.clear();
    structs.clear();
    numbers.clear();
    citations.clear();
    ++loads;

    const Json kb = Json::parse(readFile(root / "re" / "knowledge.json"));
    for (const auto& [key, f] : kb["functions"].members) {
        KnowledgeFunction k;
        k.address = hexKey(key);
        k.name = text(f, "name");
        k.className = text(f, "class");
        k.summary = text(f, "summary");
        k.comment = text(f, "comment");
        k.by = text(f, "by");
        k.confidence = text(f, "confidence");
        k.provisional = f["provisional"].truthy();
        const Json& engine = f["engine"];
        for (const Json& e : engine.items)
            k.engine.push_back(e.str(""));
        functions.push_back(std::move(k));
    }
    for (const auto& [key, s] : kb["structs"].members) {
        KnowledgeStruct k;
        k.name = key;
        k.summary = text(s, "summary");
        for (const auto& [offset, field] : s["fields"].members)
            k.fields.push_back(
                {hexKey(offset), text(field, "name"), text(field, "type"), text(field, "summary"), text(field, "by")});
        // Sorts by number, since as text "10" would come before "8"; fields at the same offset
        // keep their order.
        std::stable_sort(k.fields.begin(), k.fields.end(),
                         [](const KnowledgeField& a, const KnowledgeField& b) { return a.offset < b.offset; });
        structs.push_back(std::move(k));
    }
    for (const auto& [key, c] : kb["constants"].members)
        numbers.push_back({static_cast<int>(std::atol(key.c_str())), text(c, "meaning")});
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const KnowledgeNumber& a, const KnowledgeNumber& b) { return a.value < b.value; });

    const std::string csv = readFile(root / "re" / "engine_refs.csv");
    // The first line is skipped: start sits on the line break before the next line to read.
    size_t start = csv.find('\n');
    while (start != std::string::npos && start < csv.size()) {
        size_t end = csv.find('\n', start + 1);
        std::string line = csv.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
        size_t first = line.find(',');
        if (first == std::string::npos || first + 1 >= line.size())
            continue;
        // Only the first two commas split a line, so 401000,a.cpp:12,"x, y" gives the address
        // 0x401000, the location a.cpp:12 and the text x, y.
        size_t second = line.find(',', first + 1);
        if (second == std::string::npos)
            continue;
        std::string quote = line.substr(second + 1);
        if (quote.size() > 1 && quote.front() == '"')
            quote = quote.substr(1, quote.size() - 2);
        citations.emplace(hexKey(line.substr(0, first)),
                          CodeCitation{line.substr(first + 1, second - first - 1), quote});
    }
}

std::string KnowledgeBase::displayName(uint32_t address, const std::string& fallback) const {
    for (const KnowledgeFunction& f : functions)
        if (f.address == address)
            return (f.className.empty() ? "" : f.className + "::") + f.name + (f.provisional ? "*" : "");
    return fallback;
}

int KnowledgeBase::fieldOffset(const std::string& structName, const std::string& fieldName) const {
    for (const KnowledgeStruct& s : structs)
        if (s.name == structName) {
            for (const KnowledgeField& f : s.fields)
                if (f.name == fieldName)
                    return static_cast<int>(f.offset);
            return -1;
        }
    return -1;
}

} // namespace kx1
