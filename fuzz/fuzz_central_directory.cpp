// The central-directory reader lists every archive of the game folder and of every mod, which may come
// from anywhere. The input is the whole archive file.
//
// Seeds (corpus/fuzz_central_directory): small archives written with the test kit's ZipWriter (stored and
// deflated entries, a folder entry, a comment, names differing only in case) and copies with a damaged
// end record.

#include "foundation/KxdFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KxdFile::ByteSource source;
    source.size = size;
    source.read = [&](uint64_t offset, size_t length, char* out) {
        if (offset > size || length > size - offset)
            return false;
        std::memcpy(out, data + offset, length);
        return true;
    };
    std::vector<std::string> names;
    KxdFile::readCentralDirectory(source, names);
    return 0;
}
