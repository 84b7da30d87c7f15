// A scripting call written as a page would write it: Method(arg, ...). Arguments are script literals: numbers
// (whole numbers within 32 bits become integers, others doubles), strings in single or double quotes with the
// escapes \\ \' \" \n \r \t \uXXXX, and true, false, null and undefined.
#pragma once

#include "KubNPAPI.h"

#include <string>
#include <vector>

namespace kubhost
{

struct ScriptValue {
    NPVariantType type = NPVariantType_Void;
    bool boolean = false;
    int32_t integer = 0;
    double number = 0;
    std::string text;
};

struct ScriptCall {
    std::string method;
    std::vector<ScriptValue> args;
};

// False with a message in error when text is not one call.
bool ParseScriptCall(const std::string& text, ScriptCall& call, std::string& error);

// The argument as the browser hands it to the module; a string points into value.text, which must outlive it.
NPVariant ToVariant(const ScriptValue& value);

} // namespace kubhost
