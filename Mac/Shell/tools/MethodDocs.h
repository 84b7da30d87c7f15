// The page authors' reference of the scripting methods, written from the method table: one Markdown section with a
// row per method (its parameters, what it answers, whether it is built, what it does and what a wrong call does),
// and the README's list of the methods that are not built yet. docs/methods.md and that part of README.md are these
// texts; the build regenerates the reference, and tests hold the checked-in copies to them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../MethodTable.h"
#include "MethodParameters.h"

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
    const std::vector<std::string> names = kub_method::ParameterNames(m);
    std::string words;
    for (int k = 0; k < m.argCount; ++k) {
        if (k) words += ", ";
        words += names[static_cast<size_t>(k)] + ": " + ArgWord(m.args[k]);
    }
    return words;
}

inline const char* StatusWords(kub_method::Status status)
{
    switch (status) {
    case kub_method::Status::built:
        return "built";
    case kub_method::Status::not_built:
        return "not built yet";
    case kub_method::Status::by_design:
        return "does nothing by design";
    }
    return "";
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

// A text for a table cell: a bar would end the cell.
inline std::string Cell(const std::string& text)
{
    std::string cell;
    for (char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

inline std::string MethodReferenceMarkdown()
{
    std::string text =
        "# Scripting methods\n"
        "\n"
        "Generated from Mac/Shell/MethodTable.def by Mac/Shell/tools/MethodDocs.h; do not edit by hand.\n"
        "\n"
        "The plug-in element offers these methods to the page's script. Names are matched exactly, case included.\n"
        "A method that takes arguments does nothing and answers undefined unless it gets exactly its count; a\n"
        "method without arguments ignores any it gets. A text argument given as something other than a string\n"
        "makes the method do nothing, except where it may be null. Integers given as text are read as their\n"
        "leading decimal digits; numbers are single precision. The element has no usable properties.\n"
        "\n"
        "A method that is not built yet is accepted and answers as listed, but the operation behind it is a\n"
        "placeholder: it changes nothing, and a getter answers what it answers when nothing matches.\n"
        "\n"
        "Units and axes. Lengths the page gives and reads are user units: scene units divided by the scene's\n"
        "scale (GetSceneScale(), 1 unless the scene sets one); a row that says scene units takes the scene's own.\n"
        "The y axis points up; x and z lie across the floor. In a generated room they are the plan's own\n"
        "coordinates (the points of \"points2\"), and z is the scene's z, as a document's \"pos\" lines and the scene\n"
        "files hold it, with its sign turned: the demo's near chair, \"pos=250.000,0.000,-230.000\" in its\n"
        "document, stands at 250, 0, 230 for the page. Angles are degrees about those axes; ry turns an object\n"
        "about the upright axis.\n"
        "\n"
        "The adding methods place a file's origin. AddObjectAt and AddKUBAt put it at x, z and at y above the\n"
        "floor found there (y 0 stands the piece on that floor, and a piece reaching below its origin is lifted\n"
        "onto it), turned by rx, ry, rz; AddObjectWithParameter does the same with the JSON keys \"pos\" and \"rot\"\n"
        "(\"scl\" gives scale factors, \"siz\" a size in user units). AttachKUBToWall works in the selected wall's\n"
        "own frame: x along the wall from its start point, y up, z across it. AddObject and AddObjectAhead put\n"
        "the file ahead of the camera, turned to its heading. SetObjectPosition, MoveObject and\n"
        "CopySelectedObject take the same units and axes as the adds.\n"
        "\n"
        "| # | method | arguments | answers | status | meaning | note |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        text += "| " + std::to_string(m.index) + " | " + m.name + " | " + ArgumentWords(m) + " | " + ResultWords(m) +
                " | " + StatusWords(m.status) + " | " + Cell(m.meaning) + " | " + NoteWords(m) + " |\n";
    return text;
}

// ---- The README's list of what is not built ----
// The lines between these markers in README.md are NotBuiltListMarkdown().
constexpr const char* kReadmeListStart =
    "<!-- Generated from Mac/Shell/MethodTable.def by Mac/Shell/tools/MethodDocs.h (kub_methodgen readme) -->\n";
constexpr const char* kReadmeListEnd = "<!-- End of the generated list -->\n";

// A paragraph broken into lines of at most width characters, between words.
inline std::string Wrapped(const std::string& paragraph, size_t width = 116)
{
    std::string text, line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t end = paragraph.find(' ', at);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return text + line + "\n";
}

// The names of the methods of one status in alphabetical order, as "A, B and C".
inline std::string MethodsOfStatus(kub_method::Status status)
{
    std::vector<std::string> names;
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        if (m.status == status) names.push_back(m.name);
    std::sort(names.begin(), names.end());
    std::string words;
    for (size_t k = 0; k < names.size(); ++k)
        words += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return words;
}

inline std::string NotBuiltListMarkdown()
{
    int notBuilt = 0;
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        notBuilt += m.status == kub_method::Status::not_built;
    const std::string notBuiltText =
        notBuilt == 0 ? "Every script method is built (" + std::to_string(kub_method::kMethodCount) + " of " +
                            std::to_string(kub_method::kMethodCount) + ")."
                      : "Script methods that are accepted but do nothing yet, because the operations behind them are "
                        "not built (" +
                            std::to_string(notBuilt) + " of " + std::to_string(kub_method::kMethodCount) +
                            "; each reaches a placeholder that says so once in the system log, and `kubhost "
                            "--report-placeholders` lists the methods that reached one): " +
                            MethodsOfStatus(kub_method::Status::not_built) + ".";
    return Wrapped(notBuiltText) +
           "\n" + Wrapped("These do nothing by design: " + MethodsOfStatus(kub_method::Status::by_design) + ".");
}

} // namespace kub_method_docs
