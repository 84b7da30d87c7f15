// Sections: command line | the page for a scene | running the steps | what the page received | the whole program
#include "HostRun.h"

#include "Clipboard.h"
#include "Cursor.h"
#include "Dialogs.h"
#include "GamePad.h"
#include "LoadErrors.h"
#include "NotYetBuilt.h"
#include "Panels.h"
#include "PluginLibrary.h"
#include "Print.h"
#include "ScriptCall.h"
#include "ScriptEvents.h"
#include "SoundDevice.h"
#include "WavFile.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace kubhost
{

// ---- Command line ---------------------------------------------------------------------------------------------------

namespace
{

// The handler key of each event, null for the one that has none.
const char* const kEventKeys[] = {
#define KUB_HOST_EVENT_KEY(name, key) key,
    KUB_SCRIPT_EVENTS(KUB_HOST_EVENT_KEY)
#undef KUB_HOST_EVENT_KEY
};

// Reads the whole file as bytes into text; false when it cannot be opened or a read failed
// outright, while reaching the end of the file does not count as a failure.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool IsHttpUrl(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// Parses a whole decimal count into value; value is left untouched on failure.
bool Count(const std::string& text, int32_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Each test rejects a separate case: empty text, trailing characters ("12x"), a long overflow
    // caught by errno, a negative number, and anything past ten million; "300" passes and sets
    // 300.
    if (text.empty() || *end != '\0' || errno != 0 || v < 0 || v > 10000000) return false;
    value = int32_t(v);
    return true;
}

} // namespace

// Answers the rest of the first line that begins exactly "# args: "; a Windows line end is
// stripped first, and "" is answered when no line has the prefix.
std::string ScriptArgsLine(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 8, "# args: ") == 0) return line.substr(8);
    }
    return std::string();
}

// Splits the args line into words as a shell would in simple cases, then fills the {SAMPLE} and
// {SITES} places; words is cleared first, so on failure it may hold part of a result.
bool ScriptArgWords(const std::string& line, const ScriptPlaces& places, std::vector<std::string>& words,
                    std::string& error)
{
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes every character but the matching quote is taken as it is, backslashes
        // included.
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            // Opening a quote marks a word even if nothing follows, so '' yields an empty word.
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) {
        error = "the script's # args: line has an unclosed quote";
        return false;
    }
    if (inWord) words.push_back(word);
    const std::pair<const char*, const std::string*> fills[] = {{"{SAMPLE}", &places.sample},
                                                                {"{SITES}", &places.sites}};
    for (std::string& w : words) {
        for (const auto& fill : fills) {
            // The search resumes after the inserted text, so a value that itself contains the
            // token is not expanded again; with sample "/s", "{SAMPLE}/a.kub" becomes "/s/a.kub".
            for (std::size_t at = w.find(fill.first); at != std::string::npos; at = w.find(fill.first, at)) {
                // A token whose value is empty is an error rather than being replaced with
                // nothing.
                if (fill.second->empty()) {
                    error = std::string("the script's # args: line names ") + fill.first + ", which this kubhost "
                            "does not know";
                    return false;
                }
                w.replace(at, std::strlen(fill.first), *fill.second);
                at += fill.second->size();
            }
        }
    }
    return true;
}

// Only text: an option or step added to the parser has to be described here by hand.
std::string UsageText()
{
    return "usage: kubhost [--size WxH] [--site DIR] [--base URL] [--page URL] [--attr NAME=VALUE]...\n"
           "               [--until EVENT] [--max-ticks N] [--call \"Method(arg, ...)\"]...\n"
           "               [--snapshot FILE.png] [--script FILE] [--print-dir DIR]\n"
           "               [--report-placeholders] [--gamepad] [--peer] [--sound-out FILE.wav] SCENE-OR-URL\n"
           "       kubhost --help | -h\n"
           "Loads the plug-in module as a browser would, embeds SCENE-OR-URL (a .kub scene file or a .orv document;\n"
           "a local file, or an http(s) or file: URL) in a page, waits for EVENT, runs the calls and the script's\n"
           "steps, and prints each call's result and then every \"javascript:\" URL the page received.\n"
           "  --size WxH            the plug-in area (default 640x480)\n"
           "  --site DIR --base URL DIR is served over http at URL; a scene inside DIR is embedded from a page there\n"
           "  --page URL            the page's own address (about:blank, data:...)\n"
           "  --attr NAME=VALUE     an attribute of the embed tag; every event key the tag does not name gets a\n"
           "                        handler of the key's own name (so onload calls onload())\n"
           "  --until EVENT         the event key waited for before the steps (default onload)\n"
           "  --max-ticks N         ticks of 33 ms to wait for it (default 300)\n"
           "  --call \"M(args)\"      a scripting method called after the wait, before the script's steps\n"
           "  --snapshot FILE.png   the view written after all the steps\n"
           "  --script FILE         steps, one a line (below); when the command line names no scene, the script's\n"
           "                        \"# args:\" line gives the rest of it ({SAMPLE} the sample interior, {SITES} the\n"
           "                        test sites), with the options given here winning; \"# exit:\" and \"# probe:\"\n"
           "                        lines are the test runner's checks and are not run here\n"
           "  --print-dir DIR       printed pages are written there as page-1.png, page-2.png, ...\n"
           "  --report-placeholders at the end, the methods whose calls reached an operation not built\n"
           "                        yet, and every such placeholder the run reached\n"
           "  --gamepad             a virtual game pad is plugged in before the page embeds the player\n"
           "  --peer                the page plays an older browser: the player is reached through its scriptable\n"
           "                        peer, and calls go through the peer's interface\n"
           "  --sound-out FILE.wav  the sounds played, each as far as it played, one after the other\n"
           "script steps (one a line; # starts a comment): call Method(args) | tick [N] | wait EVENT [N] |\n"
           "  mouse down|up|click|move X Y ... | key down|up|press CODE ... | wheel DELTA [X Y] |\n"
           "  resize WxH | snapshot FILE.png | expect-js TEXT | expect-result TEXT |\n"
           "  panel choose PATH (answers the next open or save panel) | panel cancel |\n"
           "  clipboard FILE (writes the clipboard's data to FILE) |\n"
           "  embed again (a fresh instance on the same page; the URLs the old one received are printed first) |\n"
           "  expect-file FILE (holds the last result) |\n"
           "  gamepad connect [ffb] | gamepad disconnect | gamepad axis x|y|z|rz P (-100..100) |\n"
           "  gamepad hat centre|up|up-right|right|down-right|down|down-left|left|up-left |\n"
           "  gamepad button N down|up | dialog ok|cancel|close [CONTROL=VALUE]... [turns=N] (answers the next\n"
           "  dialog) | hotkey CODE [shift] [control] [option] (an application-wide hot key) |\n"
           "  keep NAME (the last result) | expect-near NAME TOLERANCE | expect-far NAME DISTANCE (the last result's\n"
           "  numbers against the kept ones: each within TOLERANCE, or one DISTANCE or more away)\n"
           "wait EVENT [N] ticks until the page receives EVENT, at most N ticks (300); only an event received since\n"
           "  the step before the wait began counts, so \"call UnmapJSON(...)\" then \"wait onload\" waits for the\n"
           "  new scene's onload, not the old one's.\n"
           "call arguments are script literals: numbers, true, false, null, undefined, and strings in single or\n"
           "  double quotes with the escapes \\n \\t \\r \\\\ \\' \\\" \\uXXXX; a step is one line, so a text's line\n"
           "  breaks are written \\n (--call \"SetSceneInfo('//ORV file v1.00\\nnofile=0')\" in a shell).\n"
           "Error events (\"onerrorloadingdata\", \"onorvversionerror\") the page received are summed up on standard\n"
           "error at the end, with what they mean.\n"
           "Exit status: 0 the event came and every step and expectation held; 1 it did not, a step failed or the\n"
           "module could not be loaded; 2 a bad command line, or a scene that is missing, a folder or not a scene.\n";
}

namespace
{

// Fills options from args in order; takeScriptArgs allows one expansion of a script's "# args:"
// line, after which the function recurses with the flag off so no second level is expanded.
bool ParseArguments(const std::vector<std::string>& args, HostOptions& options, std::string& error,
                    const ScriptPlaces& places, bool takeScriptArgs)
{
    // Options are reset on every call, so the recursive pass rebuilds everything from the combined
    // words instead of merging with this pass.
    options = HostOptions();
    // Steps are gathered in three lists so their final order does not depend on where the options
    // appear: every --call, then the script's steps, then --snapshot.
    std::vector<Step> calls, scriptSteps, snapshot;
    std::string scriptArgs; // the script's "# args:" line
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --help answers at once without checking the rest, even an unknown option after it.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--report-placeholders") {
            options.reportPlaceholders = true;
            continue;
        }
        if (arg == "--gamepad") {
            options.gamePad = true;
            continue;
        }
        if (arg == "--peer") {
            options.peer = true;
            continue;
        }
        // Anything not starting with "--" is the scene, including a lone "-" and "-x"; a second
        // such word is an error.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!options.scene.empty()) {
                error = "one scene or URL only (" + arg + ")";
                return false;
            }
            options.scene = arg;
            continue;
        }
        // Every remaining option takes the next word as its value, so "--size" as the last word
        // fails here.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--size") {
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size WxH";
                return false;
            }
        } else if (arg == "--site") {
            options.site = value;
        } else if (arg == "--base") {
            if (!IsHttpUrl(value)) {
                error = "--base takes an http or https URL";
                return false;
            }
            options.base = value;
        } else if (arg == "--page") {
            options.page = value;
        } else if (arg == "--attr") {
            const std::size_t equals = value.find('=');
            // An empty name ("=x") is refused; an empty value ("name=") is allowed and kept.
            if (equals == std::string::npos || equals == 0) {
                error = "--attr NAME=VALUE";
                return false;
            }
            options.attributes.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg == "--until") {
            options.until = value;
        } else if (arg == "--max-ticks") {
            if (!Count(value, options.maxTicks)) {
                error = "--max-ticks takes a count";
                return false;
            }
        } else if (arg == "--call") {
            // A --call is parsed as a script line, so it follows the same syntax and gives the
            // same errors as a "call" step.
            if (!ParseStepLine("call " + value, calls, error)) return false;
        } else if (arg == "--snapshot") {
            if (!ParseStepLine("snapshot " + value, snapshot, error)) return false;
        } else if (arg == "--print-dir") {
            options.printDir = value;
        } else if (arg == "--sound-out") {
            options.soundOut = value;
        } else if (arg == "--script") {
            std::string text;
            if (!ReadText(value, text)) {
                error = "cannot read " + value;
                return false;
            }
            if (!ParseScript(text, scriptSteps, error)) {
                error = value + ": " + error;
                return false;
            }
            // With several --script options the steps of all of them accumulate, but only the
            // first script that has an "# args:" line supplies one.
            if (scriptArgs.empty()) scriptArgs = ScriptArgsLine(text);
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Expansion happens only when this command line named no scene; the script's words go first
    // and the given args after, so a single-valued option such as --size takes the given value,
    // while --attr and --call accumulate from both.
    if (options.scene.empty() && takeScriptArgs && !scriptArgs.empty()) {
        // The script names its own command line; the options given here come after it, so they win.
        std::vector<std::string> words;
        if (!ScriptArgWords(scriptArgs, places, words, error)) return false;
        words.insert(words.end(), args.begin(), args.end());
        // The recursive pass reads and parses each --script file again.
        return ParseArguments(words, options, error, places, false);
    }
    if (options.scene.empty()) {
        error = "no scene or URL";
        return false;
    }
    // Site and base must be given together or both left out.
    if (options.site.empty() != options.base.empty()) {
        error = "--site and --base go together";
        return false;
    }
    options.steps = calls;
    options.steps.insert(options.steps.end(), scriptSteps.begin(), scriptSteps.end());
    options.steps.insert(options.steps.end(), snapshot.begin(), snapshot.end());
    return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options, std::string& error,
                      const ScriptPlaces& places)
{
    return ParseArguments(args, options, error, places, true);
}

// ---- The page for a scene -------------------------------------------------------------------------------------------

namespace
{

// An absolute path with links and relative parts resolved; "" when it cannot be resolved, as for a
// missing file.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string FolderOf(const std::string& url)
{
    return url.substr(0, url.rfind('/') + 1);
}

// Compares against a copy taken before any addition and ignores case, so a tag that names "OnLoad"
// keeps its own handler and gets no second one.
void AddEventHandlers(std::vector<std::pair<std::string, std::string>>& attributes)
{
    const auto named = attributes;
    for (const char* key : kEventKeys) {
        if (!key) continue;
        bool given = false;
        for (const auto& a : named)
            given = given || strcasecmp(a.first.c_str(), key) == 0;
        // The handler is the key's own name, e.g. onload=onload.
        if (!given) attributes.emplace_back(key, key);
    }
}

} // namespace

// Turns the options into the page: size, site, page address and the tag's attributes, with "src"
// first, then the user's attributes in the order given, then a handler for every event key not yet
// named. False with a message for a missing path, a folder, a file that is not .kub or .orv, or a
// scene URL with no scheme.
bool MakePageSetup(const HostOptions& options, PageSetup& setup, std::string& error)
{
    setup = PageSetup();
    setup.width = options.width;
    setup.height = options.height;
    setup.site = options.site;
    setup.base = options.base;
    setup.olderBrowser = options.peer;
    // base ends in a slash so relative paths can be appended to it, and FolderOf(base) is base
    // itself.
    if (!setup.base.empty() && setup.base.back() != '/') setup.base += '/';

    std::string sceneUrl;
    // A scene written as a URL is used as it is and never checked against the file system; its
    // page is index.html in the base when one is given, otherwise in the URL's own folder.
    if (options.scene.find("://") != std::string::npos || strncasecmp(options.scene.c_str(), "file:", 5) == 0) {
        sceneUrl = options.scene;
        setup.pageUrl = (setup.base.empty() ? FolderOf(sceneUrl) : setup.base) + "index.html";
    } else {
        const std::string file = RealPath(options.scene);
        if (file.empty()) {
            error = "no such scene file: " + options.scene;
            return false;
        }
        std::error_code ignored;
        if (std::filesystem::is_directory(file, ignored)) {
            error = options.scene + " is a folder, not a scene file";
            return false;
        }
        // The player opens a scene or a document by its name's extension and does nothing with any other file.
        const std::string extension = std::filesystem::path(file).extension().string();
        if (strcasecmp(extension.c_str(), ".kub") != 0 && strcasecmp(extension.c_str(), ".orv") != 0) {
            error = options.scene + " is not a scene file: the player opens .kub scene files and .orv documents";
            return false;
        }
        std::string site = options.site.empty() ? std::string() : RealPath(options.site);
        // The trailing slash keeps a file under /a/site2 from matching the site /a/site.
        if (!site.empty() && site.back() != '/') site += '/';
        if (!site.empty() && file.compare(0, site.size(), site) == 0) {
            const std::string relative = SiteMap::FileUrlOfPath(file).substr(SiteMap::FileUrlOfPath(site).size());
            sceneUrl = setup.base + relative;
            setup.pageUrl = setup.base + "index.html";
        } else {
            sceneUrl = SiteMap::FileUrlOfPath(file);
            setup.pageUrl = FolderOf(sceneUrl) + "index.html";
        }
    }
    // --page replaces the page address after the scene URL is settled, so src below is made
    // relative to the given page.
    if (!options.page.empty()) setup.pageUrl = options.page;
    // Only the presence of a colon is tested.
    if (sceneUrl.find(':') == std::string::npos) {
        error = "the scene URL must be absolute: " + sceneUrl;
        return false;
    }
    // Written as a page author writes it: relative to the page when it lies beside or below it.
    const std::string pageFolder = FolderOf(setup.pageUrl);
    const std::string src =
        sceneUrl.compare(0, pageFolder.size(), pageFolder) == 0 ? sceneUrl.substr(pageFolder.size()) : sceneUrl;
    setup.attributes.emplace_back("src", src);
    setup.attributes.insert(setup.attributes.end(), options.attributes.begin(), options.attributes.end());
    AddEventHandlers(setup.attributes);
    return true;
}

// ---- Running the steps ----------------------------------------------------------------------------------------------

namespace
{

// True when any URL the page received contains text, either as sent or after percent-decoding, so
// an expectation may be written with plain spaces and quotes.
bool JavascriptContains(const HostPage& page, const std::string& text)
{
    for (const std::string& url : page.JavascriptUrls()) {
        std::string decoded;
        if (url.find(text) != std::string::npos) return true;
        if (SiteMap::PercentDecode(url, decoded) && decoded.find(text) != std::string::npos) return true;
    }
    return false;
}

// The numbers of a result such as "125.074,0.000,150.000"; false when a piece is no number.
bool ResultNumbers(const std::string& text, std::vector<double>& numbers)
{
    numbers.clear();
    std::istringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        char* end = nullptr;
        const double value = std::strtod(piece.c_str(), &end);
        // Each comma-separated piece must parse completely as a number; value != value rejects
        // NaN, and an empty piece such as the middle one in "1,,2" fails.
        if (piece.empty() || *end != '\0' || value != value) return false;
        numbers.push_back(value);
    }
    // An empty text gives no numbers and so answers false.
    return !numbers.empty();
}

// Compares the last result with a kept one: near when every number is within the step's tolerance, far when one
// number is the step's distance or more away. The message says why the check failed.
bool CompareWithKept(const Step& step, const std::string& kept, const std::string& result, std::string& message)
{
    std::vector<double> was, now;
    // Both texts must parse and give lists of the same length before any number is compared.
    if (!ResultNumbers(kept, was) || !ResultNumbers(result, now) || was.size() != now.size()) {
        message = "'" + result + "' and the kept " + step.text + " '" + kept + "' are not alike lists of numbers";
        return false;
    }
    // largest is the greatest absolute difference; kept "1,2" and result "1.5,2.25" give 0.5, so
    // near with tolerance 0.5 holds and far with distance 1 fails.
    double largest = 0;
    for (std::size_t k = 0; k < was.size(); ++k)
        largest = std::max(largest, std::abs(now[k] - was[k]));
    const bool near = step.kind == Step::ExpectNear;
    if (near ? largest <= step.delta : largest >= step.delta) return true;
    message = "'" + result + "' is " + (near ? "not within " : "not ") + std::to_string(step.delta) +
              (near ? " of " : " or more away from ") + step.text + " '" + kept + "'";
    return false;
}

// Click sends down then up at one point, and any action other than Down, Up and Click is a plain
// move; the handled flags are dropped and the answer is always true.
bool RunMouse(HostPage& page, const Step& step)
{
    switch (step.action) {
    case Step::Down:
        page.MouseDown(step.x, step.y, step.button, step.modifiers, step.count);
        break;
    case Step::Up:
        page.MouseUp(step.x, step.y, step.button, step.modifiers);
        break;
    case Step::Click:
        page.MouseDown(step.x, step.y, step.button, step.modifiers, step.count);
        page.MouseUp(step.x, step.y, step.button, step.modifiers);
        break;
    default:
        page.MouseMove(step.x, step.y);
        break;
    }
    return true;
}

// A press is neither Up nor Down, so it sends both, down first.
void RunKey(HostPage& page, const Step& step)
{
    if (step.action != Step::Up) page.KeyDown(uint16_t(step.code), step.modifiers);
    if (step.action != Step::Down) page.KeyUp(uint16_t(step.code), step.modifiers);
}

// Answers false when the step needs a connected pad and there is none.
bool RunGamePad(const Step& step)
{
    // Connecting always succeeds; every other action works on the pad connected last.
    if (step.action == Step::Connect) {
        ConnectVirtualDevice(StandardGamePad(0x14100000, step.forceFeedback));
        return true;
    }
    const uint32_t pad = LastVirtualDevice();
    switch (step.action) {
    case Step::Disconnect:
        DisconnectVirtualDevice(pad);
        // The disconnect is attempted even when no pad is known, and the step fails only in that
        // case.
        return pad != 0;
    case Step::Axis:
        // For axes, hats and buttons step.x carries the value set, and the setter's answer is the
        // step's answer.
        return SetVirtualAxis(pad, step.usage, step.x);
    case Step::Hat:
        return SetVirtualElement(pad, kHidPageGenericDesktop, kHidUsageHatSwitch, step.x);
    default:
        return SetVirtualElement(pad, kHidPageButton, uint32_t(step.code), step.x);
    }
}

void QueueDialog(const Step& step)
{
    DialogAnswer answer;
    for (const auto& change : step.controlChanges)
        answer.changes.push_back({change.first, change.second, false});
    answer.press = step.text;
    answer.turns = step.count;
    QueueDialogAnswer(answer);
}

// Hot keys are registered with the legacy model's modifier bits.
uint32_t CarbonModifiers(uint32_t cocoa)
{
    // Each of three Cocoa modifier bits maps to one legacy bit; any other bit set in cocoa is
    // dropped.
    uint32_t bits = 0;
    if (cocoa & 0x20000) bits |= 0x200;
    if (cocoa & 0x40000) bits |= 0x1000;
    if (cocoa & 0x80000) bits |= 0x800;
    return bits;
}

// The placeholders whose calls grew from before to after.
std::vector<std::string> PlaceholdersBetween(const std::vector<PlaceholderReached>& before,
                                             const std::vector<PlaceholderReached>& after)
{
    // Entries are matched by index, so the list must keep earlier placeholders at the same places;
    // an entry past the end of before counts as grown.
    std::vector<std::string> grown;
    for (size_t k = 0; k < after.size(); ++k)
        if (k >= before.size() || after[k].calls > before[k].calls) grown.push_back(after[k].operation);
    return grown;
}

// Adds what a call of method reached to the method's entry.
void NotePlaceholders(PlaceholderCalls& reached, const std::string& call, const std::vector<std::string>& operations)
{
    if (operations.empty()) return;
    // The method is the text before the first '(', or the whole text when it has none.
    const std::string method = call.substr(0, call.find('('));
    auto entry = reached.begin();
    // A linear search keeps methods in the order they first reached a placeholder; each operation
    // is added once per method.
    while (entry != reached.end() && entry->first != method)
        ++entry;
    if (entry == reached.end()) entry = reached.insert(reached.end(), {method, {}});
    for (const std::string& operation : operations)
        if (std::find(entry->second.begin(), entry->second.end(), operation) == entry->second.end())
            entry->second.push_back(operation);
}

} // namespace

// Waits for options.until, then runs every step in order; a failure is reported on err and makes
// the answer kRunFailed but never stops the steps after it.
int RunSteps(HostPage& page, const HostOptions& options, std::ostream& out, std::ostream& err,
             PlaceholderCalls* reached)
{
    bool ok = true;
    // A missed first wait is reported, yet the steps still run.
    if (!page.WaitFor(options.until, options.maxTicks)) {
        err << "kubhost: the page did not receive " << options.until << " within " << options.maxTicks
            << " ticks; it received: " << ReceivedEvents(page) << "\n";
        ok = false;
    }
    std::string lastResult;
    std::vector<std::pair<std::string, std::string>> kept; // the results kept by name
    // Where the previous step's and this step's URLs begin: a wait counts only what the step before it (a call that
    // loads, the ticks that lead up to it) and the wait itself brought, never an older event of the same name.
    std::size_t previousStart = 0, stepStart = 0;
    for (const Step& step : options.steps) {
        std::string error;
        // previousStart becomes where the step before began; for "call UnmapJSON(...)" then "wait
        // onload", the call begins at N URLs and the wait counts only URLs from N on.
        previousStart = stepStart;
        stepStart = page.JavascriptUrls().size();
        switch (step.kind) {
        case Step::Call: {
            // Cleared first, so a failed call leaves an empty last result for the expectations
            // that follow.
            lastResult.clear();
            // The placeholder list is sampled before and after, so only what this call reached is
            // noted under its method.
            const std::vector<PlaceholderReached> before = PlaceholdersReached();
            const bool called = page.Call(step.text, lastResult, error);
            if (reached) NotePlaceholders(*reached, step.text, PlaceholdersBetween(before, PlaceholdersReached()));
            if (called) {
                out << step.text << " -> " << lastResult << "\n";
            } else {
                err << "kubhost: " << step.text << ": " << error << "\n";
                ok = false;
            }
            break;
        }
        case Step::Tick:
            page.Tick(step.count);
            break;
        case Step::Wait:
            if (!page.WaitFor(step.text, step.count, previousStart)) {
                err << "kubhost: the page did not receive " << step.text << " within " << step.count
                    << " ticks (since the step before the wait); it received: " << ReceivedEvents(page) << "\n";
                ok = false;
            }
            break;
        case Step::Mouse:
            RunMouse(page, step);
            break;
        case Step::Key:
            RunKey(page, step);
            break;
        case Step::Wheel:
            page.Wheel(step.delta, step.x, step.y);
            break;
        case Step::Resize:
            page.Resize(step.x, step.y);
            break;
        case Step::Snapshot: {
            const RgbaImage view = page.View();
            // An empty view means the layer has no frame yet; it and a failed write both fail the
            // step.
            if (view.Empty() || !WritePng(step.text, view)) {
                err << "kubhost: no view written to " << step.text << "\n";
                ok = false;
            } else {
                out << "snapshot: " << step.text << "\n";
            }
            break;
        }
        case Step::ExpectJs:
            if (!JavascriptContains(page, step.text)) {
                err << "kubhost: no javascript: URL contains " << step.text << "\n";
                ok = false;
            }
            break;
        case Step::Panel:
            if (step.action == Step::Choose)
                QueuePanelPath(step.text);
            else
                QueuePanelCancel();
            break;
        case Step::Clipboard:
            if (WriteClipboardToFile(step.text)) {
                out << "clipboard: " << step.text << " (" << ClipboardType() << ")\n";
            } else {
                err << "kubhost: no clipboard data written to " << step.text << "\n";
                ok = false;
            }
            break;
        case Step::EmbedAgain:
            // What the replaced instance sent would be lost with it: its URLs are printed here, in order.
            for (const std::string& url : page.JavascriptUrls())
                out << url << "\n";
            out << "embed again\n";
            page.Destroy();
            stepStart = 0; // the fresh instance's URLs start a new list
            // The fresh instance is waited for like the first one, counting its URLs from the
            // start of its new list.
            if (!page.Embed(error)) {
                err << "kubhost: embed again: " << error << "\n";
                ok = false;
            } else if (!page.WaitFor(options.until, options.maxTicks)) {
                err << "kubhost: the fresh instance did not send " << options.until << " within "
                    << options.maxTicks << " ticks; it sent: " << ReceivedEvents(page) << "\n";
                ok = false;
            }
            break;
        case Step::ExpectFile: {
            std::string bytes;
            // The file is compared byte for byte with the last result, so an extra line end in the
            // file makes them differ.
            if (!ReadText(step.text, bytes)) {
                err << "kubhost: no file " << step.text << "\n";
                ok = false;
            } else if (bytes != lastResult) {
                err << "kubhost: " << step.text << " holds " << bytes.size() << " bytes that differ from the last result ("
                    << lastResult.size() << " bytes)\n";
                ok = false;
            }
            break;
        }
        case Step::GamePad:
            if (!RunGamePad(step)) {
                err << "kubhost: no game pad is connected\n";
                ok = false;
            }
            break;
        case Step::Dialog:
            QueueDialog(step);
            break;
        case Step::HotKey:
            if (!PressHotKey(uint32_t(step.code), CarbonModifiers(step.modifiers))) {
                err << "kubhost: no hot key " << step.code << " is registered with those modifiers\n";
                ok = false;
            }
            break;
        case Step::Keep:
            // Keeping a name again drops its old value and adds the new one at the end.
            kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first == step.text; }),
                       kept.end());
            kept.emplace_back(step.text, lastResult);
            out << "kept " << step.text << ": " << lastResult << "\n";
            break;
        case Step::ExpectNear:
        case Step::ExpectFar: {
            auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first == step.text; });
            // This is the message when nothing is kept under the name; CompareWithKept replaces it
            // with its own reason when the check fails.
            std::string message = "nothing is kept under " + step.text;
            if (found == kept.end() || !CompareWithKept(step, found->second, lastResult, message)) {
                err << "kubhost: " << message << "\n";
                ok = false;
            }
            break;
        }
        case Step::ExpectResult:
            // Exact string equality; an empty result matches only an empty text.
            if (lastResult != step.text) {
                err << "kubhost: expected result '" << step.text << "', got '" << lastResult << "'\n";
                ok = false;
            }
            break;
        }
    }
    return ok ? kRunOk : kRunFailed;
}

// ---- What the page received ----

namespace
{

// The event key whose handler the URL calls, and the URL's argument text; false for a URL of no event.
bool EventOfUrl(const HostPage& page, const std::string& url, std::string& key, std::string& arguments)
{
    // Keys are tried in their declared order and the first whose handler begins the URL wins; a
    // key with no handler is skipped.
    for (const char* k : kEventKeys) {
        if (!k) continue;
        const std::string handler = page.HandlerFor(k);
        // The prefix includes "(", so handler onload does not match javascript:onloadx().
        const std::string prefix = "javascript:" + handler + "(";
        if (handler.empty() || url.compare(0, prefix.size(), prefix) != 0) continue;
        key = k;
        // The arguments run to the last ')', so parentheses inside them stay; with no ')' after
        // the prefix they are "".
        const std::size_t close = url.rfind(')');
        arguments = close != std::string::npos && close >= prefix.size()
                        ? url.substr(prefix.size(), close - prefix.size())
                        : std::string();
        return true;
    }
    return false;
}

} // namespace

// Lists each event the page received once, in the order first received, as in "onload,
// onerrorloadingdata(5)"; onerrorloadingdata keeps its arguments so each distinct code is listed;
// "no events" when none match.
std::string ReceivedEvents(const HostPage& page)
{
    std::vector<std::string> seen;
    for (const std::string& url : page.JavascriptUrls()) {
        std::string key, arguments;
        if (!EventOfUrl(page, url, key, arguments)) continue;
        const std::string entry = key == "onerrorloadingdata" ? key + "(" + arguments + ")" : key;
        if (std::find(seen.begin(), seen.end(), entry) == seen.end()) seen.push_back(entry);
    }
    if (seen.empty()) return "no events";
    std::string text;
    for (const std::string& entry : seen)
        text += (text.empty() ? "" : ", ") + entry;
    return text;
}

// Joins every onerrorloadingdata and onorvversionerror URL, in order and with repeats, as key and
// arguments, adding a meaning where one is known; "" when there are none.
std::string ErrorEventSummary(const HostPage& page)
{
    std::string text;
    for (const std::string& url : page.JavascriptUrls()) {
        std::string key, arguments;
        if (!EventOfUrl(page, url, key, arguments)) continue;
        char* end = nullptr;
        std::string meaning;
        if (key == "onerrorloadingdata") {
            const long code = std::strtol(arguments.c_str(), &end, 10);
            // A meaning is looked up only when digits were read, and the hex form is shown only
            // beside a known meaning.
            const char* known = end != arguments.c_str() ? LoadErrorMeaning(int(code)) : nullptr;
            char hex[24];
            std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(code));
            if (known) meaning = std::string(hex) + ": " + known;
        } else if (key == "onorvversionerror") {
            // The event carries the document's version (1.02); its minor number is the setting that reads it.
            const double version = std::strtod(arguments.c_str(), &end);
            // The bounds keep lround in range; 1.02 gives lround(102) - 100 = 2, so the text
            // suggests --attr orvversion=2.
            if (end != arguments.c_str() && std::isfinite(version) && version > 0 && version < 1e6) {
                char words[200];
                const long minor = std::lround(version * 100) - 100;
                std::snprintf(words, sizeof words,
                              "a document of version %.2f is newer than the \"orvversion\" setting reads and was not "
                              "read: --attr orvversion=%ld reads it",
                              version, minor);
                meaning = words;
            }
        } else {
            continue;
        }
        text += (text.empty() ? "" : "; ") + key + " " + arguments;
        if (!meaning.empty()) text += " (" + meaning + ")";
    }
    return text.empty() ? text : "error events the page received: " + text;
}

// ---- The whole program ----------------------------------------------------------------------------------------------

void PrintPlaceholders(const PlaceholderCalls& reached, std::ostream& out)
{
    // First each method with the operations its calls reached, then the whole run's list with each
    // placeholder's number of calls.
    out << "placeholders reached by methods:" << (reached.empty() ? " none" : "") << "\n";
    for (const auto& method : reached) {
        out << "  " << method.first << ":";
        for (size_t k = 0; k < method.second.size(); ++k)
            out << (k ? ", " : " ") << method.second[k];
        out << "\n";
    }
    const std::vector<PlaceholderReached> all = PlaceholdersReached();
    out << "placeholders reached in all (calls):" << (all.empty() ? " none" : "") << "\n";
    for (const PlaceholderReached& placeholder : all)
        out << "  " << placeholder.operation << " (" << placeholder.calls << ")\n";
}

// What the page played, as the sound output kept it.
bool WriteSoundOut(const std::string& path, std::ostream& err)
{
    // The samples take the sound device's channels and rate, and capture is turned off before
    // writing whether or not the write succeeds.
    PcmSound sound;
    sound.channels = kSoundDeviceChannels;
    sound.rate = kSoundDeviceRate;
    sound.samples = CapturedSound();
    SetSoundCapture(false);
    if (WriteWav(path, sound)) return true;
    err << "kubhost: cannot write " << path << "\n";
    return false;
}

// The order matters: a bad setup returns kRunBadArguments before the module loads, the pad and
// sound capture are set up before the page embeds, and the page is gone before the library
// unloads.
int RunHost(const std::string& modulePath, const HostOptions& options, std::ostream& out, std::ostream& err)
{
    PageSetup setup;
    std::string error;
    if (!MakePageSetup(options, setup, error)) {
        err << "kubhost: " << error << "\n";
        return kRunBadArguments;
    }
    SetPrintFolder(options.printDir);
    PluginLibrary library;
    if (!library.Load(modulePath, error)) {
        err << "kubhost: " << error << "\n";
        return kRunFailed;
    }
    // Stays kRunFailed when the embed fails.
    int status = kRunFailed;
    PlaceholderCalls reached;
    if (options.gamePad) ConnectVirtualDevice(StandardGamePad());
    if (!options.soundOut.empty()) SetSoundCapture(true);
    {
        // The enclosing block ends the page's life, destructor included, before Unload below.
        HostPage page(library, setup);
        if (page.Embed(error)) {
            status = RunSteps(page, options, out, err, &reached);
        } else {
            err << "kubhost: " << error << "\n";
        }
        // Refused requests are reported even after a failed embed.
        for (const UrlRequest& request : page.Requests())
            if (request.outcome == UrlRequest::Refused)
                err << "kubhost: refused " << request.url << " (a page from the web may not read local files)\n";
        // Printed after all the steps; after an "embed again" these are the fresh instance's URLs,
        // the old ones having been printed at that step.
        for (const std::string& url : page.JavascriptUrls())
            out << url << "\n";
        const std::string errors = ErrorEventSummary(page);
        if (!errors.empty()) err << "kubhost: " << errors << "\n";
        page.Destroy();
    }
    library.Unload();
    // The placeholder report and the sound file come after unloading; a failed sound write turns a
    // success into kRunFailed.
    if (options.reportPlaceholders) PrintPlaceholders(reached, out);
    if (!options.soundOut.empty() && !WriteSoundOut(options.soundOut, err)) status = kRunFailed;
    return status;
}

} // namespace kubhost
