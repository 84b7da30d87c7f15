// Path and URL rules by which the player resolves scene names: relative or absolute, joining a base and a
// relative name, name, folder and extension parts, and "file:" URLs to local paths. Separators count only
// where they are one-byte characters (never the second byte of a Shift-JIS character).
#pragma once

#include <string>

// True when text contains "http:", "https:", "ftp:", "file:" or "javascript:" anywhere (case-sensitive).
bool HasProtocolString(const std::string& text);

// The URL scheme at the start of text, in lower case ("" for none): a letter, then letters, digits, '+', '-' or
// '.', then ':'. A single letter is a drive, not a scheme.
std::string GetSchemeString(const std::string& text);

// The scheme of a link read as a browser reads it: blanks and control characters before it ignored, tabs and line
// breaks dropped anywhere, any case.
std::string GetLinkSchemeString(const std::string& link);

// True when text, read as a browser reads a link, is a "file:" URL. Only a page whose base is one may have the
// player read local files: an empty base ("about:blank", "about:srcdoc"), "data:", a web address and anything
// unknown all count as remote.
bool IsFileUrlString(const std::string& text);

// The last four bytes of path ("" when shorter): ".kub" for "room.kub", no search for a dot.
std::string GetFileExtString(const std::string& path);

// The part after the last '/' or '\' (the whole path when there is none).
std::string GetFileNameString(const std::string& path);

// The part up to and including the last '/' or '\' ("" when there is none).
std::string GetPathString(const std::string& path);

// False for a path with a ':' (protocol), a "//" network path or one whose first component names a mounted
// volume ("/x" on this machine); true for a leading '.', a bare name and every other path.
bool IsRelativeString(const std::string& path);

// Joins base (a folder, with or without its trailing '/') and a relative name; each leading "../" removes one
// component of base but never the root of an absolute base ("/" or "scheme://host"). "" when either is empty,
// or when "../" climbs out of a relative base.
std::string MakeAbsolutePathString(const std::string& base, const std::string& relative);

// For a "file:" URL naming an existing local file (or one of the pseudo files "SetSceneInfo.orv" and "UnmapJSON.orv"), output becomes its
// local path: the percent-decoded bytes when they are UTF-8 or Shift-JIS, the UTF-8 name when they are EUC-JP.
// A missing file leaves output unchanged. Any other input is copied to output. Answers 1 for a local name,
// 0 for a remote one (a text holding a protocol other than a "file:" prefix).
int HandleFileProtocolString(const std::string& input, std::string& output);
