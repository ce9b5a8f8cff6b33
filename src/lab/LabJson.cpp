/*
 * Turns strings, numbers and Json values into compact one-line JSON text. Strings go through
 * jsonString, which escapes control characters and repairs bytes that aren't UTF-8, so line breaks
 * inside a text can't split a message. Objects are either written whole from a Json value by
 * jsonText, or built up as a body without braces by the add functions and closed by jsonObject.
 * The functions share no state: each works only on its arguments.
 */
#include "lab/LabJson.h"

#include <cmath>
#include <cstdio>

namespace kx1 {

namespace LabJson {

namespace {

// The length of the valid UTF-8 sequence at i, or 0 when the byte there starts none.
size_t utf8Length(const std::string& s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    size_t n = 0;
    // The range for the second byte only; the cases below narrow it to refuse overlong forms,
    // surrogates and code points above U+10FFFF.
    unsigned int lo = 0x80, hi = 0xbf;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0)
            lo = 0xa0;
        if (c == 0xed)
            hi = 0x9f; // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0)
            lo = 0x90;
        if (c == 0xf4)
            hi = 0x8f;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop
    // inside the string.
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned int b = at(i + k);
        unsigned int low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xbf;
        if (b < low || b > high)
            return 0;
    }
    return n;
}

// Whole numbers up to 2^53 are exact in a double and are written without exponent or fraction.
bool plainInteger(double value, std::string& out) {
    if (value != std::floor(value) || std::fabs(value) > 9007199254740992.0)
        return false;
    char buf[32];
    // Negative zero compares equal to 0.0 and is replaced by it, as "%.0f" would print "-0".
    std::snprintf(buf, sizeof buf, "%.0f", value == 0.0 ? 0.0 : value);
    out = buf;
    return true;
}

} // namespace

// Walks the text one character at a time and decides for each whether it is ASCII, a valid UTF-8
// sequence or a stray byte, so a text that mixes encodings still comes out valid.
std::string jsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        size_t n = utf8Length(text, i);
        if (n) {
            out.append(text, i, n);
            i += n;
        } else {
            // A Latin-1 byte equals its code point and needs two UTF-8 bytes: 0xe9 becomes 0xc3
            // 0xa9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
            ++i;
        }
    }
    out += '"';
    return out;
}

// The finite test comes first because JSON has no form for NaN or infinity. 1234567 stays whole,
// while 1234567.5 is rounded to 1.23457e+06.
std::string jsonNumber(double value) {
    if (!std::isfinite(value))
        return "null";
    std::string out;
    if (plainInteger(value, out))
        return out;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

// Calls itself for array items and object members, so nesting in the value becomes nesting of
// calls. Kinds not listed are written as null.
std::string jsonText(const Json& value) {
    switch (value.kind) {
    case 1:
        return value.boolean ? "true" : "false";
    case 2: {
        if (!std::isfinite(value.number))
            return "null";
        std::string out;
        if (plainInteger(value.number, out))
            return out;
        char buf[40];
        // Nine significant digits are enough to restore any float exactly, unlike the six of
        // jsonNumber.
        std::snprintf(buf, sizeof buf, "%.9g", value.number);
        return buf;
    }
    case 3:
        return jsonString(value.text);
    case 4: {
        std::string out = "[";
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ',';
            out += jsonText(value.items[i]);
        }
        return out + "]";
    }
    case 5: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.members) {
            if (!first)
                out += ',';
            first = false;
            out += jsonString(key);
            out += ':';
            out += jsonText(member);
        }
        return out + "}";
    }
    default:
        return "null";
    }
}

// The key is escaped here but valueText goes in as it is, so it must already be JSON. Adding b
// with 2 to the body "a":1 gives "a":1,"b":2.
void addMember(std::string& out, const std::string& key, const std::string& valueText) {
    if (!out.empty())
        out += ',';
    out += jsonString(key);
    out += ':';
    out += valueText;
}

void addBool(std::string& out, const std::string& key, bool value) {
    addMember(out, key, value ? "true" : "false");
}

void addNumber(std::string& out, const std::string& key, double value) {
    addMember(out, key, jsonNumber(value));
}

void addString(std::string& out, const std::string& key, const std::string& text) {
    addMember(out, key, jsonString(text));
}

// Expects a finished body from the add functions; an empty one gives {}.
std::string jsonObject(const std::string& members) {
    return "{" + members + "}";
}

} // namespace LabJson

} // namespace kx1
