/*
 * Builds a resource-only DLL image in memory, and the bytes of cursors and bitmaps to put in one.
 * Resources collect in nested maps by type, name and language, whose sort order becomes the order
 * of the directory entries. The image is laid out when asked for: offsets of the tables, name
 * strings and data entries are worked out first, then these are filled in while the data is
 * appended, and last come the headers, which need the finished section's size.
 */
#include "PeWriter.h"

#include "TestFiles.h"

#include <algorithm>
#include <cctype>

namespace kx1 {

namespace testkit {

namespace {

constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kFileAlignment = 0x200;

uint32_t alignUp(uint32_t value, uint32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Writes little-endian into bytes that must already exist, as the string is not grown here; bits
// above the low 16 are dropped.
void put16(std::string& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}

void put64(std::string& out, size_t at, uint64_t v) {
    put32(out, at, static_cast<uint32_t>(v));
    put32(out, at + 4, static_cast<uint32_t>(v >> 32));
}

void append16(std::string& out, uint32_t v) {
    out.append(2, '\0');
    put16(out, out.size() - 2, v);
}

void append32(std::string& out, uint32_t v) {
    out.append(4, '\0');
    put32(out, out.size() - 4, v);
}

// One resource directory table: header and room for its entries.
struct DirectoryTable {
    uint32_t offset = 0;
    uint16_t named = 0;
    uint16_t ids = 0;
    uint32_t size() const { return 16 + 8u * (named + ids); }
};

} // namespace

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a signed char can hold. The text ends at the first NUL, also for the std::string
// constructor, which passes its c_str().
PeWriter::Key::Key(const char* text) : named(true) {
    for (const char* p = text; *p; ++p)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

bool PeWriter::Key::operator<(const Key& other) const {
    // Named entries come first, in order of their (upper-case) names; then ids in ascending order.
    if (named != other.named)
        return named;
    return named ? name < other.name : id < other.id;
}

void PeWriter::add(const Key& type, const Key& name, uint16_t language, std::string bytes,
                   std::optional<uint32_t> declaredSize) {
    // A second resource with the same type, name and language replaces the first.
    resources_[type][name][language] = Resource{std::move(bytes), declaredSize};
}

void PeWriter::addStrings(const std::map<uint32_t, std::u16string>& strings, uint16_t language) {
    std::map<uint32_t, std::map<uint32_t, std::u16string>> blocks;
    // Blocks hold 16 ids and are numbered from 1: id 1000 goes to block 1000 / 16 + 1 = 63, slot
    // 1000 % 16 = 8.
    for (const auto& [id, text] : strings)
        blocks[id / 16 + 1][id % 16] = text;
    for (const auto& [block, slots] : blocks) {
        std::string bytes;
        // Slots carry no index in the data, so all 16 must be written in order; a missing string
        // is just a zero length. Lengths count UTF-16 units, not bytes, and no terminator follows.
        for (uint32_t slot = 0; slot < 16; ++slot) {
            auto it = slots.find(slot);
            const std::u16string text = it == slots.end() ? std::u16string() : it->second;
            append16(bytes, static_cast<uint32_t>(text.size()));
            for (char16_t unit : text)
                append16(bytes, unit);
        }
        // The block goes in as one resource, so a later call with an id of the same block and
        // language replaces the whole block; strings that share a block belong in one call.
        add(6, block, language, std::move(bytes));
    }
}

std::string PeWriter::bytes() const {
    const bool plus = format_ == Format::Pe32Plus;
    const uint32_t optionalSize = plus ? 240 : 224; // standard and Windows fields, then 16 data directories
    const uint32_t sectionCount = static_cast<uint32_t>(emptySections_.size()) + 1;
    const uint32_t headersSize = alignUp(64 + 4 + 20 + optionalSize + 40 * sectionCount, kFileAlignment);
    // The headers take the first 0x1000 of the address space and each empty section the next
    // 0x1000, so with one empty section that one lies at 0x1000 and .rsrc at 0x2000.
    const uint32_t rsrcVirtual = kSectionAlignment * sectionCount;

    // The .rsrc section: all directory tables first (root, then type level, then name level), then the name
    // strings, then the data entries, then the data.
    std::vector<DirectoryTable> tables;
    tables.push_back({0, 0, 0});
    for (const auto& [type, names] : resources_)
        ++(type.named ? tables[0].named : tables[0].ids);
    // The root's size is known only once its entries are counted. With one named and two numbered
    // types it is 16 + 8 * 3 = 40, so the first type's table starts at 40.
    uint32_t offset = tables[0].size();
    for (const auto& [type, names] : resources_) {
        DirectoryTable t{offset, 0, 0};
        for (const auto& [name, languages] : names)
            ++(name.named ? t.named : t.ids);
        offset += t.size();
        tables.push_back(t);
    }
    std::vector<DirectoryTable> languageTables;
    for (const auto& [type, names] : resources_)
        for (const auto& [name, languages] : names) {
            DirectoryTable t{offset, 0, static_cast<uint16_t>(languages.size())};
            offset += t.size();
            languageTables.push_back(t);
        }

    std::map<std::string, uint32_t> stringOffsets;
    auto noteName = [&](const Key& key) {
        // A name used more than once, as a type or as a resource name, is stored once. It takes a
        // 16-bit length and 16 bits per character: "TEXT" needs 2 + 2 * 4 = 10 bytes.
        if (key.named && !stringOffsets.count(key.name)) {
            stringOffsets[key.name] = offset;
            offset += 2 + 2 * static_cast<uint32_t>(key.name.size());
        }
    };
    for (const auto& [type, names] : resources_) {
        noteName(type);
        for (const auto& [name, languages] : names)
            noteName(name);
    }
    offset = alignUp(offset, 4);
    const uint32_t dataEntries = offset;
    size_t resourceCount = 0;
    for (const auto& [type, names] : resources_)
        for (const auto& [name, languages] : names)
            resourceCount += languages.size();
    offset += 16 * static_cast<uint32_t>(resourceCount);

    // Sized for everything but the data and zero-filled, so that fields not written below read as
    // 0. The data is appended later, which may move the buffer, so the code keeps offsets, not
    // pointers.
    std::string rsrc(offset, '\0');
    auto writeTableHeader = [&](const DirectoryTable& t) {
        put16(rsrc, t.offset + 12, t.named);
        put16(rsrc, t.offset + 14, t.ids);
    };
    // The high bit tells a string offset from a number. In the second half of an entry it tells a
    // subtable from a data entry, which is why language entries are written without it.
    auto nameField = [&](const Key& key) { return key.named ? (0x80000000u | stringOffsets[key.name]) : key.id; };

    writeTableHeader(tables[0]);
    size_t nameTable = 0;
    size_t entry = 0;
    size_t typeIndex = 0;
    for (const auto& [type, names] : resources_) {
        const DirectoryTable& t = tables[1 + typeIndex];
        put32(rsrc, 16 + 8 * typeIndex, nameField(type));
        put32(rsrc, 16 + 8 * typeIndex + 4, 0x80000000u | t.offset);
        writeTableHeader(t);
        size_t nameIndex = 0;
        for (const auto& [name, languages] : names) {
            const DirectoryTable& lt = languageTables[nameTable++];
            put32(rsrc, t.offset + 16 + 8 * nameIndex, nameField(name));
            put32(rsrc, t.offset + 16 + 8 * nameIndex + 4, 0x80000000u | lt.offset);
            writeTableHeader(lt);
            size_t languageIndex = 0;
            for (const auto& [language, resource] : languages) {
                const uint32_t dataEntry = dataEntries + 16 * static_cast<uint32_t>(entry++);
                put32(rsrc, lt.offset + 16 + 8 * languageIndex, language);
                put32(rsrc, lt.offset + 16 + 8 * languageIndex + 4, dataEntry);
                ++languageIndex;
                // Data entries hold the data's virtual address, not its offset in the section.
                rsrc.resize(alignUp(static_cast<uint32_t>(rsrc.size()), 8), '\0');
                // The address is taken after the padding and before the bytes are appended, so
                // that it points at this resource's first byte.
                put32(rsrc, dataEntry, rsrcVirtual + static_cast<uint32_t>(rsrc.size()));
                put32(rsrc, dataEntry + 4,
                      resource.declaredSize.value_or(static_cast<uint32_t>(resource.bytes.size())));
                put32(rsrc, dataEntry + 8, 0);
                rsrc += resource.bytes;
            }
            ++nameIndex;
        }
        ++typeIndex;
    }
    for (const auto& [text, at] : stringOffsets) {
        put16(rsrc, at, static_cast<uint32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i)
            put16(rsrc, at + 2 + 2 * i, static_cast<unsigned char>(text[i]));
    }
    const uint32_t rsrcSize = static_cast<uint32_t>(rsrc.size());
    const uint32_t rsrcRawSize = alignUp(rsrcSize, kFileAlignment);
    rsrc.resize(rsrcRawSize, '\0');

    std::string out(headersSize, '\0');
    // DOS header: "MZ" and, at 0x3C, the offset of the PE signature right after it.
    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3C, 64);
    out.replace(64, 4, std::string("PE\0\0", 4));
    // COFF file header.
    const size_t coff = 68;
    put16(out, coff, plus ? 0x8664 : 0x14C);
    put16(out, coff + 2, sectionCount);
    put16(out, coff + 16, optionalSize);
    put16(out, coff + 18, plus ? 0x2022 : 0x2102); // executable DLL; large-address-aware or 32-bit machine
    // Optional header.
    const size_t opt = coff + 20;
    put16(out, opt, plus ? 0x20B : 0x10B);
    out[opt + 2] = 14;                // linker version
    put32(out, opt + 8, rsrcRawSize); // size of initialised data
    if (plus) {
        put64(out, opt + 24, 0x180000000ull);
    } else {
        put32(out, opt + 28, 0x10000000);
    }
    put32(out, opt + 32, kSectionAlignment);
    put32(out, opt + 36, kFileAlignment);
    put16(out, opt + 40, 6);                                                  // operating system version
    put16(out, opt + 48, 6);                                                  // subsystem version
    put32(out, opt + 56, rsrcVirtual + alignUp(rsrcSize, kSectionAlignment)); // size of image
    put32(out, opt + 60, headersSize);
    put16(out, opt + 68, 2);      // Windows GUI subsystem
    put16(out, opt + 70, 0x0140); // dynamic base, NX compatible
    size_t directories;
    // Stack and heap reserve and commit sizes are 64-bit in PE32+, so the fields after them lie 16
    // bytes further on than in PE32.
    if (plus) {
        put64(out, opt + 72, 0x100000);
        put64(out, opt + 80, 0x1000);
        put64(out, opt + 88, 0x100000);
        put64(out, opt + 96, 0x1000);
        put32(out, opt + 108, 16);
        directories = opt + 112;
    } else {
        put32(out, opt + 72, 0x100000);
        put32(out, opt + 76, 0x1000);
        put32(out, opt + 80, 0x100000);
        put32(out, opt + 84, 0x1000);
        put32(out, opt + 92, 16);
        directories = opt + 96;
    }
    // Data directory 2: the resource table.
    put32(out, directories + 2 * 8, rsrcVirtual);
    put32(out, directories + 2 * 8 + 4, rsrcSize);

    // Section table: the empty sections, then .rsrc.
    size_t section = opt + optionalSize;
    for (size_t i = 0; i < emptySections_.size(); ++i, section += 40) {
        // The name field has 8 bytes. As many bytes are replaced as are put in, so nothing behind
        // the field shifts; a longer name is cut, and a shorter one keeps the zeros after it.
        out.replace(section, std::min<size_t>(8, emptySections_[i].size()), emptySections_[i].substr(0, 8));
        put32(out, section + 8, kSectionAlignment);                                 // virtual size
        put32(out, section + 12, kSectionAlignment * static_cast<uint32_t>(i + 1)); // virtual address
        put32(out, section + 36, 0xC0000080);                                       // uninitialised data, read, write
    }
    out.replace(section, 5, ".rsrc");
    put32(out, section + 8, rsrcSize);
    put32(out, section + 12, rsrcVirtual);
    put32(out, section + 16, rsrcRawSize);
    // Empty sections own no bytes in the file, so the .rsrc data starts right after the headers.
    put32(out, section + 20, headersSize);
    put32(out, section + 36, 0x40000040); // initialised data, read

    return out + rsrc;
}

void PeWriter::write(const std::filesystem::path& path) const {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    writeFile(path, bytes());
}

std::string cursorResource(uint16_t hotX, uint16_t hotY) {
    std::string out;
    append16(out, hotX);
    append16(out, hotY);
    // BITMAPINFOHEADER: the height counts the colour mask and the transparency mask.
    append32(out, 40);
    append32(out, 32);
    append32(out, 64);
    append16(out, 1); // planes
    append16(out, 1); // bits per pixel
    for (int i = 0; i < 6; ++i)
        append32(out, 0);    // compression, image size, resolution, colours used and important
    append32(out, 0x000000); // palette: black
    append32(out, 0xFFFFFF); // white
    // Rows run bottom-up; a row of 32 pixels is 4 bytes. Colour mask all black (0), transparency mask set
    // (1 = transparent) outside the triangle.
    out.append(32 * 4, '\0');
    // A bit is set where x >= row, with the leftmost pixel in the highest bit, and the highest
    // byte goes out first. Row 31 gives 00 00 00 01, row 0 gives FF FF FF FF.
    for (int row = 31; row >= 0; --row) {
        uint32_t mask = 0;
        for (int x = 0; x < 32; ++x)
            if (!(x < row))
                mask |= 0x80000000u >> x;
        out += static_cast<char>(mask >> 24);
        out += static_cast<char>(mask >> 16 & 0xFF);
        out += static_cast<char>(mask >> 8 & 0xFF);
        out += static_cast<char>(mask & 0xFF);
    }
    return out;
}

std::string bitmapResource(int width, int height, uint32_t top, uint32_t bottom) {
    std::string out;
    append32(out, 40);
    append32(out, static_cast<uint32_t>(width));
    append32(out, static_cast<uint32_t>(height));
    append16(out, 1);
    append16(out, 24);
    for (int i = 0; i < 6; ++i)
        append32(out, 0);
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and gets 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int row = height - 1; row >= 0; --row) {
        // Rows count from the top although the last is written first. With an odd height the
        // middle row takes the bottom colour: for height 5, rows 0 and 1 are top, rows 2 to 4
        // bottom.
        const uint32_t colour = row < height / 2 ? top : bottom;
        std::string line(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < width; ++x) {
            line[static_cast<size_t>(x) * 3] = static_cast<char>(colour & 0xFF); // blue, green, red
            line[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(colour >> 8 & 0xFF);
            line[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(colour >> 16 & 0xFF);
        }
        out += line;
    }
    return out;
}

} // namespace testkit

} // namespace kx1
