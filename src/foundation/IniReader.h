#pragma once
// INI-style text: sections of key/value pairs. Section and key names are lower-cased (A to Z only), values
// keep their case, and a key repeated in one section collects its values as one ";"-separated list.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

// A copy of the text with A to Z turned into a to z; every other byte unchanged.
std::string asciiLower(const std::string& text);
// The same rule, taking the text by value.
std::string lower(std::string text);

class IniReader {
public:
    using Section = std::map<std::string, std::string>;

    // The largest file the path constructor reads; a larger one gives an empty reader.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    IniReader() = default;
    // Reads and parses a whole file; a missing or empty file gives an empty reader.
    explicit IniReader(const std::string& path);
    // Parses `length` bytes of text.
    IniReader(const char* text, size_t length);

    // The stored value (even an empty one), else the default.
    std::string get(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as a base-10 integer; an empty or missing value gives the default. A value that is not a
    // number throws std::invalid_argument, one beyond 32 bits std::out_of_range.
    int getInt(const std::string& section, const std::string& key, const int& def) const;
    unsigned getUnsigned(const std::string& section, const std::string& key, unsigned def) const;
    // The same conversions, but a value that is not a number or out of range gives the default: for outside
    // data (game files, mods, layouts), where a damaged value must never end the frame.
    int getIntOr(const std::string& section, const std::string& key, int def) const;
    unsigned getUnsignedOr(const std::string& section, const std::string& key, unsigned def) const;
    std::vector<std::string> getList(const std::string& section, const std::string& key) const;
    // Every non-empty item as by getInt (empty items are skipped), so an item that is not a number throws.
    std::vector<int> getIntList(const std::string& section, const std::string& key) const;
    // The same list for outside data: empty when any item is not a number.
    std::vector<int> getIntListOr(const std::string& section, const std::string& key) const;
    bool isList(const std::string& section, const std::string& key) const;
    // The named section's keys; the name is used exactly as given.
    Section getSection(const std::string& section) const;
    std::vector<std::pair<std::string, Section>> getSections() const;
    void set(const std::string& section, const std::string& key, const std::string& value);

    const std::map<std::string, Section>& sections() const { return sections_; }

private:
    void parse(const char* text, size_t length);

    std::map<std::string, Section> sections_;
};

// Cuts a value at every ";": empty items inside and at the start are kept, a trailing ";" adds nothing.
std::vector<std::string> splitIniList(const std::string& value);

} // namespace kx1
