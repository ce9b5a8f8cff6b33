#pragma once
// The Lab's JSON text writing: every message is compact one-line JSON built from these pieces.

#include "foundation/Json.h"

#include <string>

namespace kx1 {

// Apart from the shell's own JSON line writer, which answers the import tool's callers in its own way.
namespace LabJson {

// The text as a JSON string literal with its quotes. Bytes that are not valid UTF-8 are read as the
// game's single-byte code page (Latin-1) and converted, so every line the Lab sends is valid JSON.
std::string jsonString(const std::string& text);
// A number for a message: whole numbers in plain decimal, others with six significant digits; null when
// the value is not finite.
std::string jsonNumber(double value);
// The compact JSON text of a value, object members in key order.
std::string jsonText(const Json& value);
// Appends "key":valueText to an object body, with a comma first when the body is not empty.
void addMember(std::string& out, const std::string& key, const std::string& valueText);
void addBool(std::string& out, const std::string& key, bool value);
void addNumber(std::string& out, const std::string& key, double value);
void addString(std::string& out, const std::string& key, const std::string& text);
std::string jsonObject(const std::string& members);

} // namespace LabJson

using namespace LabJson;

} // namespace kx1
