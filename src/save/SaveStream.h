#pragma once
// The saved games' byte streams: little-endian numbers, strings as a u32 byte count and their bytes, counts
// before the elements they count. The reader never throws: a short read sets its failure flag and yields zero;
// the writer appends to a growing byte vector and never fails.

#include "objects/Fences.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

namespace SaveGame {

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : data(&bytes) {}

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    uint64_t u64();
    double f64();
    std::string string();
    // n raw bytes; none, with the flag set, when fewer remain.
    std::vector<uint8_t> bytes(uint64_t n);
    // A u32 count, accepted only while nothing has failed, when at most `maximum` and when the bytes left hold
    // count x elementSize; otherwise the flag is set and the count is 0.
    uint32_t count(uint32_t maximum, uint32_t elementSize);
    Fences::Edge edge();
    std::array<double, 12> block();

    // The reads into a named field: on a short read the field becomes zero.
    void u8(uint8_t& out) { out = u8(); }
    void flag(bool& out) { out = u8() != 0; }
    void i32(int32_t& out) { out = i32(); }
    void f32(float& out) { out = f32(); }
    void f64(double& out) { out = f64(); }

    // Reports missing content (the first one only) and sets the flag.
    void missing(const std::string& name);
    // False at once after a failure; true when the resource exists, else reported as missing content.
    bool require(const ResourceManager* resources, const std::string& name);

    uint64_t remaining() const { return data->size() - position; }
    uint64_t position = 0;
    bool failed = false;

private:
    const uint8_t* take(size_t n);
    const std::vector<uint8_t>* data;
};

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void flag(bool v) { bytes.push_back(v ? 1 : 0); }
    void u16(uint16_t v) { put(v, 2); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v), 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
    void f32(float v);
    void u64(uint64_t v) { put(v, 8); }
    void f64(double v);
    void string(const std::string& s);
    void edge(const Fences::Edge& e);

    std::vector<uint8_t> bytes;

private:
    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Leaves "Missing content: <file name>. Enable its mod and try again." in the last error and logs the whole name.
void missingContent(const std::string& name);
void setLastError(const std::string& text);

} // namespace SaveGame

} // namespace kx1
