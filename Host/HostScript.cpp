// The step reader: one keyword, then its words.
#include "HostScript.h"

#include "ScriptCall.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace kubhost
{

namespace
{

// The three modifier bits that Modifiers ORs into Step::modifiers; repeating a word sets the same
// bit again, so "shift shift" acts as "shift".
constexpr uint32_t kShift = 0x20000, kControl = 0x40000, kOption = 0x80000;
// The limit a wait gets when no N is given; it is stored in count before the words are checked, so
// "wait onload" keeps 300.
constexpr int32_t kDefaultWaitTicks = 300;

// Strips spaces, tabs, CR and LF from both ends; an all-blank text becomes empty, which
// ParseStepLine skips. Dropping the CR lets CRLF scripts parse like LF ones.
std::string Trim(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Takes a whole decimal word within [low, high] and writes value only then, so a rejected word
// leaves the step's default in place. ERANGE, trailing characters ("12x": end stops at 'x') and
// out-of-range values all fail; every bound passed fits 32 bits, so the cast cannot narrow.
bool Integer(const std::string& word, int32_t& value, long low, long high)
{
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The self-comparison is false only for NaN, so "nan" is refused. Unlike Integer, value is written
// even when the word is rejected.
bool Number(const std::string& word, double& value)
{
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return *end == '\0' && value == value;
}

// Splits on any run of whitespace, so several spaces or tabs between words count as one.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Modifier and button words after a position; false for a word that is neither.
bool Modifiers(const std::vector<std::string>& words, std::size_t from, Step& step, bool withButton)
{
    // Each word from position from on must be a modifier or, with withButton, a button name or
    // clicks=N with N from 1 to 3. Order and repeats are free, a later button word overrides an
    // earlier one, and a clicks= word with a bad count falls to the last else and fails.
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "shift")
            step.modifiers |= kShift;
        else if (w == "control")
            step.modifiers |= kControl;
        else if (w == "option")
            step.modifiers |= kOption;
        else if (withButton && w == "left")
            step.button = 0;
        else if (withButton && w == "right")
            step.button = 1;
        else if (withButton && w == "middle")
            step.button = 2;
        else if (withButton && w.compare(0, 7, "clicks=") == 0 && Integer(w.substr(7), step.count, 1, 3))
            continue;
        else
            return false;
    }
    return true;
}

bool MouseStep(const std::vector<std::string>& w, Step& step, std::string& error)
{
    static const struct {
        const char* word;
        Step::Action action;
    } actions[] = {{"down", Step::Down}, {"up", Step::Up}, {"click", Step::Click}, {"move", Step::Move}};
    // w[0] is "mouse", w[1] the action, w[2] and w[3] the position; known stays false for a
    // missing or unknown action word.
    bool known = false;
    for (const auto& a : actions)
        if (w.size() > 1 && w[1] == a.word) step.action = a.action, known = true;
    if (!known || w.size() < 4 || !Integer(w[2], step.x, -32768, 32767) || !Integer(w[3], step.y, -32768, 32767)) {
        error = "mouse down|up|click|move X Y ...";
        return false;
    }
    // count is reset to 1 before the modifiers, so a click with no clicks= word is a single click.
    step.count = 1;
    // A move takes only modifier words: "mouse move 10 20 left" fails because button words are
    // refused.
    if (!Modifiers(w, 4, step, step.action != Step::Move)) {
        error = "unknown mouse word";
        return false;
    }
    return true;
}

bool KeyStep(const std::vector<std::string>& w, Step& step, std::string& error)
{
    if (w.size() < 3 || (w[1] != "down" && w[1] != "up" && w[1] != "press") || !Integer(w[2], step.code, 0, 65535) ||
        !Modifiers(w, 3, step, false)) {
        error = "key down|up|press CODE [shift] [control] [option]";
        return false;
    }
    // "key press 36 shift" gives code 36, modifiers 0x20000 and action Press; the action is chosen
    // only after every word has passed.
    step.action = w[1] == "down" ? Step::Down : w[1] == "up" ? Step::Up : Step::Press;
    return true;
}

bool GamePadStep(const std::vector<std::string>& w, Step& step, std::string& error)
{
    static const struct {
        const char* word;
        uint32_t usage;
    } axes[] = {{"x", 0x30}, {"y", 0x31}, {"z", 0x32}, {"rz", 0x35}};
    static const char* const hats[] = {"centre", "up",   "up-right", "right",  "down-right",
                                       "down",   "down-left", "left", "up-left"};
    // what is empty for a bare "gamepad", which then matches no form and gets the usage message.
    const std::string what = w.size() > 1 ? w[1] : std::string();
    // forceFeedback is set exactly when a third word "ffb" is present; any other third word falls
    // through to the error.
    if (what == "connect" && (w.size() == 2 || (w.size() == 3 && w[2] == "ffb"))) {
        step.action = Step::Connect;
        step.forceFeedback = w.size() == 3;
        return true;
    }
    if (what == "disconnect" && w.size() == 2) {
        step.action = Step::Disconnect;
        return true;
    }
    // The position goes in x, then the axis word picks its usage; an unknown axis word falls
    // through to the error.
    if (what == "axis" && w.size() == 4 && Integer(w[3], step.x, -100, 100)) {
        for (const auto& a : axes)
            if (w[2] == a.word) {
                step.action = Step::Axis;
                step.usage = a.usage;
                return true;
            }
    }
    if (what == "hat" && w.size() == 3) {
        for (int k = 0; k < 9; ++k)
            if (w[2] == hats[k]) {
                step.action = Step::Hat;
                step.x = k; // the hat's value: 1 up, clockwise to 8; 0 centred
                return true;
            }
    }
    // The button number goes in code and its state in x: 1 for down, 0 for up.
    if (what == "button" && w.size() == 4 && Integer(w[2], step.code, 1, 12) && (w[3] == "down" || w[3] == "up")) {
        step.action = Step::Button;
        step.x = w[3] == "down" ? 1 : 0;
        return true;
    }
    error = "gamepad connect [ffb] | disconnect | axis x|y|z|rz -100..100 | hat DIRECTION | button 1..12 down|up";
    return false;
}

bool DialogStep(const std::vector<std::string>& w, Step& step, std::string& error)
{
    static const struct {
        const char* word;
        const char* press;
    } buttons[] = {{"ok", "btnOK"}, {"cancel", "btnCancel"}, {"close", "close"}};
    // Two modal turns unless a turns= word says otherwise.
    step.count = 2;
    // Maps the word to the name of the control that is pressed; text stays empty for an unknown
    // word, which fails the step.
    for (const auto& b : buttons)
        if (w.size() > 1 && w[1] == b.word) step.text = b.press;
    bool ok = !step.text.empty();
    for (std::size_t i = 2; ok && i < w.size(); ++i) {
        const std::size_t equals = w[i].find('=');
        int32_t value = 0;
        // Each later word must be NAME=INTEGER with a non-empty name: "sldInterval=5" gives
        // control "sldInterval" and value 5, while "=5" or "chkHAL=on" fails.
        ok = equals != std::string::npos && equals > 0 && Integer(w[i].substr(equals + 1), value, -1000000, 1000000);
        if (!ok) break;
        const std::string control = w[i].substr(0, equals);
        // Every name but turns is recorded in script order, repeats included.
        if (control != "turns") {
            step.controlChanges.emplace_back(control, value);
            continue;
        }
        // turns must lie in 1..1000, and a later turns= overrides an earlier one; an out-of-range
        // count sets ok false and ends the loop.
        ok = value >= 1 && value <= 1000;
        step.count = value;
    }
    if (!ok) error = "dialog ok|cancel|close [CONTROL=VALUE]... [turns=N]";
    return ok;
}

} // namespace

bool ParseSize(const std::string& text, int32_t& width, int32_t& height)
{
    // Splits at the first 'x': "640x480" gives 640 and 480, while "x480" and "640x" fail on the
    // empty word. width may already be written when height fails.
    const std::size_t x = text.find('x');
    return x != std::string::npos && Integer(text.substr(0, x), width, 1, 8192) &&
           Integer(text.substr(x + 1), height, 1, 8192);
}

bool ParseStepLine(const std::string& rawLine, std::vector<Step>& steps, std::string& error)
{
    const std::string line = Trim(rawLine);
    // Blank and comment lines succeed without adding a step.
    if (line.empty() || line[0] == '#') return true;
    // keyword runs up to the first space or tab; rest keeps its inner spacing for file names and
    // paths, while w splits the whole line, so w[0] is the keyword.
    const std::size_t space = line.find_first_of(" \t");
    const std::string keyword = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
    const std::vector<std::string> w = Words(line);
    Step step;

    if (keyword == "call") {
        ScriptCall call;
        // The call is checked here, but the step stores its unparsed text and the parsed form is
        // dropped.
        if (!ParseScriptCall(rest, call, error)) return false;
        step.kind = Step::Call;
        step.text = rest;
    } else if (keyword == "tick") {
        step.kind = Step::Tick;
        // count keeps its default of 1 when N is absent; "tick 0" is accepted.
        if (w.size() > 2 || (w.size() == 2 && !Integer(w[1], step.count, 0, 1000000))) {
            error = "tick [N]";
            return false;
        }
    } else if (keyword == "wait") {
        step.kind = Step::Wait;
        step.count = kDefaultWaitTicks;
        // "wait onload 50" gives text "onload" and count 50; a fourth word fails.
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && !Integer(w[2], step.count, 0, 1000000))) {
            error = "wait EVENT [N]";
            return false;
        }
        step.text = w[1];
    } else if (keyword == "mouse") {
        step.kind = Step::Mouse;
        if (!MouseStep(w, step, error)) return false;
    } else if (keyword == "key") {
        step.kind = Step::Key;
        if (!KeyStep(w, step, error)) return false;
    } else if (keyword == "wheel") {
        step.kind = Step::Wheel;
        // The position is optional but must come as a pair; x and y stay 0 without it.
        if ((w.size() != 2 && w.size() != 4) || !Number(w[1], step.delta) ||
            (w.size() == 4 && (!Integer(w[2], step.x, -32768, 32767) || !Integer(w[3], step.y, -32768, 32767)))) {
            error = "wheel DELTA [X Y]";
            return false;
        }
    } else if (keyword == "resize") {
        step.kind = Step::Resize;
        if (w.size() != 2 || !ParseSize(w[1], step.x, step.y)) {
            error = "resize WxH";
            return false;
        }
    } else if (keyword == "snapshot") {
        step.kind = Step::Snapshot;
        step.text = rest;
        if (rest.empty()) {
            error = "snapshot FILE.png";
            return false;
        }
    } else if (keyword == "panel") {
        step.kind = Step::Panel;
        const std::string choose = "choose";
        // The path is cut from rest, so spaces inside it survive: "panel choose /tmp/a b.txt"
        // chooses "/tmp/a b.txt". "panel choosex" and a bare "panel choose" fail the whitespace
        // and length checks.
        if (rest == "cancel") {
            step.action = Step::Cancel;
        } else if (rest.compare(0, choose.size(), choose) == 0 && rest.size() > choose.size() &&
                   (rest[choose.size()] == ' ' || rest[choose.size()] == '\t')) {
            step.action = Step::Choose;
            step.text = Trim(rest.substr(choose.size()));
        } else {
            error = "panel choose PATH | panel cancel";
            return false;
        }
    } else if (keyword == "clipboard") {
        step.kind = Step::Clipboard;
        step.text = rest;
        if (rest.empty()) {
            error = "clipboard FILE";
            return false;
        }
    } else if (keyword == "embed") {
        step.kind = Step::EmbedAgain;
        // Only the exact text "embed again" is accepted.
        if (rest != "again") {
            error = "embed again";
            return false;
        }
    } else if (keyword == "expect-file") {
        step.kind = Step::ExpectFile;
        step.text = rest;
        if (rest.empty()) {
            error = "expect-file FILE";
            return false;
        }
    } else if (keyword == "gamepad") {
        step.kind = Step::GamePad;
        if (!GamePadStep(w, step, error)) return false;
    } else if (keyword == "dialog") {
        step.kind = Step::Dialog;
        if (!DialogStep(w, step, error)) return false;
    } else if (keyword == "hotkey") {
        step.kind = Step::HotKey;
        // Hot key codes are limited to 0..127, narrower than the key step's 0..65535.
        if (w.size() < 2 || !Integer(w[1], step.code, 0, 127) || !Modifiers(w, 2, step, false)) {
            error = "hotkey CODE [shift] [control] [option]";
            return false;
        }
    } else if (keyword == "keep") {
        step.kind = Step::Keep;
        if (w.size() != 2) {
            error = "keep NAME";
            return false;
        }
        step.text = w[1];
    } else if (keyword == "expect-near" || keyword == "expect-far") {
        step.kind = keyword == "expect-near" ? Step::ExpectNear : Step::ExpectFar;
        // The tolerance must not be negative; NaN was already refused by Number.
        if (w.size() != 3 || !Number(w[2], step.delta) || step.delta < 0) {
            error = keyword + " NAME TOLERANCE";
            return false;
        }
        step.text = w[1];
    } else if (keyword == "expect-js" || keyword == "expect-result") {
        step.kind = keyword == "expect-js" ? Step::ExpectJs : Step::ExpectResult;
        step.text = rest;
        // Only expect-js needs text, so a bare "expect-result" expects an empty result.
        if (step.kind == Step::ExpectJs && rest.empty()) {
            error = "expect-js TEXT";
            return false;
        }
    } else {
        error = "unknown step '" + keyword + "'";
        return false;
    }
    // A step is appended only after its keyword's checks pass, so a failing line adds nothing.
    steps.push_back(step);
    return true;
}

bool ParseScript(const std::string& text, std::vector<Step>& steps, std::string& error)
{
    std::istringstream in(text);
    // Counts from 1 and includes blank and comment lines, so the number matches the file.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!ParseStepLine(line, steps, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

} // namespace kubhost
