// The player's one JSON module. Rooms, documents, variations, placement and wall parameters, query answers and the
// JSON scene description all come from pages or the web, so reading never throws: a text that is malformed, too
// large or nested too deeply fails as a whole, and a value of the wrong type reads as missing, leaving the caller to
// take its default or its failure path. Writing uses the system's own number form, whatever the process locale.
//
// Sections: limits | parsing | reading values | writing
#pragma once

#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kubjson {

using Value = picojson::value;
using Object = picojson::object;
using Array = picojson::array;

// ---- Limits ----

// Texts from a page: larger ones are refused before parsing.
constexpr size_t kMostJsonTextBytes = size_t(16) << 20;
// Arrays and objects nested deeper than this are refused (the parser recurses once per level).
constexpr size_t kMostJsonDepth = 64;

// ---- Parsing ----

// Parses one JSON value, with only white space after it. false for a syntax error, more than kMostJsonDepth levels
// or more than kMostJsonTextBytes; out is then null. Bytes of strings pass through as they are (Shift-JIS included).
bool Parse(const char* text, size_t length, Value& out);
bool Parse(const std::string& text, Value& out);
// A terminated text; null fails.
bool Parse(const char* text, Value& out);
// As Parse, but whatever follows the first complete value is left unread.
bool ParseFirst(const char* text, size_t length, Value& out);

// ---- Reading values ----

const Object* AsObject(const Value& value); // null unless an object
const Array* AsArray(const Value& value);   // null unless an array
bool AsNumber(const Value& value, double& out);      // finite numbers only
bool AsFloat(const Value& value, float& out);        // finite and within float's range
bool AsInt(const Value& value, int32_t& out);        // finite, within int32's range, truncated toward zero
bool AsString(const Value& value, std::string& out); // strings only
bool AsBool(const Value& value, bool& out);          // true and false only

// The member key of object; null when object is not an object or has no such key.
const Value* Find(const Value& object, const char* key);
const Object* FindObject(const Value& object, const char* key);
const Array* FindArray(const Value& object, const char* key);
// A member read as the As functions read it: false (out untouched) when missing or of another type.
bool GetNumber(const Value& object, const char* key, double& out);
bool GetFloat(const Value& object, const char* key, float& out);
bool GetInt(const Value& object, const char* key, int32_t& out);
bool GetString(const Value& object, const char* key, std::string& out);
bool GetBool(const Value& object, const char* key, bool& out);

// ---- Writing ----

// A number within 1e-5 of an integer as that integer, otherwise as "%f" writes it in the "C" locale. NaN and the
// infinities are written as 0.
void AppendNumber(std::string& out, double value);
std::string FormatNumber(double value);
// A number value for a tree to write; NaN and the infinities become 0 (the value type cannot hold them).
Value Number(double value);
// A quoted string, escaped as the parser's own writer escapes it; bytes from 0x80 pass through.
void AppendString(std::string& out, const std::string& text);
// A whole value in the parser's own compact form (object keys sorted).
std::string Serialize(const Value& value);
// A whole value in the system's text form: no white space, object keys sorted, numbers as AppendNumber writes
// them, strings as AppendString writes them. Appends to out; may throw std::bad_alloc, leaving out partly written.
void AppendValue(std::string& out, const Value& value);
std::string Write(const Value& value);

} // namespace kubjson
