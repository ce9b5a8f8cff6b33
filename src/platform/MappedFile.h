#pragma once
// A file's bytes mapped read-only into memory: its pages are read as they are first touched and shared
// with the system's file cache, so reading a part of the file costs no copy and no call per read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kx1 {

namespace platform {

class MappedFile {
public:
    // The file mapped; null when it cannot be (missing, not a regular file, empty, or the system refuses).
    static std::unique_ptr<MappedFile> open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* data_;
    size_t size_;
};

} // namespace platform

} // namespace kx1
