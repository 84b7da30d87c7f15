// The C++ source of the exported scripting functions whose rows say how they reach the player: a direct or
// bracketed function calls its row's operation with its parameters and then its out parameters, an empty one does
// nothing. Special functions are left to ScriptFunctions.cpp. The build compiles this text into the shell, and the
// prototypes of ScriptFunctions.h hold every definition to its row's signature.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../MethodTable.h"
#include "MethodParameters.h"

namespace kub_method_source
{

struct Parameter {
    std::string type, name;
};

inline const char* ParameterType(kub_method::ArgKind kind)
{
    switch (kind) {
    case kub_method::ArgKind::Text:
    case kub_method::ArgKind::OptionalText:
        return "const char*";
    case kub_method::ArgKind::Integer:
        return "int32_t";
    case kub_method::ArgKind::Flag:
        return "unsigned char";
    case kub_method::ArgKind::Number:
        return "float";
    case kub_method::ArgKind::Unused:
        break;
    }
    return nullptr;
}

// The out parameters of a row's result, named for what they receive.
inline std::vector<Parameter> OutParameters(const kub_method::MethodInfo& m)
{
    using kub_method::ResultKind;
    switch (m.result) {
    case ResultKind::None:
        return {};
    case ResultKind::Int:
        return {{"int32_t*", "value"}};
    case ResultKind::Flag:
        return {{"unsigned char*", "value"}};
    case ResultKind::Number:
        if (m.outCount == 1) return {{"float*", "value"}};
        return {{"float*", "x"}, {"float*", "y"}, {"float*", "z"}};
    case ResultKind::BufferText:
        return {{"char*", "text"}};
    case ResultKind::PlayerText:
        return {{"char**", "out"}};
    case ResultKind::Formatted:
        if (m.outCount == 6)
            return {{"float*", "minX"}, {"float*", "minY"}, {"float*", "minZ"},
                    {"float*", "maxX"}, {"float*", "maxY"}, {"float*", "maxZ"}};
        return {{"float*", "x"}, {"float*", "y"}, {"float*", "z"}};
    }
    return {};
}

// The parameters after the player handle: the converted arguments (unused ones drop out), then the out parameters.
inline std::vector<Parameter> Parameters(const kub_method::MethodInfo& m)
{
    const std::vector<std::string> names = kub_method::ParameterNames(m);
    std::vector<Parameter> parameters;
    for (int k = 0; k < m.argCount; ++k)
        if (const char* type = ParameterType(m.args[k])) parameters.push_back({type, names[static_cast<size_t>(k)]});
    for (const Parameter& out : OutParameters(m))
        parameters.push_back(out);
    return parameters;
}

inline std::string FunctionSource(const kub_method::MethodInfo& m)
{
    const std::vector<Parameter> parameters = Parameters(m);
    const bool empty = m.family == kub_method::Family::empty;
    std::string text = std::string("void ") + m.function + "(CPlyrCtrl*" + (empty ? "" : " player");
    for (const Parameter& p : parameters)
        text += ", " + p.type + (empty ? "" : " " + p.name);
    text += ")";
    if (empty) return text + " {}\n";

    // An operation written with its arguments is called with exactly those.
    std::string call = std::string("p.") + m.operation;
    bool captures = false;
    if (call.find('(') == std::string::npos) {
        call += "(";
        for (size_t k = 0; k < parameters.size(); ++k)
            call += (k ? ", " : "") + parameters[k].name;
        call += ")";
        captures = !parameters.empty();
    }
    const char* bracket = m.family == kub_method::Family::bracketed ? "Bracketed" : "Direct";
    return text + "\n{\n    kub_script::" + bracket + "(player, [" + (captures ? "=" : "") + "](CQenPlyr& p) { " +
           call + "; });\n}\n";
}

inline bool Generated(const kub_method::MethodInfo& m)
{
    return m.family != kub_method::Family::special;
}

inline std::string ScriptFunctionsSource()
{
    std::string text = "// The exported scripting functions whose rows say how they reach the player. Generated from\n"
                       "// Mac/Shell/MethodTable.def by Mac/Shell/tools/ScriptFunctionsSource.h; do not edit.\n"
                       "\n"
                       "#include \"ScriptFunctionCalls.h\"\n"
                       "\n"
                       "extern \"C\" {\n";
    std::set<std::string> written; // a function several rows reach is written once
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        if (Generated(m) && written.insert(m.function).second) text += "\n" + FunctionSource(m);
    return text + "\n} // extern \"C\"\n";
}

} // namespace kub_method_source
