// Text helpers.
//
//   Characters     isleadbyte, CharacterCut, CopyNameCut, SwapCharOfString, mymbsswap
//   Comparison     StrICmp
//   Formatting     FormatString, format_arg_list
//   Splitting      Split, SplitByColon, RemoveChars, LTrim
//   Line reader    myfgets
#include "StringUtil.h"

#include "TextEncoding.h"

#include <cstring>
#include <strings.h>

// ---- Characters ----------------------------------------------------------------------------------------------

bool isleadbyte(int c)
{
    return IsShiftJisLead(static_cast<unsigned char>(c));
}

void ForEachOneByteChar(const char* text, std::size_t size, const std::function<bool(std::size_t)>& visit)
{
    const bool utf8 = IsValidUtf8(std::string(text, size));
    for (std::size_t i = 0; i < size;) {
        const int len = utf8 ? 1 : ShiftJisCharLength(text + i);
        if (len == 1 && !visit(i)) return;
        i += static_cast<std::size_t>(len);
    }
}

std::size_t CharacterCut(const char* text, std::size_t length, std::size_t limit)
{
    if (length <= limit) return length;
    std::size_t cut = 0;
    // Whole characters only, walked as ForEachOneByteChar walks them.
    const bool utf8 = IsValidUtf8(std::string(text, length));
    for (std::size_t i = 0; i < length;) {
        std::size_t next = i + 1;
        if (utf8) {
            while (next < length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
        } else if (i + 1 < length) {
            next = i + static_cast<std::size_t>(ShiftJisCharLength(text + i));
        }
        if (next > limit) break;
        cut = i = next;
    }
    return cut;
}

void CopyNameCut(char* field, std::size_t size, const char* text)
{
    if (!field || size == 0) return;
    const std::size_t length = text ? CharacterCut(text, std::strlen(text), size - 1) : 0;
    if (length) std::memcpy(field, text, length);
    std::memset(field + length, 0, size - length);
}

void SwapCharOfString(char* text, char from, char to)
{
    if (!text) return;
    ForEachOneByteChar(text, std::strlen(text), [=](std::size_t i) {
        if (text[i] != from) return true;
        text[i] = to;
        return to != '\0'; // the text ends here
    });
}

void SwapCharOfString(std::string& text, char from, char to)
{
    ForEachOneByteChar(text.c_str(), text.size(), [&](std::size_t i) {
        if (text[i] == from) text[i] = to;
        return true;
    });
}

void mymbsswap(char* text, unsigned short from, unsigned short to)
{
    if (!text) return;
    const bool fromWide = isleadbyte(from >> 8);
    const bool toWide = isleadbyte(to >> 8);
    if (fromWide != toWide) return;
    const char toHigh = static_cast<char>(to >> 8);
    const char toLow = static_cast<char>(to & 0xFF);
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p;) {
        if (isleadbyte(p[0])) {
            if (p[1] == 0) return;
            if (((p[0] << 8) | p[1]) == from) {
                p[0] = static_cast<unsigned char>(toHigh);
                p[1] = static_cast<unsigned char>(toLow);
                if (toHigh == 0 || toLow == 0) return; // a replacement by 0 ends the text
            }
            p += 2;
        } else {
            if (p[0] == from) {
                p[0] = static_cast<unsigned char>(toLow);
                if (toLow == 0) return;
            }
            ++p;
        }
    }
}

void mymbsswap(std::string& text, unsigned short from, unsigned short to)
{
    std::string work = text; // terminated copy, as the C-string form works to the first 0
    mymbsswap(work.data(), from, to);
    text = work.c_str();
}

// ---- Comparison ----------------------------------------------------------------------------------------------

int StrICmp(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
    return strcasecmp(a.c_str(), b.c_str());
}

// ---- Formatting ----------------------------------------------------------------------------------------------

std::string format_arg_list(const char* format, va_list args)
{
    if (!format) return std::string();
    std::size_t n = 256;
    for (;;) {
        std::string buffer(n + 1, '\0');
        va_list attempt;
        va_copy(attempt, args);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (written < 0) return std::string(); // an encoding error never fits however large the buffer
        if (static_cast<std::size_t>(written) < n) {
            buffer.resize(static_cast<std::size_t>(written));
            return buffer;
        }
        while (n <= static_cast<std::size_t>(written))
            n *= 2;
    }
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_arg_list(format, args);
    va_end(args);
    return text;
}

// ---- Splitting -----------------------------------------------------------------------------------------------

std::vector<std::string> Split(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t found = text.find(delimiter, pos);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(pos));
            break;
        }
        pieces.push_back(text.substr(pos, found - pos));
        pos = found + delimiter.size();
    }
    return pieces;
}

std::vector<std::string> SplitByColon(const std::string& text)
{
    std::vector<std::string> pieces;
    for (std::string& piece : Split(text, ":")) {
        if (!pieces.empty() && piece.size() > 1 && piece.compare(0, 2, "//") == 0)
            pieces.back() += ":" + piece;
        else
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string RemoveChars(const std::string& text, const std::string& set)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (set.find(c) == std::string::npos) out += c;
    }
    return out;
}

std::string LTrim(const std::string& text, const std::string& set)
{
    const std::size_t first = text.find_first_not_of(set);
    return first == std::string::npos ? std::string() : text.substr(first);
}

// ---- Line reader ---------------------------------------------------------------------------------------------

char* myfgets(char* buffer, int size, FILE* stream)
{
    if (!buffer || size < 1) return buffer; // no room even for a terminator
    const int limit = size - 1;
    if (limit == 0) {
        buffer[0] = '\0';
        return buffer;
    }
    if (!stream) return nullptr;
    int stored = 0;
    while (stored < limit) {
        const int c = std::fgetc(stream);
        if (c == EOF) {
            buffer[stored] = '\0';
            return nullptr;
        }
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n') break;
        if (c == '\r') {
            if (stored < limit) {
                const int next = std::fgetc(stream);
                if (next == '\n')
                    buffer[stored++] = '\n';
                else if (next != EOF)
                    std::ungetc(next, stream);
            }
            break;
        }
    }
    buffer[stored] = '\0';
    return buffer;
}
