// Conversion of the texts found in resources to UTF-8.

#include "foundation/PeResource.h"

#include <cerrno>
#include <cstring>

namespace kx1 {

namespace {

// Counts every byte of the output and writes those that fit.
class Utf8Out {
public:
    // A null `dest` forces the capacity to 0, so nothing is written through it while the count
    // still runs. This is how a measuring call works.
    Utf8Out(char* dest, size_t capacity) : dest_(dest), capacity_(dest ? capacity : 0) {}

    // The count goes on past the capacity, so it ends as the size the whole output needs. The cut
    // is made per byte: with 2 bytes free, a three-byte character leaves its first two bytes in
    // the buffer and the count one above the capacity.
    void put(const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i, ++count_)
            if (count_ < capacity_)
                dest_[count_] = bytes[i];
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate. Nothing is checked here, so
    // callers filter first. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
    void putCodePoint(uint32_t cp) {
        char b[4];
        if (cp < 0x80) {
            b[0] = static_cast<char>(cp);
            put(b, 1);
        } else if (cp < 0x800) {
            b[0] = static_cast<char>(0xC0 | cp >> 6);
            b[1] = static_cast<char>(0x80 | (cp & 0x3F));
            put(b, 2);
        } else if (cp < 0x10000) {
            b[0] = static_cast<char>(0xE0 | cp >> 12);
            b[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            b[2] = static_cast<char>(0x80 | (cp & 0x3F));
            put(b, 3);
        } else {
            b[0] = static_cast<char>(0xF0 | cp >> 18);
            b[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            b[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            b[3] = static_cast<char>(0x80 | (cp & 0x3F));
            put(b, 4);
        }
    }

    // Ends the text; ERANGE with the size needed when it did not fit.
    ConvertResult finish(bool terminate) {
        if (terminate) {
            if (count_ < capacity_)
                dest_[count_] = '\0';
            // The NUL is counted even when it was not written, so the size reported with ERANGE
            // includes it: "abc" with a capacity of 3 and `terminate` gives 4.
            ++count_;
        }
        if (count_ > capacity_)
            return {count_, ERANGE};
        return {terminate ? count_ - 1 : count_, 0};
    }

    // Ends the text at an error in the source: what was written, terminated where there is room.
    ConvertResult fail(bool terminate) {
        // The count can be above the capacity here, so it is clamped to the bytes really stored.
        // EINVAL therefore hides an overflow that happened before the error.
        const size_t written = count_ < capacity_ ? count_ : capacity_;
        if (terminate && count_ < capacity_)
            dest_[count_] = '\0';
        return {written, EINVAL};
    }

private:
    char* dest_;
    size_t capacity_;
    size_t count_ = 0;
};

enum class Form { Utf8, Utf16Be, Utf16Le, Utf32Be, Utf32Le };

// The size is passed in because the UTF-32 marks contain zero bytes, where a string length would
// stop early. The length test comes first, so a null source with length 0 is never compared.
bool startsWith(const uint8_t* s, size_t n, const char* bom, size_t bomSize) {
    return n >= bomSize && std::memcmp(s, bom, bomSize) == 0;
}

// Length of the valid UTF-8 sequence at s (1 to 4), or 0 when it is not one.
size_t validUtf8(const uint8_t* s, size_t n) {
    // Needs at least one byte at `s`; the calling loop guarantees it.
    const uint8_t c = s[0];
    if (c < 0x80)
        return 1;
    size_t len;
    uint8_t lo = 0x80;
    uint8_t hi = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90; // overlong
        if (c == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // The length is tested before `s[1]` is read, so a sequence cut off by the end of the source
    // is invalid. Only the second byte has a narrowed range: E0 80 80 fails here because `lo` is
    // 0xA0.
    if (n < len || s[1] < lo || s[1] > hi)
        return 0;
    for (size_t i = 2; i < len; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF)
            return 0;
    return len;
}

} // namespace

ConvertResult convertToUtf8(const void* source, size_t length, int encoding, int invalidMode, const char* replacement,
                            bool terminate, char* dest, size_t capacity) {
    Utf8Out out(dest, capacity);
    const auto* s = static_cast<const uint8_t*>(source);
    // A null source counts as empty text, which still fails when a byte-order mark is required.
    if (!s)
        length = 0;
    // Must come before the table lookups below, which use the encoding to compute an index.
    if (encoding < kEncodingDetect || encoding > kEncodingUtf32LeBom)
        return out.fail(terminate);

    static const char utf8Bom[] = "\xEF\xBB\xBF";
    static const char utf16Be[] = "\xFE\xFF";
    static const char utf16Le[] = "\xFF\xFE";
    static const char utf32Be[] = "\x00\x00\xFE\xFF";
    static const char utf32Le[] = "\xFF\xFE\x00\x00";

    Form form = Form::Utf8;
    size_t pos = 0;
    if (encoding == kEncodingDetect) {
        // The UTF-32 marks are tried before the UTF-16 ones because FF FE 00 00 also begins with
        // the UTF-16 little-endian mark FF FE.
        if (length > 3 && startsWith(s, length, utf8Bom, 3)) {
            pos = 3;
        } else if (length >= 5 && startsWith(s, length, utf32Be, 4)) {
            form = Form::Utf32Be;
            pos = 4;
        } else if (length >= 5 && startsWith(s, length, utf32Le, 4)) {
            form = Form::Utf32Le;
            pos = 4;
        } else if (length >= 3 && startsWith(s, length, utf16Be, 2)) {
            form = Form::Utf16Be;
            pos = 2;
        } else if (length >= 3 && startsWith(s, length, utf16Le, 2)) {
            form = Form::Utf16Le;
            pos = 2;
        }
    } else {
        static const Form forms[] = {Form::Utf8, Form::Utf16Be, Form::Utf16Le, Form::Utf32Be, Form::Utf32Le};
        static const char* const boms[] = {utf8Bom, utf16Be, utf16Le, utf32Be, utf32Le};
        static const size_t bomSizes[] = {3, 2, 2, 4, 4};
        // Relies on the order of TextEncoding: from 1 on, each form has a plain value followed by
        // one that requires the mark. Example: kEncodingUtf16LeBom is 6, so the family is 5 / 2 =
        // 2 and the remainder 1 makes the mark required. The three tables must keep the same
        // order.
        const int family = (encoding - 1) / 2;
        const bool required = (encoding - 1) % 2 == 1;
        form = forms[family];
        if (startsWith(s, length, boms[family], bomSizes[family]))
            pos = bomSizes[family];
        else if (required)
            return out.fail(terminate);
    }

    const char* replace = replacement ? replacement : "";
    const size_t replaceSize = std::strlen(replace);
    // Handles one invalid sequence; false when the conversion must stop.
    auto invalid = [&]() {
        // A mode that is neither stop nor replace acts as drop. The replacement text is copied as
        // given, without a check that it is UTF-8.
        if (invalidMode == kInvalidStop)
            return false;
        if (invalidMode == kInvalidReplace)
            out.put(replace, replaceSize);
        return true;
    };

    if (form == Form::Utf8) {
        while (pos < length) {
            const size_t len = validUtf8(s + pos, length - pos);
            if (len == 0) {
                if (!invalid())
                    return out.fail(terminate);
                ++pos;
                continue;
            }
            out.put(reinterpret_cast<const char*>(s + pos), len);
            pos += len;
        }
        return out.finish(terminate);
    }

    if (form == Form::Utf16Be || form == Form::Utf16Le) {
        const bool be = form == Form::Utf16Be;
        auto unit = [&](size_t at) -> uint32_t { return be ? (s[at] << 8 | s[at + 1]) : (s[at] | s[at + 1] << 8); };
        // `pos` never exceeds `length`, so the unsigned subtraction cannot wrap.
        while (length - pos >= 2) {
            const uint32_t u = unit(pos);
            pos += 2;
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (length - pos >= 2) {
                    const uint32_t next = unit(pos);
                    pos += 2;
                    if (next >= 0xDC00 && next <= 0xDFFF) {
                        // Each half carries 10 bits. Example: D83D DE00 gives 0x10000 + (0x3D <<
                        // 10) + 0x200 = 0x1F600.
                        out.putCodePoint(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                        continue;
                    }
                }
                if (!invalid())
                    return out.fail(terminate);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                if (!invalid())
                    return out.fail(terminate);
            } else {
                out.putCodePoint(u);
            }
        }
    } else {
        const bool be = form == Form::Utf32Be;
        // One to three bytes left after this loop make the conversion fail below, whatever the
        // invalid mode is.
        while (length - pos >= 4) {
            const uint8_t* p = s + pos;
            const uint32_t cp = be ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                                   : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
            pos += 4;
            // Keeps surrogates and values out of range away from putCodePoint, which would encode
            // them unchecked.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                if (!invalid())
                    return out.fail(terminate);
            } else {
                out.putCodePoint(cp);
            }
        }
    }
    // A source that ends inside a code unit.
    if (pos != length)
        return out.fail(terminate);
    return out.finish(terminate);
}

std::string windows1252ToUtf8(const std::string& text) {
    // Code points of the bytes 0x80 to 0x9F.
    static const uint16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string result;
    result.reserve(text.size());
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and miss
    // the table.
    for (unsigned char c : text) {
        // Bytes outside 0x80 to 0x9F already equal their code points: 0xE9 stays 0xE9 and becomes
        // C3 A9. No table value exceeds 0x2122, so three bytes are enough below.
        const uint32_t cp = c >= 0x80 && c <= 0x9F ? high[c - 0x80] : c;
        if (cp < 0x80) {
            result += static_cast<char>(cp);
        } else if (cp < 0x800) {
            result += static_cast<char>(0xC0 | cp >> 6);
            result += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            result += static_cast<char>(0xE0 | cp >> 12);
            result += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return result;
}

} // namespace kx1
