// Conversions between the system's Shift-JIS (CP932), UTF-8 and EUC-JP texts through iconv.
#pragma once

#include <string>

// True when text is well-formed UTF-8 (plain ASCII included).
bool IsValidUtf8(const std::string& text);

// Converts text between two iconv encodings ("CP932", "UTF-8", "EUC-JP"); false (out untouched) when the
// text is not valid in the source encoding or the conversion is not available.
bool ConvertEncoding(const std::string& text, const char* from, const char* to, std::string& out);

bool ShiftJisToUtf8(const std::string& text, std::string& out);
bool Utf8ToShiftJis(const std::string& text, std::string& out);
bool EucJpToUtf8(const std::string& text, std::string& out);

// Shift-JIS lead byte: 0x81-0x9F or 0xE0-0xFC.
inline bool IsShiftJisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Shift-JIS trail byte: 0x40-0x7E or 0x80-0xFC. A separator byte (below 0x40) is never one, so a lead byte
// followed by '/' or ':' (as in UTF-8 text) does not swallow the separator.
inline bool IsShiftJisTrail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Bytes of the character at p: 2 for a Shift-JIS double-byte character, else 1 (p points into a terminated text).
inline int ShiftJisCharLength(const char* p)
{
    return IsShiftJisLead(static_cast<unsigned char>(p[0])) && IsShiftJisTrail(static_cast<unsigned char>(p[1])) ? 2
                                                                                                                 : 1;
}
