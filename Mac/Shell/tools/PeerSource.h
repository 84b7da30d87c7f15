// The scriptable peer's side of the method table: the interface nsINPMacKub (one pure virtual method per row, in row
// order after the three nsISupports slots), the peer's method bodies with their conversions, the function pointers
// it binds by name, and the browser stand-in's calls of the interface by method index.
//
// A peer method's parameters are its exported function's after the player handle, with integers and flags as int,
// int and flag out values as int*, and the families' own out parameters: one float* for a camera component or the
// scene scale, and a char** receiving a new text for a float list or a text getter.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../MethodTable.h"
#include "MethodParameters.h"
#include "ScriptFunctionsSource.h"

namespace kub_method_source
{

// ---- Parameters ----

struct PeerArg {
    std::string type, name, handOn; // handOn: how the value reaches the exported function
    int position;                   // the argument's place in the page's call
};

inline std::vector<PeerArg> PeerArgs(const kub_method::MethodInfo& m)
{
    using kub_method::ArgKind;
    const std::vector<std::string> names = kub_method::ParameterNames(m);
    std::vector<PeerArg> args;
    for (int k = 0; k < m.argCount; ++k) {
        const std::string& name = names[static_cast<size_t>(k)];
        switch (m.args[k]) {
        case ArgKind::Text:
        case ArgKind::OptionalText:
            args.push_back({"const char*", name, name, k});
            break;
        case ArgKind::Integer:
            args.push_back({"int", name, name, k});
            break;
        case ArgKind::Flag: // the low byte only, zero-extended
            args.push_back({"int", name, "static_cast<unsigned char>(" + name + " & 0xFF)", k});
            break;
        case ArgKind::Number:
            args.push_back({"float", name, name, k});
            break;
        case ArgKind::Unused:
            break;
        }
    }
    return args;
}

// The peer method's out parameter type ("" for none).
inline std::string PeerOutType(const kub_method::MethodInfo& m)
{
    using kub_method::PeerFamily;
    using kub_method::ResultKind;
    switch (m.peerFamily) {
    case PeerFamily::byte_getter:
        return "int*";
    case PeerFamily::camera_component:
    case PeerFamily::scene_scale:
        return "float*";
    case PeerFamily::float_list:
    case PeerFamily::text_getter:
        return "char**";
    case PeerFamily::pass_through:
        if (m.result == ResultKind::Int) return "int*";
        if (m.result == ResultKind::Number) return "float*";
        if (m.result == ResultKind::PlayerText) return "char**";
        return "";
    case PeerFamily::low_byte:
    case PeerFamily::nothing:
        return "";
    }
    return "";
}

inline std::string PeerParameterList(const kub_method::MethodInfo& m)
{
    std::string list;
    for (const PeerArg& a : PeerArgs(m))
        list += (list.empty() ? "" : ", ") + a.type + " " + a.name;
    const std::string out = PeerOutType(m);
    if (!out.empty()) list += (list.empty() ? "" : ", ") + out + " retval";
    return list;
}

inline std::string PeerDeclaration(const kub_method::MethodInfo& m)
{
    return std::string("nsresult ") + m.peerName + "(" + PeerParameterList(m) + ")";
}

// ---- The interface ----

inline std::string PeerInterfaceHeader()
{
    std::string text =
        "// The scriptable peer's interface: the three nsISupports slots, then one method per scripting\n"
        "// method in table order. Generated from Mac/Shell/MethodTable.def by\n"
        "// Mac/Shell/tools/PeerSource.h; do not edit.\n"
        "#pragma once\n\n#include \"nsCore.h\"\n\n"
        "// The methods as a class that implements them declares them.\n"
        "#define NS_DECL_NSINPMACKUB";
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        text += " \\\n    " + PeerDeclaration(m) + " override;";
    text += "\n\nclass nsINPMacKub : public nsISupports\n{\npublic:\n";
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        text += "    virtual " + PeerDeclaration(m) + " = 0;\n";
    return text + "\nprotected:\n    ~nsINPMacKub() = default;\n};\n";
}

// ---- The peer's methods ----

inline std::string PeerCall(const kub_method::MethodInfo& m, const std::vector<std::string>& outs)
{
    std::string call = std::string("bound::") + m.function + "(Player()";
    for (const PeerArg& a : PeerArgs(m))
        call += ", " + a.handOn;
    for (const std::string& out : outs)
        call += ", " + out;
    return call + ")";
}

// The body's statements: an unbound function is never called, so its out values keep their presets.
inline std::string PeerBody(const kub_method::MethodInfo& m)
{
    using kub_method::PeerFamily;
    const std::string guard = std::string("    if (bound::") + m.function + ") ";
    switch (m.peerFamily) {
    case PeerFamily::nothing:
        return "";
    case PeerFamily::low_byte:
        return guard + PeerCall(m, {}) + ";\n";
    case PeerFamily::byte_getter:
        return "    unsigned char byte = 0;\n" + guard + PeerCall(m, {"&byte"}) + ";\n    *retval = byte;\n";
    case PeerFamily::camera_component: {
        const char* picked[] = {"x", "y", "z"};
        return "    float x = 0.0f, y = 0.0f, z = 0.0f;\n" + guard + PeerCall(m, {"&x", "&y", "&z"}) +
               ";\n    *retval = " + picked[m.pick] + ";\n";
    }
    case PeerFamily::scene_scale:
        return "    float scale = 1.0f;\n" + guard + PeerCall(m, {"&scale"}) + ";\n    *retval = scale;\n";
    case PeerFamily::float_list: {
        const std::string count = std::to_string(m.outCount);
        std::string preset = m.start == 1.0f ? "1.0f" : "0.0f";
        std::vector<std::string> outs;
        for (int k = 0; k < m.outCount; ++k)
            outs.push_back("&values[" + std::to_string(k) + "]");
        std::string presets;
        for (int k = 0; k < m.outCount; ++k)
            presets += (k ? ", " : "") + preset;
        return "    float values[" + count + "] = {" + presets + "};\n" + guard + PeerCall(m, outs) +
               ";\n    HandFloats(retval, \"" + m.format + "\", values, " + count + ");\n";
    }
    case PeerFamily::text_getter:
        return "    char buffer[kTextBufferSize] = \"\";\n" + guard + PeerCall(m, {"buffer"}) +
               ";\n    buffer[kTextBufferSize - 1] = '\\0';\n    HandText(retval, buffer);\n";
    case PeerFamily::pass_through:
        if (PeerOutType(m) == "char**")
            return "    char* text = nullptr;\n" + guard + PeerCall(m, {"&text"}) +
                   ";\n    HandPlayerText(retval, text);\n";
        if (PeerOutType(m).empty()) return guard + PeerCall(m, {}) + ";\n";
        return guard + PeerCall(m, {"retval"}) + ";\n";
    }
    return "";
}

inline std::string PeerMethodsSource()
{
    std::string text =
        "// The peer's bound functions and its scripting methods. Generated from Mac/Shell/MethodTable.def\n"
        "// by Mac/Shell/tools/PeerSource.h; do not edit.\n\n"
        "#include \"ScriptPeer.h\"\n#include \"ScriptPeerTexts.h\"\n\n"
        "// ---- The exported functions, bound by name with every new peer ----\nnamespace bound\n{\n";
    std::set<std::string> functions;
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        if (functions.insert(m.function).second)
            text += std::string("kub_method::rows::") + m.name + "::Signature* " + m.function + " = nullptr;\n";
    text += "void (*sfDrawScene)(CPlyrCtrl*) = nullptr; // bound, reached by no method\n} // namespace bound\n\n";

    text += "void BindFunctions(void* plugin)\n{\n";
    for (const std::string& f : functions)
        text += "    BindFunction(bound::" + f + ", plugin, \"" + f + "\");\n";
    text += "    BindFunction(bound::sfDrawScene, plugin, \"sfDrawScene\");\n}\n\n"
            "// ---- The scripting methods ----\n";
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        std::string body = PeerBody(m);
        if (m.peerFamily == kub_method::PeerFamily::nothing) {
            // The parameters are named for the interface but unused.
            text += std::string("\nnsresult nsScriptablePeer::") + m.peerName + "(" + PeerParameterList(m) + ")\n{\n";
            for (const PeerArg& a : PeerArgs(m))
                text += "    (void)" + a.name + ";\n";
            text += "    return NS_OK;\n}\n";
            continue;
        }
        text += std::string("\nnsresult nsScriptablePeer::") + m.peerName + "(" + PeerParameterList(m) + ")\n{\n" +
                body + "    return NS_OK;\n}\n";
    }
    return text;
}

// ---- The browser stand-in's calls ----

inline std::string HostPeerCallsSource()
{
    std::string text =
        "// The browser stand-in's calls of the peer's methods by method index, the page's values converted to\n"
        "// the interface's kinds. Generated from Mac/Shell/MethodTable.def by Mac/Shell/tools/PeerSource.h;\n"
        "// do not edit.\n\n#include \"PeerCalls.h\"\n\nnamespace kubhost\n{\n\n"
        "bool CallPeerMethod(nsINPMacKub* peer, int index, PeerArgs& a, PeerResult& r)\n{\n"
        "    switch (index) {\n";
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        text += "    case " + std::to_string(m.index) + ": {\n";
        std::string call = std::string("peer->") + m.peerName + "(";
        int k = 0;
        for (const PeerArg& a : PeerArgs(m)) {
            const std::string local = "p" + std::to_string(k++);
            const std::string read = a.type == "const char*" ? "Text" : a.type == "int" ? "Int" : "Float";
            text += "        const auto " + local + " = a." + read + "(" + std::to_string(a.position) + ");\n";
            call += (k > 1 ? ", " : "") + local;
        }
        text += "        if (!a.Valid(" + std::to_string(m.argCount) + ")) return false;\n";
        const std::string out = PeerOutType(m);
        const std::string sep = k ? ", " : "";
        if (out == "int*") {
            text +=
                "        int32_t value = 0;\n        r.Done(" + call + sep + "&value));\n        r.SetInt(value);\n";
        } else if (out == "float*") {
            text += "        float value = 0.0f;\n        r.Done(" + call + sep +
                    "&value));\n        r.SetNumber(value);\n";
        } else if (out == "char**") {
            text += "        char* value = nullptr;\n        r.Done(" + call + sep +
                    "&value));\n        r.SetText(value);\n";
        } else {
            text += "        r.Done(" + call + "));\n";
        }
        text += "        return true;\n    }\n";
    }
    return text + "    }\n    return false;\n}\n\n} // namespace kubhost\n";
}

} // namespace kub_method_source
