/*
 * Builds archives through libzip and finds or changes fields in the finished bytes. ZipWriter
 * opens the archive in its constructor, collects entries, and has libzip write them on close; a
 * null zip_ means that opening failed or the archive is already closed, and the calls then answer
 * false. zipLayout works on plain bytes instead, going from the end record to the central
 * directory and from there to each local header.
 */
#include "ZipWriter.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace testkit {

namespace {
// 2001-01-01 00:00:00 UTC: the time every entry carries.
constexpr time_t kFixedTime = 978307200;
} // namespace

ZipWriter::ZipWriter(const std::filesystem::path& path) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    int err = 0;
    zip_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
}

ZipWriter::~ZipWriter() {
    if (zip_)
        close();
}

bool ZipWriter::add(const std::string& name, const std::string& bytes, Method method) {
    if (!zip_)
        return false;
    // libzip frees the copy with the source; an empty entry needs none.
    void* copy = nullptr;
    // libzip reads the buffer only when the archive is closed, by which time the caller's string
    // may be gone. The copy comes from malloc because libzip releases it with free.
    if (!bytes.empty()) {
        copy = std::malloc(bytes.size());
        if (!copy)
            return false;
        std::memcpy(copy, bytes.data(), bytes.size());
    }
    zip_source_t* src = zip_source_buffer(zip_, copy, bytes.size(), copy ? 1 : 0);
    // Without a source nobody else owns the copy, so it is freed here.
    if (!src) {
        std::free(copy);
        return false;
    }
    zip_int64_t index = zip_file_add(zip_, name.c_str(), src, ZIP_FL_ENC_RAW);
    // Only a successful zip_file_add takes over the source; after a failure it must be freed here,
    // and the copy goes with it.
    if (index < 0) {
        zip_source_free(src);
        return false;
    }
    zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index),
                             method == Method::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(zip_, static_cast<zip_uint64_t>(index), kFixedTime, 0);
    return true;
}

bool ZipWriter::addSymlink(const std::string& name, const std::string& target) {
    if (!add(name, target, Method::Stored))
        return false;
    // As Info-ZIP stores a link: made on Unix, the link's mode in the upper half of the external attributes.
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_RAW);
    // Octal 0120777 is the symbolic link file type, 0120000, with permissions 0777.
    return index >= 0 && zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                          0120777u << 16) == 0;
}

bool ZipWriter::addDirectory(const std::string& name) {
    if (!zip_)
        return false;
    zip_int64_t index = zip_dir_add(zip_, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0)
        return false;
    zip_file_set_mtime(zip_, static_cast<zip_uint64_t>(index), kFixedTime, 0);
    return true;
}

bool ZipWriter::setComment(const std::string& comment) {
    if (!zip_)
        return false;
    return zip_set_archive_comment(zip_, comment.data(), static_cast<zip_uint16_t>(comment.size())) == 0;
}

bool ZipWriter::close() {
    if (!zip_)
        return false;
    int rc = zip_close(zip_);
    // A failed zip_close leaves the archive open, so zip_discard releases it without writing.
    // Clearing zip_ keeps the destructor from closing it a second time.
    if (rc != 0) {
        zip_discard(zip_);
        zip_ = nullptr;
        return false;
    }
    zip_ = nullptr;
    return true;
}

bool writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              ZipWriter::Method method) {
    ZipWriter zip(path);
    for (const auto& [name, bytes] : entries)
        if (!zip.add(name, bytes, method))
            return false;
    return zip.close();
}

uint32_t zipField(const std::string& bytes, size_t offset, int width) {
    uint32_t value = 0;
    // Goes from the last byte to the first, so bytes 34 12 (hex) with width 2 give 0x1234. An
    // offset past the end throws, through at().
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<size_t>(i)));
    return value;
}

void setZipField(std::string& bytes, size_t offset, int width, uint32_t value) {
    for (int i = 0; i < width; ++i)
        bytes.at(offset + static_cast<size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

ZipLayout zipLayout(const std::string& bytes) {
    ZipLayout layout;
    if (bytes.size() < 22)
        return layout;
    // The end record takes at least 22 bytes and an archive comment may follow it, so the search
    // starts at the last place it could begin and moves back to 0.
    for (size_t pos = bytes.size() - 22 + 1; pos-- > 0;)
        if (bytes.compare(pos, 4, "PK\x05\x06", 4) == 0) {
            layout.endRecord = pos;
            break;
        }
    if (layout.endRecord == std::string::npos)
        return layout;
    layout.centralDirectory = zipField(bytes, layout.endRecord + 16, 4);
    // Within the end record, offset 10 holds the number of entries and offset 16 the start of the
    // central directory.
    size_t count = zipField(bytes, layout.endRecord + 10, 2);
    size_t pos = layout.centralDirectory;
    for (size_t i = 0; i < count && pos + 46 <= bytes.size(); ++i) {
        size_t local = zipField(bytes, pos + 42, 4);
        layout.centralRecords.push_back(pos);
        layout.localHeaders.push_back(local);
        // A local header is 30 bytes, then the name and the extra field. A header at 0 with the
        // name "a.txt" and no extra field puts the data at 35. The lengths come from the local
        // header because its extra field may differ from the central one.
        layout.dataStart.push_back(local + 30 + zipField(bytes, local + 26, 2) + zipField(bytes, local + 28, 2));
        // A central record is 46 bytes followed by its name, extra field and comment.
        pos += 46 + zipField(bytes, pos + 28, 2) + zipField(bytes, pos + 30, 2) + zipField(bytes, pos + 32, 2);
    }
    return layout;
}

} // namespace testkit

} // namespace kx1
