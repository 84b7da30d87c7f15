// Windows-style shims the platform-independent code was written against, mapped onto this machine.
// Paths inside the player are POSIX paths: ToMacPath normalises a slash/backslash path to that form.
// Every function is stateless; failures show only in the results.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Longest path a fixed path slot holds, terminator included.
constexpr std::size_t kMaxPathSlot = 260;

// Rewrites a '/' or '\' separated path in place: '\' becomes '/', runs of separators give one, "./" is
// dropped, "../" removes the previous element; Shift-JIS double-byte characters are kept whole. Never longer.
void ToMacPath(char* path);
void ToMacPath(std::string& path);

// Turns a player path into the file-system form in place; on this machine they are the same text.
void ToPOSIXPath(char* path);

// fopen of a player path; a name that is not valid UTF-8 is tried converted from Shift-JIS first, then as given.
// The open file (caller closes), or null.
FILE* fsopen(const char* path, const char* mode);

// Removes a file, trying the same names as fsopen; 0 on success, -1 on failure.
int fsunlink(const char* path);

// The user's temporary folder ($TMPDIR, else /tmp) ending in exactly one '/'.
std::string GetTempPath();
// The same into buffer (at most size bytes, always terminated); the buffer is left as it was when size is 0,
// buffer is null or the folder does not fit.
void GetTempPath(std::size_t size, char* buffer);

struct tagRECT;
struct PluginWindow;
// The plug-in window's client rectangle (0, 0, width, height); nothing when either pointer is null.
void GetClientRect(const PluginWindow* window, tagRECT* rect);

// Writes text verbatim to the system log; never used as a format.
void OutputDebugString(const char* text);

// Writes value in decimal into buffer (which must hold 12 bytes); the radix is ignored. Answers buffer.
char* itoa(int value, char* buffer, int radix);

// Copies source as a Pascal string into destination (256 bytes): a length byte, then at most 255 characters
// without a terminator; a null source gives length 0, a null destination nothing.
void CToPStr(unsigned char* destination, const char* source);

// 1 when the user interface language is Japanese ($LC_ALL, $LC_MESSAGES or $LANG starting "ja"), else 0.
int IsJapanese();
