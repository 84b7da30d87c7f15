// Texts the player exchanges with the page's script: the argument lists of "javascript:" event URLs, with text
// arguments written as safe JavaScript string literals, and numbers read and written in the "C" numeric locale
// whatever locale the browser's process runs in.
//
// Sections: player text | string literals | argument lists | numbers and keys
#pragma once

#include <cstdint>
#include <string>

// ---- Player text ----

// The player's text as UTF-8: unchanged when it is valid UTF-8, else read as Shift-JIS (CP932). Bytes that are
// neither become U+FFFD, one per byte, so the answer is always valid UTF-8.
std::string PlayerTextToUtf8(const std::string& text);

// ---- String literals ----

// The inside of a JavaScript string literal (either quote) that evaluates to the player's text, ready to be put
// into a "javascript:" URL: pure ASCII; backslash and both quotes escaped; control characters, '<', '>' and every
// non-ASCII character as \uXXXX (surrogate pairs above U+FFFF); then '%' and '#' percent-encoded, because the
// browser percent-decodes the URL before it runs it. Null gives "".
std::string ScriptStringContent(const char* text);

// ---- Argument lists ----

// The comma-separated arguments of one script call, in order: ScriptArgs().Int(1).Text("door").
class ScriptArgs
{
public:
    ScriptArgs& Int(int value);                           // "%d"
    ScriptArgs& Float(float value);                       // "%f"; not finite: NaN, Infinity, -Infinity
    ScriptArgs& Text(const char* text, char quote = '"'); // a string literal in that quote (' or ")
    const std::string& List() const { return list; }

private:
    void Separate();
    std::string list;
};

// ---- Numbers and keys ----

// value as "%f" prints it in the "C" locale (six decimals, no exponent; "inf", "nan" as printf writes them).
std::string FormatFixed6(double value);
// value as "%d" prints it.
std::string FormatInt(int32_t value);

// As atoi reads a 32-bit int in the "C" locale: leading white space, an optional sign, decimal digits, anything
// after them ignored, 0 when no digit starts the text; values beyond the int range saturate. Null gives 0.
int32_t ParseInt(const char* text);
// As atof reads a number in the "C" locale (decimal point '.', exponents, hex, "inf", "nan"), rounded to the
// nearest 32-bit float: infinity only from half a float step above the largest float on. 0 when no number starts
// the text. Null gives 0.
float ParseFloat(const char* text);
// 1 when text is "1" or "true" in any case, else 0 ("yes", "on" and "01" are 0). Null gives 0.
int32_t ParseBool(const char* text);
// Key comparison that ignores the case of ASCII letters only, whatever the process locale; null equals nothing.
bool EqualsNoCase(const char* a, const char* b);
