// Facts about the system that the player asks for: the operating system's version text, the process's name, the
// user's language settings and the main screen's resolution. The host and tests may point the version at another
// file and set the resolution.
#pragma once

#include <string>
#include <vector>

// ---- The system's version ----
// The version text of the running system: the VERSION_ID of an os-release file (quotes removed); "" when the file
// or the key is missing. The file is /etc/os-release unless SetSystemVersionFile named another ("" restores it).
std::string SystemVersionText();
void SetSystemVersionFile(const std::string& path);

// ---- The process ----
// The running program's file name without its folder, as it was started.
std::string ProcessName();

// ---- The user's languages ----
// The languages the user prefers, most preferred first, as language codes with their region removed ("ja",
// "en"): the entries of $LANGUAGE, then the first of $LC_ALL, $LC_MESSAGES and $LANG that is set, skipping the C
// and POSIX locales and repeats.
std::vector<std::string> UserLanguages();

// ---- The main screen ----
// Dots per inch, horizontally and vertically; 72 x 72 unless the host set others.
void ScreenResolution(float& horizontal, float& vertical);
void SetScreenResolution(float horizontal, float vertical);
