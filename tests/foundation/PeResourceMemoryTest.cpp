// The PE reader over bytes in memory answers as the file form does, for a whole library and every
// truncation of it.

#include "PeWriter.h"
#include "TestFiles.h"
#include "foundation/PeResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kx1 {
namespace {

// Everything the handle answers, as one text.
std::string everything(PeResource* h) {
    // A null handle is allowed in all the calls below and yields nothing, so the first word is
    // what tells a refused library from an open one without resources.
    std::string out = h ? "open" : "null";
    for (uint32_t id : PeResource::listStrings(h))
        out.append("|").append(std::to_string(id)).append("=").append(PeResource::getString(h, id));
    out += "|text=" + PeResource::readResource(h, "TEXT", "story");
    for (uint32_t type : {kPeCursor, kPeBitmap, kPeIcon}) {
        size_t count = 0;
        uint32_t* ids = peListResources(h, type, &count);
        for (size_t i = 0; i < count; ++i) {
            size_t size = 0;
            void* data = peGetResource(h, type, kPeAnyLanguage, ids[i], &size);
            out.append("|").append(std::to_string(type)).append(":").append(std::to_string(ids[i])).append("=");
            // A resource that is listed but cannot be read is marked, so it differs from one that
            // is empty.
            out.append(data ? std::string(static_cast<const char*>(data), size) : "<none>");
            // The data and the id list are separate allocations owned by the caller.
            std::free(data);
        }
        std::free(ids);
    }
    return out;
}

TEST(PeResourceMemory, AnswersAsTheFileFormWholeAndCut) {
    testkit::PeWriter w(testkit::PeWriter::Format::Pe32);
    w.addStrings({{1, u"one"}, {40, u"forty"}, {41, u"forty-one"}});
    w.addText("story", "a story");
    w.add(1, 9, 0, testkit::cursorResource(1, 2));
    w.add(2, 502, 1033, testkit::bitmapResource(3, 3, 0x112233, 0x445566));
    const std::string full = w.bytes();
    testkit::TempDir dir;
    const std::string path = (dir / "lib.dll").string();
    testkit::LogCapture quiet;
    size_t opened = 0;
    // The test decrements before the body runs, so starting from size + 1 makes the first round
    // use the whole library and the last one zero bytes.
    for (size_t length = full.size() + 1; length-- > 0;) {
        const std::string bytes = full.substr(0, length);
        testkit::writeFile(path, bytes);
        PeResource* file = PeResource::open(path);
        PeResource* memory = PeResource::openMemory(bytes.data(), bytes.size());
        opened += memory != nullptr;
        EXPECT_EQ(everything(memory), everything(file)) << length;
        PeResource::close(file);
        PeResource::close(memory);
    }
    // More than one open means that some cut library opened besides the whole one; otherwise the
    // cuts would have compared nulls only.
    EXPECT_GT(opened, 1u);
    EXPECT_EQ(PeResource::openMemory(nullptr, 0), nullptr);
    // A null pointer is refused even when a length is claimed for it.
    EXPECT_EQ(PeResource::openMemory(nullptr, 10), nullptr);
}

} // namespace
} // namespace kx1
