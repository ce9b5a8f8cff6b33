#include "save/SaveGame.h"
#include "save/SaveStream.h"

namespace kx1 {

namespace SaveGame {

// No unit records yet: empty lists with zero trailers.
void writeUnits(std::vector<uint8_t>& out, const World&) {
    Writer w;
    w.u32(0); // animals
    w.i32(0);
    w.u32(0);
    w.f64(0);
    w.u32(0); // staff
    w.i32(0);
    w.u32(0);
    w.u32(0); // guests
    w.i32(0);
    w.i32(0);
    w.f64(0);
    w.f64(0);
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
}

bool readUnits(Reader& reader, World&, uint32_t version) {
    auto none = [&] { return reader.u32() == 0; };
    bool ok = none();
    reader.i32();
    ok = none() && ok;
    reader.f64();
    ok = none() && ok;
    reader.i32();
    ok = none() && ok;
    ok = none() && ok;
    reader.i32();
    if (version >= 29)
        reader.i32();
    reader.f64();
    reader.f64();
    return ok && !reader.failed;
}

} // namespace SaveGame

} // namespace kx1
