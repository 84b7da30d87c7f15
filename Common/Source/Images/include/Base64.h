// Base64 (RFC 4648 alphabet) for the basic-authentication header and image data texts.
#pragma once

#include <string>

// Encodes length bytes of input into output, writing CR LF after every lineLength characters (lineLength 0 or
// not a multiple of 4: no line breaks; none after the last group). Writes no terminator: output must hold
// 4 * ceil(length / 3) bytes plus 2 per line break. Nothing is written for a length of 0 or below.
void encodeb64(const unsigned char* input, char* output, int length, int lineLength);

// Bytes encodeb64 writes for these arguments; 0 for a length of 0 or below, and -1 when the count does not fit
// an int (inputs from about 1.6 GB, less with line breaks).
int EncodedBase64Length(int length, int lineLength);

// A copy of text in which, after the first "base64,", '+' becomes '-' and '/' becomes '_'.
std::string MakeWebSafeBase64(const std::string& text);
