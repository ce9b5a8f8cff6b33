#pragma once
// Writes real zip archives (the game's .kxd files are zips) through libzip, deterministically: every
// entry carries the same fixed time, so two runs give byte-identical archives.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

typedef struct zip zip_t;

namespace kx1 {

namespace testkit {

class ZipWriter {
public:
    enum class Method { Stored, Deflated };

    explicit ZipWriter(const std::filesystem::path& path);
    ~ZipWriter(); // closes the archive when close() was not called
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds one entry; answers false when libzip refuses it.
    bool add(const std::string& name, const std::string& bytes, Method method = Method::Deflated);
    bool addDirectory(const std::string& name);
    // A symbolic link to `target`, with the Unix attributes Info-ZIP gives one.
    bool addSymlink(const std::string& name, const std::string& target);
    bool setComment(const std::string& comment);
    // Writes the archive; false when it could not be written.
    bool close();

private:
    zip_t* zip_ = nullptr;
};

// Writes an archive of (name, bytes) entries, deflated unless `method` says otherwise; false on failure.
bool writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              ZipWriter::Method method = ZipWriter::Method::Deflated);

// Where the records of an archive lie, for tests that damage one on purpose (offsets into its bytes).
struct ZipLayout {
    size_t endRecord = std::string::npos; // the end-of-central-directory record; npos when none
    size_t centralDirectory = 0;
    std::vector<size_t> centralRecords; // one per entry, in order
    std::vector<size_t> localHeaders;   // one per entry, in order
    std::vector<size_t> dataStart;      // where each entry's stored bytes begin
};
ZipLayout zipLayout(const std::string& bytes);

// Little-endian field access in an archive's bytes.
uint32_t zipField(const std::string& bytes, size_t offset, int width);
void setZipField(std::string& bytes, size_t offset, int width, uint32_t value);

} // namespace testkit

} // namespace kx1
