// Base64 (RFC 4648 alphabet), both ways: encoding for the basic-authentication header and image data texts, the
// URL-safe form of a data text, and decoding of base64 text from the page (either alphabet).
#pragma once

#include <cstdint>
#include <string>

// ---- Encoding ----

// Encodes length bytes of input into output, writing CR LF after every lineLength characters (lineLength 0 or
// not a multiple of 4: no line breaks; none after the last group). Writes no terminator: output must hold
// 4 * ceil(length / 3) bytes plus 2 per line break. Nothing is written for a length of 0 or below.
void encodeb64(const unsigned char* input, char* output, int length, int lineLength);

// Bytes encodeb64 writes for these arguments; 0 for a length of 0 or below, and -1 when the count does not fit
// an int (inputs from about 1.6 GB, less with line breaks).
int EncodedBase64Length(int length, int lineLength);

// A copy of text in which, after the first "base64,", '+' becomes '-' and '/' becomes '_'.
std::string MakeWebSafeBase64(const std::string& text);

// ---- Decoding ----

namespace base64
{

// Decodes base64 from text (NUL-terminated) into out, at most outLength bytes: up to count characters are read in
// groups of four, one CR and one LF before a group skipped, stopping where fewer than four characters are left. '='
// in a group's third or fourth place leaves out that byte. Answers the bytes written.
int decode(const char* text, uint8_t* out, int count, int outLength);

// The six-bit value of a base64 character ('-' and '_' as '+' and '/'); 0 for any other character, '=' included.
int decode_char(char c);

} // namespace base64
