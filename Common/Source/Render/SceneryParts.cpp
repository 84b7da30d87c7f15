// Scenery parts: the background parts of a scene, told by their material name. The mini-map snapshot and the
// floor-plan box leave them out.
#include "QenPlyr.h"

#include "StringUtil.h"

#include <cctype>
#include <cstring>

int CQenPlyr::IsScenery(const kubAttribute* part) const
{
    if (!part) return 0;
    const std::string name(part->name, strnlen(part->name, sizeof(part->name)));
    if (StrICmp(name, "bg") == 0 || StrICmp(name, "background") == 0 || StrICmp(name, "bground") == 0) return 1;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return name.size() == 5 && StrICmp(name.substr(0, 3), "bg_") == 0 && digit(name[3]) && digit(name[4]) ? 1 : 0;
}
