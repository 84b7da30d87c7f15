// The page authors' reference of the scripting methods, written from the method table: one Markdown section with a
// row per method (its arguments, what it answers and what a wrong call does). docs/methods.md is this text; the
// build regenerates it and a test holds the checked-in copy to it.
#pragma once

#include <string>

#include "../MethodTable.h"

namespace kub_method_docs
{

inline const char* ArgWord(kub_method::ArgKind kind)
{
    switch (kind) {
    case kub_method::ArgKind::Text:
        return "text";
    case kub_method::ArgKind::OptionalText:
        return "text or null";
    case kub_method::ArgKind::Integer:
        return "integer";
    case kub_method::ArgKind::Flag:
        return "flag (low byte)";
    case kub_method::ArgKind::Number:
        return "number";
    case kub_method::ArgKind::Unused:
        return "any (ignored)";
    }
    return "";
}

inline std::string ResultWords(const kub_method::MethodInfo& m)
{
    using kub_method::ResultKind;
    switch (m.result) {
    case ResultKind::None:
        return "undefined";
    case ResultKind::Int:
        return "integer";
    case ResultKind::Flag:
        return "integer 0 to 255";
    case ResultKind::Number:
        return m.start != 0.0f ? "number (1 when unknown)" : "number";
    case ResultKind::BufferText:
    case ResultKind::PlayerText:
        return "string";
    case ResultKind::Formatted:
        return std::string("string \"") + m.format + "\"";
    }
    return "";
}

inline std::string ArgumentWords(const kub_method::MethodInfo& m)
{
    if (m.argCount == 0) return "none (any arguments are ignored)";
    std::string words;
    for (int k = 0; k < m.argCount; ++k) {
        if (k) words += ", ";
        words += ArgWord(m.args[k]);
    }
    return words;
}

inline std::string NoteWords(const kub_method::MethodInfo& m)
{
    switch (m.mark) {
    case kub_method::Mark::no_count_test:
        return "extra arguments are ignored; fewer do nothing";
    case kub_method::Mark::result_without_text:
        return "a text argument that is not a string still answers the empty or zero value";
    case kub_method::Mark::plain:
        break;
    }
    return "";
}

inline std::string MethodReferenceMarkdown()
{
    std::string text =
        "# Scripting methods\n"
        "\n"
        "Generated from Mac/Shell/MethodTable.def by Mac/Shell/tools/MethodDocs.cpp; do not edit by hand.\n"
        "\n"
        "The plug-in element offers these methods to the page's script. Names are matched exactly, case included.\n"
        "A method that takes arguments does nothing and answers undefined unless it gets exactly its count; a\n"
        "method without arguments ignores any it gets. A text argument given as something other than a string\n"
        "makes the method do nothing, except where it may be null. Integers given as text are read as their\n"
        "leading decimal digits; numbers are single precision. The element has no usable properties.\n"
        "\n"
        "| # | method | arguments | answers | note |\n"
        "|---|---|---|---|---|\n";
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        text += "| " + std::to_string(m.index) + " | " + m.name + " | " + ArgumentWords(m) + " | " + ResultWords(m) +
                " | " + NoteWords(m) + " |\n";
    return text;
}

} // namespace kub_method_docs
