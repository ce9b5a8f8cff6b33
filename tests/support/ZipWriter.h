#pragma once
// Writes real zip archives (the game's .kxd files are zips) through libzip, deterministically: every
// entry carries the same fixed time, so two runs give byte-identical archives.

#include <filesystem>
#include <string>

typedef struct zip zip_t;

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
    bool setComment(const std::string& comment);
    // Writes the archive; false when it could not be written.
    bool close();

private:
    zip_t* zip_ = nullptr;
};

} // namespace testkit
