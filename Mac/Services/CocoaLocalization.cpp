// Choosing the bundle's localization: its "<name>.lproj" folders against the user's languages. Folder names are
// language codes ("ja", "en_GB") or the old English names of languages ("Japanese").
#include "CocoaLocalization.h"

#include "Bundle.h"
#include "SystemInfo.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{

// The language code a localization folder serves.
std::string LanguageOfLocalization(const std::string& name)
{
    // Old English names are checked first and case-insensitively, so "japanese" serves "ja".
    static const struct {
        const char* name;
        const char* code;
    } kOldNames[] = {{"English", "en"}, {"Japanese", "ja"}, {"French", "fr"}, {"German", "de"},
                     {"Spanish", "es"}, {"Italian", "it"},  {"Dutch", "nl"}};
    for (const auto& old : kOldNames)
        if (strcasecmp(name.c_str(), old.name) == 0) return old.code;
    // Otherwise the code is the name up to its first '_' or '-', lowercased: "en_GB" gives "en"
    // and "pt-BR" gives "pt"; a name with neither stays whole.
    std::string code = name.substr(0, name.find_first_of("_-"));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return code;
}

// The names of the folder's entries that end in ".lproj" in any case, with that suffix cut off;
// the list is empty when the folder cannot be opened.
std::vector<std::string> Localizations(const std::string& resources)
{
    std::vector<std::string> names;
    DIR* dir = opendir(resources.c_str());
    if (!dir) return names;
    static const std::string kSuffix = ".lproj";
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the suffix, so an entry named just ".lproj" is skipped.
        if (name.size() > kSuffix.size() &&
            strcasecmp(name.c_str() + name.size() - kSuffix.size(), kSuffix.c_str()) == 0)
            names.push_back(name.substr(0, name.size() - kSuffix.size()));
    }
    closedir(dir);
    // Sorting makes names.front() the first folder by name, whatever order readdir gives.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string CocResourcesFolder()
{
    // Only this static's address is used: it lies inside this module.
    static const char anchor = 0;
    return BundleResourcesFolder(&anchor);
}

std::string CocPreferredLocalization(const std::string& resources)
{
    const std::vector<std::string> names = Localizations(resources);
    if (names.empty()) return "";
    // With languages {"fr"} and folders {"English", "Japanese"}, "fr" matches nothing, the
    // appended "en" matches "English", and "English" is returned.
    std::vector<std::string> wanted = UserLanguages();
    wanted.push_back("en");
    // The language loop is outside, so the user's order of languages wins over the folders' name
    // order.
    for (const std::string& language : wanted)
        for (const std::string& name : names)
            if (LanguageOfLocalization(name) == language) return name;
    return names.front();
}
