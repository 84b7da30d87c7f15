// Text helpers on byte strings in the system's multi-byte encoding (Shift-JIS): splitting, trimming,
// comparison, formatting, a line reader and Shift-JIS-aware character replacement. All are stateless.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC); c is taken as a byte.
bool isleadbyte(int c);

// The length of the longest prefix of text (length bytes) of at most limit bytes that ends between two characters:
// UTF-8 characters when the text is valid UTF-8, else Shift-JIS ones. length itself when it is within limit.
std::size_t CharacterCut(const char* text, std::size_t length, std::size_t limit);

// Copies text into a name field of size bytes, terminated and zero-filled to the end; a text that does not fit is cut
// at the last character boundary that does (UTF-8 when the text is valid UTF-8, else Shift-JIS), so no character is
// split. Null copies "". Nothing is written for a null field or a size of 0.
void CopyNameCut(char* field, std::size_t size, const char* text);

// Case-insensitive comparison; an empty text sorts before any other, two empty texts are equal.
int StrICmp(const std::string& a, const std::string& b);

// Calls visit with the offset of every one-byte character of text (size bytes, terminated after them), in order,
// until it answers false. A text that is valid UTF-8 is read byte by byte: its multi-byte characters hold no byte
// below 0x80, so a '\' or '/' there is always a character of its own. Any other text is read as Shift-JIS, whose
// second bytes may equal '\'.
void ForEachOneByteChar(const char* text, std::size_t size, const std::function<bool(std::size_t)>& visit);

// Replaces every one-byte character equal to from by to (as ForEachOneByteChar finds them); the bytes of
// double-byte characters are left alone.
void SwapCharOfString(std::string& text, char from, char to);
void SwapCharOfString(char* text, char from, char to);

// Replaces characters equal to from by to in a terminated text; from and to are one-byte characters or
// 16-bit Shift-JIS codes (lead << 8 | trail). Nothing changes when only one of them is a double-byte code.
void mymbsswap(char* text, unsigned short from, unsigned short to);
void mymbsswap(std::string& text, unsigned short from, unsigned short to);

// printf-style formatting into a text of any length; a null format or a formatting error gives "".
// The format must be the program's own text, never outside input.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_arg_list(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Pieces between delimiters: empty pieces between delimiters and before a leading one are kept, a trailing
// delimiter adds none, "" gives none. An empty delimiter gives the whole text as one piece.
std::vector<std::string> Split(const std::string& text, const std::string& delimiter);

// Split at ':', joining a piece that begins with "//" back to the one before it, so "http://host" stays whole.
std::vector<std::string> SplitByColon(const std::string& text);

// A copy of text without any byte that occurs in set.
std::string RemoveChars(const std::string& text, const std::string& set);

// A copy of text from its first byte not in set ("" when every byte is in set).
std::string LTrim(const std::string& text, const std::string& set);

// Reads one line of at most size - 1 bytes into buffer, keeping its end (LF, CR or CR LF) and terminating it.
// Answers buffer, or null at the end of the stream before a line end (the partial line is stored, terminated).
// A size of 1 stores ""; a size below 1 stores nothing; a null stream answers null.
char* myfgets(char* buffer, int size, FILE* stream);
