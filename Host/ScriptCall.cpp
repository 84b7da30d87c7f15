// A small reader of one call expression: a name, then literals separated by commas inside parentheses.
#include "ScriptCall.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kubhost
{

namespace
{

class Reader
{
public:
    explicit Reader(const std::string& text) : s(text) {}

    void SkipBlanks()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos;
    }
    bool AtEnd() const { return pos >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[pos]; }
    bool Take(char c)
    {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }

    bool Name(std::string& name)
    {
        const std::size_t start = pos;
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_'))
            ++pos;
        name = s.substr(start, pos - start);
        return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    }

    bool Value(ScriptValue& v, std::string& error)
    {
        const char c = Peek();
        if (c == '"' || c == '\'') return Text(v, error);
        if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) return Number(v, error);
        std::string word;
        if (!Name(word)) {
            error = "an argument must be a number, a quoted string, true, false, null or undefined";
            return false;
        }
        if (word == "true" || word == "false") {
            v.type = NPVariantType_Bool;
            v.boolean = word == "true";
        } else if (word == "null") {
            v.type = NPVariantType_Null;
        } else if (word == "undefined") {
            v.type = NPVariantType_Void;
        } else {
            error = "unknown word '" + word + "' (strings need quotes)";
            return false;
        }
        return true;
    }

private:
    bool Number(ScriptValue& v, std::string& error)
    {
        const char* start = s.c_str() + pos;
        char* end = nullptr;
        errno = 0;
        const double d = std::strtod(start, &end);
        if (end == start || std::isnan(d)) {
            error = "not a number";
            return false;
        }
        const std::string literal(start, std::size_t(end - start));
        pos += literal.size();
        const bool whole = literal.find_first_of(".eExXpP") == std::string::npos;
        if (whole && d >= -2147483648.0 && d <= 2147483647.0) {
            v.type = NPVariantType_Int32;
            v.integer = static_cast<int32_t>(d);
        } else {
            v.type = NPVariantType_Double;
            v.number = d;
        }
        return true;
    }

    static int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    static void AppendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool Unit(unsigned long& unit)
    {
        if (pos + 4 > s.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(s[pos + std::size_t(i)]);
            if (h < 0) return false;
            unit = unit * 16 + unsigned(h);
        }
        pos += 4;
        return true;
    }

    bool Escape(std::string& out, std::string& error)
    {
        const char e = s[pos++];
        switch (e) {
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u': {
            unsigned long cp = 0;
            if (!Unit(cp)) break;
            // A surrogate pair written as two escapes is one character.
            if (cp >= 0xD800 && cp < 0xDC00 && s.compare(pos, 2, "\\u") == 0) {
                const std::size_t save = pos;
                pos += 2;
                unsigned long low = 0;
                if (Unit(low) && low >= 0xDC00 && low < 0xE000)
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                else
                    pos = save;
            }
            AppendUtf8(out, cp);
            return true;
        }
        default:
            out += e;
            return true;
        }
        error = "bad \\u escape";
        return false;
    }

    bool Text(ScriptValue& v, std::string& error)
    {
        const char quote = s[pos++];
        std::string out;
        while (pos < s.size() && s[pos] != quote) {
            if (s[pos] == '\\' && pos + 1 < s.size()) {
                ++pos;
                if (!Escape(out, error)) return false;
            } else {
                out += s[pos++];
            }
        }
        if (pos >= s.size()) {
            error = "unterminated string";
            return false;
        }
        ++pos;
        v.type = NPVariantType_String;
        v.text = out;
        return true;
    }

    const std::string& s;
    std::size_t pos = 0;
};

} // namespace

bool ParseScriptCall(const std::string& text, ScriptCall& call, std::string& error)
{
    Reader r(text);
    call = ScriptCall();
    r.SkipBlanks();
    if (!r.Name(call.method)) {
        error = "a call starts with a method name";
        return false;
    }
    r.SkipBlanks();
    if (!r.Take('(')) {
        error = "expected '(' after " + call.method;
        return false;
    }
    r.SkipBlanks();
    if (!r.Take(')')) {
        for (;;) {
            r.SkipBlanks();
            ScriptValue v;
            if (!r.Value(v, error)) return false;
            call.args.push_back(v);
            r.SkipBlanks();
            if (r.Take(')')) break;
            if (!r.Take(',')) {
                error = "expected ',' or ')'";
                return false;
            }
        }
    }
    r.SkipBlanks();
    if (r.Take(';')) r.SkipBlanks();
    if (!r.AtEnd()) {
        error = "text after the call";
        return false;
    }
    return true;
}

NPVariant ToVariant(const ScriptValue& value)
{
    NPVariant v;
    std::memset(&v, 0, sizeof v);
    v.type = value.type;
    switch (value.type) {
    case NPVariantType_Bool:
        v.value.boolValue = value.boolean;
        break;
    case NPVariantType_Int32:
        v.value.intValue = value.integer;
        break;
    case NPVariantType_Double:
        v.value.doubleValue = value.number;
        break;
    case NPVariantType_String:
        v.value.stringValue.UTF8Characters = value.text.data();
        v.value.stringValue.UTF8Length = uint32_t(value.text.size());
        break;
    default:
        break;
    }
    return v;
}

} // namespace kubhost
