// Parsing and typed reading over picojson, and the system's number form for writing.

#include "KubJson.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

namespace kubjson {

// ---- Parsing ----

namespace
{

// The first value of the text into out; rest gets where it ends. false (out untouched) for no value.
bool ParseValue(const char* text, size_t length, Value& out, const char*& rest)
{
    // A null text or one above the size limit is refused before picojson sees it, leaving out and
    // rest as they were.
    if (!text || length > kMostJsonTextBytes) return false;
    const char* end = text + length;
    Value parsed;
    picojson::input<const char*> in(text, end);
    try {
        // The depth limit goes to picojson's context, so deeper nesting makes _parse fail rather
        // than recurse further.
        picojson::default_parse_context context(&parsed, kMostJsonDepth);
        if (!picojson::_parse(context, in)) return false;
    } catch (const std::exception&) {
        // A number beyond double's range makes picojson throw; memory may run out on a large text.
        return false;
    }
    // rest is where the parser stopped, just past the first complete value.
    rest = text + (in.cur() - text);
    // Parsing goes into a local first, so out changes only on success.
    out = std::move(parsed);
    return true;
}

} // namespace

bool Parse(const char* text, size_t length, Value& out)
{
    // out is reset first, so every failing path leaves it null.
    out = Value();
    Value parsed;
    const char* rest = nullptr;
    if (!ParseValue(text, length, parsed, rest)) return false;
    // Only white space may follow the value.
    for (const char* end = text + length; rest < end; ++rest) {
        if (*rest != ' ' && *rest != '\t' && *rest != '\n' && *rest != '\r') return false;
    }
    out = std::move(parsed);
    return true;
}

bool ParseFirst(const char* text, size_t length, Value& out)
{
    // out is null on failure because ParseValue writes it only on success; "1 2" yields 1 and
    // leaves " 2" unread.
    out = Value();
    const char* rest = nullptr;
    return ParseValue(text, length, out, rest);
}

bool Parse(const std::string& text, Value& out)
{
    return Parse(text.data(), text.size(), out);
}

bool Parse(const char* text, Value& out)
{
    // A null text fails with out null, as the other Parse forms leave it.
    if (!text) {
        out = Value();
        return false;
    }
    return Parse(text, std::char_traits<char>::length(text), out);
}

// ---- Reading values ----

const Object* AsObject(const Value& value)
{
    return value.is<Object>() ? &value.get<Object>() : nullptr;
}

const Array* AsArray(const Value& value)
{
    return value.is<Array>() ? &value.get<Array>() : nullptr;
}

bool AsNumber(const Value& value, double& out)
{
    if (!value.is<double>()) return false;
    const double number = value.get<double>();
    // NaN and the infinities read as missing.
    if (!std::isfinite(number)) return false;
    out = number;
    return true;
}

bool AsFloat(const Value& value, float& out)
{
    double number = 0;
    // Magnitudes above float's largest are refused, so 1e39 fails rather than becoming infinity.
    if (!AsNumber(value, number) || std::fabs(number) > double(std::numeric_limits<float>::max())) return false;
    out = float(number);
    return true;
}

bool AsInt(const Value& value, int32_t& out)
{
    double number = 0;
    if (!AsNumber(value, number)) return false;
    // Truncation comes before the range check, so -2.7 gives -2 and 2147483647.9 is accepted as
    // 2147483647.
    const double whole = std::trunc(number);
    if (whole < double(std::numeric_limits<int32_t>::min()) || whole > double(std::numeric_limits<int32_t>::max()))
        return false;
    out = int32_t(whole);
    return true;
}

bool AsString(const Value& value, std::string& out)
{
    if (!value.is<std::string>()) return false;
    out = value.get<std::string>();
    return true;
}

bool AsBool(const Value& value, bool& out)
{
    if (!value.is<bool>()) return false;
    out = value.get<bool>();
    return true;
}

const Value* Find(const Value& object, const char* key)
{
    const Object* members = AsObject(object);
    // A null key finds nothing.
    if (!members || !key) return nullptr;
    const auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

const Object* FindObject(const Value& object, const char* key)
{
    const Value* member = Find(object, key);
    return member ? AsObject(*member) : nullptr;
}

const Array* FindArray(const Value& object, const char* key)
{
    const Value* member = Find(object, key);
    return member ? AsArray(*member) : nullptr;
}

bool GetNumber(const Value& object, const char* key, double& out)
{
    const Value* member = Find(object, key);
    // Short-circuiting leaves out untouched when the member is missing.
    return member && AsNumber(*member, out);
}

bool GetFloat(const Value& object, const char* key, float& out)
{
    const Value* member = Find(object, key);
    return member && AsFloat(*member, out);
}

bool GetInt(const Value& object, const char* key, int32_t& out)
{
    const Value* member = Find(object, key);
    return member && AsInt(*member, out);
}

bool GetString(const Value& object, const char* key, std::string& out)
{
    const Value* member = Find(object, key);
    return member && AsString(*member, out);
}

bool GetBool(const Value& object, const char* key, bool& out)
{
    const Value* member = Find(object, key);
    return member && AsBool(*member, out);
}

// ---- Writing ----

void AppendNumber(std::string& out, double value)
{
    // NaN and the infinities are written as 0.
    if (!std::isfinite(value)) value = 0;
    // "%f" of the largest double needs 317 characters.
    char buffer[400];
    // For example, 2.999999 has nearest 3 and a difference of 1e-6, so it is written "3"; 2.5 has
    // nearest 3 and a difference of 0.5, so it is written "2.500000".
    const double nearest = std::floor(value + 0.5);
    std::to_chars_result written{};
    if (std::fabs(value - nearest) < 1e-5) {
        // Whole numbers within int64 go the integer way; "-0" is still 0.
        if (std::fabs(nearest) < 9e18)
            written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(nearest));
        else
            written = std::to_chars(buffer, buffer + sizeof buffer, nearest, std::chars_format::fixed, 0);
    } else {
        // to_chars ignores the process locale, so the decimal point is always a dot.
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    }
    // written.ptr marks the end of the text to_chars produced in buffer.
    out.append(buffer, written.ptr);
}

Value Number(double value)
{
    return Value(std::isfinite(value) ? value : 0.0);
}

std::string FormatNumber(double value)
{
    std::string out;
    AppendNumber(out, value);
    return out;
}

namespace
{

// The escape of each byte, empty for a byte written as it is: the parser's own writer's escapes.
struct Escapes {
    char text[256][7] = {};
    Escapes()
    {
        for (int c = 0; c < 0x20; ++c)
            std::snprintf(text[c], sizeof text[c], "\\u%04x", c);
        std::snprintf(text[0x7f], sizeof text[0x7f], "\\u%04x", 0x7f);
        const char* const shortForms[][2] = {{"\"", "\\\""}, {"\\", "\\\\"}, {"/", "\\/"},  {"\b", "\\b"},
                                             {"\f", "\\f"},   {"\n", "\\n"},     {"\r", "\\r"}, {"\t", "\\t"}};
        for (const auto& form : shortForms)
            std::snprintf(text[static_cast<unsigned char>(form[0][0])], 7, "%s", form[1]);
    }
};
const Escapes& EscapeTable()
{
    // Built once on first use as a function-local static.
    static const Escapes table;
    return table;
}

} // namespace

void AppendString(std::string& out, const std::string& text)
{
    // Runs of bytes that need no escape go in whole.
    const Escapes& escapes = EscapeTable();
    out += '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    // For example, a"b appends a, then the escape \", then b, so unescaped runs go in whole.
    for (const char* at = run; at < end; ++at) {
        const char* escape = escapes.text[static_cast<unsigned char>(*at)];
        // An empty entry means the byte is written as it is, bytes from 0x80 included.
        if (!*escape) continue;
        out.append(run, at);
        out += escape;
        run = at + 1;
    }
    out.append(run, end);
    out += '"';
}

std::string Serialize(const Value& value)
{
    // picojson writes a non-finite number only by throwing; none can be held, as parsing never makes one and the
    // value constructor refuses them.
    return value.serialize();
}

void AppendValue(std::string& out, const Value& value)
{
    // Each type is written in turn; array items and object members are written recursively, with a
    // comma before all but the first.
    if (value.is<double>()) {
        AppendNumber(out, value.get<double>());
    } else if (value.is<std::string>()) {
        AppendString(out, value.get<std::string>());
    } else if (value.is<Array>()) {
        out += '[';
        bool first = true;
        for (const Value& item : value.get<Array>()) {
            if (!first) out += ',';
            first = false;
            AppendValue(out, item);
        }
        out += ']';
    } else if (value.is<Object>()) {
        out += '{';
        bool first = true;
        for (const auto& member : value.get<Object>()) {
            if (!first) out += ',';
            first = false;
            AppendString(out, member.first);
            out += ':';
            AppendValue(out, member.second);
        }
        out += '}';
    } else if (value.is<bool>()) {
        out += value.get<bool>() ? "true" : "false";
    } else {
        // Null, and any type not matched above, is written as null.
        out += "null";
    }
}

std::string Write(const Value& value)
{
    std::string out;
    AppendValue(out, value);
    return out;
}

} // namespace kubjson
