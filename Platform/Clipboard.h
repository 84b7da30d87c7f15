// The general clipboard: what the player puts there stays for the host and tests to read, and the host can write
// it to a file. One item of one type at a time, as the player only ever puts one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- The platform ----
// Empties the clipboard, then puts the data on it as the MIME type. Answers how many times the clipboard has
// changed, counting this one.
int PutClipboard(const std::string& type, const std::vector<uint8_t>& data);

// ---- Host and tests ----
void ClearClipboard();
const std::string& ClipboardType(); // "" when empty
const std::vector<uint8_t>& ClipboardData();
int ClipboardChangeCount();
// Writes the data to path; false when the clipboard is empty or the file cannot be written.
bool WriteClipboardToFile(const std::string& path);
