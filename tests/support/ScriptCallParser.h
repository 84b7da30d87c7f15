// Reads back a "javascript:" URL as a browser would run it: percent-decode the URL, then parse the one function
// call in it. String arguments are parsed as JavaScript string literals (the escapes \\ \" \' \uXXXX, with
// surrogate pairs) and answered as UTF-8; other arguments are answered as their raw text. Written from the
// language's rules, independently of the player's encoder, so that a fault in one is not mirrored in the other.
#pragma once

#include <string>
#include <vector>

namespace script_call
{

inline int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every "%XX" with two hex digits becomes its byte; any other '%' stays.
inline std::string PercentDecode(const std::string& url)
{
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

inline void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Four hex digits at text[i]; -1 when they are not there.
inline long ReadHex4(const std::string& text, std::size_t i)
{
    if (i + 4 > text.size()) return -1;
    long value = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const int digit = HexValue(text[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The string literal starting at text[i] (its opening quote); on success i is past the closing quote. A raw
// character must be printable ASCII; lone surrogates and unknown escapes fail.
inline bool ParseStringLiteral(const std::string& text, std::size_t& i, std::string& value)
{
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
    const char quote = text[i++];
    value.clear();
    while (i < text.size()) {
        const char c = text[i++];
        if (c == quote) return true;
        if (c < 0x20 || c > 0x7E) return false;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (i >= text.size()) return false;
        const char e = text[i++];
        if (e == '\\' || e == '"' || e == '\'') {
            value += e;
            continue;
        }
        if (e != 'u') return false;
        long unit = ReadHex4(text, i);
        if (unit < 0) return false;
        i += 4;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return false;
            const long low = ReadHex4(text, i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            i += 6;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(value, static_cast<unsigned long>(unit));
    }
    return false;
}

struct Call {
    std::string function;
    std::vector<std::string> arguments; // strings decoded, other arguments as written
    std::vector<bool> quoted;           // per argument: it was a string literal
};

// Parses "javascript:name(arg,...)" after percent-decoding; false when the URL is anything else.
inline bool ParseCall(const std::string& url, Call& call)
{
    const std::string text = PercentDecode(url);
    const std::string scheme = "javascript:";
    if (text.compare(0, scheme.size(), scheme) != 0) return false;
    const std::size_t open = text.find('(', scheme.size());
    if (open == std::string::npos) return false;
    call = Call();
    call.function = text.substr(scheme.size(), open - scheme.size());
    std::size_t i = open + 1;
    if (i < text.size() && text[i] == ')') return i + 1 == text.size();
    while (i < text.size()) {
        std::string argument;
        const bool quoted = text[i] == '"' || text[i] == '\'';
        if (quoted) {
            if (!ParseStringLiteral(text, i, argument)) return false;
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != ')')
                argument += text[i++];
            if (argument.empty()) return false;
        }
        call.arguments.push_back(argument);
        call.quoted.push_back(quoted);
        if (i >= text.size()) return false;
        if (text[i] == ')') return i + 1 == text.size();
        if (text[i] != ',') return false;
        ++i;
    }
    return false;
}

} // namespace script_call
