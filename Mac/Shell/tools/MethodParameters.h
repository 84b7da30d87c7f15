// A row's parameter names as a list: "(name, red)" gives name and red, "()" none.
#pragma once

#include <string>
#include <vector>

#include "../MethodTable.h"

namespace kub_method
{

inline std::vector<std::string> ParameterNames(const MethodInfo& m)
{
    std::vector<std::string> names;
    std::string name;
    for (const char* c = m.parameters; *c; ++c) {
        if (*c == ',' || *c == ')') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else if (*c != '(' && *c != ' ') {
            name += *c;
        }
    }
    return names;
}

} // namespace kub_method
