#include "ZipWriter.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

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
    void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!copy)
        return false;
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* src = zip_source_buffer(zip_, copy, bytes.size(), 1);
    if (!src) {
        std::free(copy);
        return false;
    }
    zip_int64_t index = zip_file_add(zip_, name.c_str(), src, ZIP_FL_ENC_RAW);
    if (index < 0) {
        zip_source_free(src);
        return false;
    }
    zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index),
                             method == Method::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(zip_, static_cast<zip_uint64_t>(index), kFixedTime, 0);
    return true;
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
    if (rc != 0) {
        zip_discard(zip_);
        zip_ = nullptr;
        return false;
    }
    zip_ = nullptr;
    return true;
}

} // namespace testkit
