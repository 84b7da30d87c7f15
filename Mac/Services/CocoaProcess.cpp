// Process and system facts of the Cocoa bridge: start and end of the module, the system's version, the process's
// name and whether the user's localization is Japanese.
#include "CocoaBridge.h"
#include "CocoaLocalization.h"

#include "SystemInfo.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The integer at the start of a version part, as atoi reads it but held inside 32 bits.
int32_t PartValue(const std::string& part)
{
    const long long value = std::strtoll(part.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The host runs its own event loop and nothing of the bridge is autoreleased: there is no pool to keep.
void CocInitialize(void** pool)
{
    if (pool) *pool = nullptr;
}

void CocTerminate(void*) {}

void CocGetSystemVersion(int32_t* major, int32_t* minor, int32_t* third)
{
    const std::string text = SystemVersionText();
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    const bool three = parts.size() == 3;
    if (major) *major = three ? PartValue(parts[0]) : 0;
    if (minor) *minor = three ? PartValue(parts[1]) : 0;
    if (third) *third = three ? PartValue(parts[2]) : 0;
}

int32_t CocCheckProcessName(const char* name)
{
    // An empty name is found in no name.
    if (!name || !*name) return 0;
    return Lower(ProcessName()).find(Lower(name)) != std::string::npos ? 1 : 0;
}

int32_t CocCheckIsJapanese()
{
    const std::string localization = CocPreferredLocalization(CocResourcesFolder());
    return strcasecmp(localization.c_str(), "ja") == 0 || strcasecmp(localization.c_str(), "Japanese") == 0 ? 1 : 0;
}
