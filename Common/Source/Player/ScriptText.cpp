// Script texts: safe string literals for event URLs, argument lists, and numbers in the "C" locale.
//
// Sections: player text | string literals | argument lists | numbers and keys

#include "ScriptText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "TextEncoding.h"

namespace
{

const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// Appends the Shift-JIS text character by character, each byte of a character iconv refuses becoming U+FFFD.
void AppendShiftJisLeniently(const std::string& text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (i + 1 < text.size() && IsShiftJisLead(lead) && IsShiftJisTrail(static_cast<unsigned char>(text[i + 1])))
            length = 2;
        std::string converted;
        if (lead < 0x80 || ShiftJisToUtf8(text.substr(i, length), converted)) {
            out += lead < 0x80 ? std::string(1, static_cast<char>(lead)) : converted;
        } else {
            for (std::size_t k = 0; k < length; ++k)
                out += kReplacement;
        }
        i += length;
    }
}

// The next code point of valid UTF-8 text at i; advances i.
char32_t NextCodePoint(const std::string& utf8, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(utf8[i++]);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < utf8.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    return cp;
}

void AppendUnicodeEscape(std::string& out, unsigned unit)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 15];
}

void AppendLiteralCharacter(std::string& out, char32_t cp)
{
    switch (cp) {
    case '\\':
        out += "\\\\";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\'':
        out += "\\'";
        return;
    // The browser percent-decodes the URL before running it: these would change the text or end the URL.
    case '%':
        out += "%25";
        return;
    case '#':
        out += "%23";
        return;
    default:
        break;
    }
    if (cp >= 0x20 && cp < 0x7F && cp != '<' && cp != '>') {
        out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {
        const char32_t v = cp - 0x10000;
        AppendUnicodeEscape(out, 0xD800 + static_cast<unsigned>(v >> 10));
        AppendUnicodeEscape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
        AppendUnicodeEscape(out, static_cast<unsigned>(cp));
    }
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t CNumericLocale()
{
    // Made once and kept for the process: it holds no state any player could change.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// ---- Player text ----

std::string PlayerTextToUtf8(const std::string& text)
{
    if (IsValidUtf8(text)) return text;
    std::string out;
    if (ShiftJisToUtf8(text, out)) return out;
    out.clear();
    AppendShiftJisLeniently(text, out);
    return out;
}

// ---- String literals ----

std::string ScriptStringContent(const char* text)
{
    if (!text) return std::string();
    const std::string utf8 = PlayerTextToUtf8(text);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 4);
    for (std::size_t i = 0; i < utf8.size();)
        AppendLiteralCharacter(out, NextCodePoint(utf8, i));
    return out;
}

// ---- Argument lists ----

void ScriptArgs::Separate()
{
    if (!list.empty()) list += ',';
}

ScriptArgs& ScriptArgs::Int(int value)
{
    Separate();
    list += FormatInt(value);
    return *this;
}

ScriptArgs& ScriptArgs::Float(float value)
{
    Separate();
    // printf's "nan" and "inf" are names the page's script does not know: write its own number literals.
    if (std::isnan(value))
        list += "NaN";
    else if (std::isinf(value))
        list += value > 0 ? "Infinity" : "-Infinity";
    else
        list += FormatFixed6(value);
    return *this;
}

ScriptArgs& ScriptArgs::Text(const char* text, char quote)
{
    Separate();
    list += quote;
    list += ScriptStringContent(text);
    list += quote;
    return *this;
}

// ---- Numbers and keys ----

std::string FormatFixed6(double value)
{
    // "%f" of the largest double needs 317 characters.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string FormatInt(int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int32_t ParseInt(const char* text)
{
    if (!text) return 0;
    while (IsCSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

float ParseFloat(const char* text)
{
    if (!text) return 0.0f;
    const locale_t c = CNumericLocale();
    const double value = c ? strtod_l(text, nullptr, c) : std::strtod(text, nullptr);
    // Rounded to nearest as IEEE does: less than half a float step (2^103) above the largest float, the standard
    // text of that float among them, is still the largest float; from there on (the tie rounds to even) infinity.
    // Checked here because C++ leaves converting a double beyond the float range undefined.
    constexpr double kFirstToInfinity = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(value) >= kFirstToInfinity) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

int32_t ParseBool(const char* text)
{
    if (!text) return 0;
    return (text[0] == '1' && text[1] == '\0') || EqualsNoCase(text, "true") ? 1 : 0;
}

bool EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    return *a == *b;
}
