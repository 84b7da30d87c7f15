// The bundle's localization for the user, private to the Cocoa bridge.
#pragma once

#include <string>

// The resources folder of the bundle this code is linked into.
std::string CocResourcesFolder();

// The name of the bundle's first preferred localization ("ja", "Japanese", "en"): the first of the user's
// languages that a "<name>.lproj" folder of resources serves, else English, else the first folder in name order;
// "" when there is none.
std::string CocPreferredLocalization(const std::string& resources);
