#pragma once
// Writes small Windows DLLs (PE32 for i386, PE32+ for x86-64) that hold nothing but a resource section:
// string tables, named resources such as "TEXT", cursors and bitmaps, laid out as the PE/COFF format
// describes (DOS header, PE signature, COFF header, optional header with its data directories, section
// table, then the .rsrc section with its directory tables, name strings, data entries and data).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

class PeWriter {
public:
    enum class Format { Pe32, Pe32Plus };

    // A resource type or name: a number, or a name (stored upper-cased, as resource compilers store them).
    struct Key {
        Key(uint32_t id) : id(id) {}
        Key(int id) : id(static_cast<uint32_t>(id)) {}
        Key(const char* name);
        Key(const std::string& name) : Key(name.c_str()) {}

        uint32_t id = 0;
        std::string name; // ASCII
        bool named = false;
        bool operator<(const Key& other) const;
    };

    explicit PeWriter(Format format = Format::Pe32) : format_(format) {}

    // Adds one resource. With `declaredSize` its data entry claims that size instead of the real one.
    void add(const Key& type, const Key& name, uint16_t language, std::string bytes,
             std::optional<uint32_t> declaredSize = std::nullopt);
    // Adds string-table blocks (type 6) holding the strings by id; the other slots of a block stay empty.
    void addStrings(const std::map<uint32_t, std::u16string>& strings, uint16_t language = 1033);
    // Adds a named resource of type "TEXT".
    void addText(const std::string& name, std::string bytes, uint16_t language = 1033) {
        add("TEXT", name, language, std::move(bytes));
    }
    // Adds a section header without raw data (like .bss) in front of the resource section.
    void addEmptySection(const std::string& name) { emptySections_.push_back(name); }

    std::string bytes() const;
    void write(const std::filesystem::path& path) const;

private:
    struct Resource {
        std::string bytes;
        std::optional<uint32_t> declaredSize;
    };

    Format format_;
    std::map<Key, std::map<Key, std::map<uint16_t, Resource>>> resources_;
    std::vector<std::string> emptySections_;
};

// A cursor resource: the hot spot followed by a 32 x 32 monochrome device-independent bitmap whose lower-left
// triangle (x < y, counted from the top) is opaque black and the rest transparent.
std::string cursorResource(uint16_t hotX, uint16_t hotY);

// A bitmap resource: a 24-bit device-independent bitmap of width x height, its top half `top` and its bottom
// half `bottom` (colours as 0xRRGGBB).
std::string bitmapResource(int width, int height, uint32_t top, uint32_t bottom);

} // namespace testkit

} // namespace kx1
