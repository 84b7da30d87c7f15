// The host program's run: the command line read into options, the page set up from them, and the steps run
// with their output. Kept in the library so that tests drive it as the program does.
//
//   kubhost [--size WxH] [--site DIR] [--base URL] [--page URL] [--attr NAME=VALUE]... [--until EVENT]
//           [--max-ticks N] [--call "Method(arg, ...)"]... [--snapshot FILE.png] [--script FILE] [--print-dir DIR]
//           [--report-placeholders] [--gamepad] SCENE-OR-URL
//   kubhost --help | -h
// A script's "# args:" line gives the rest of the command line when the command line names no scene itself.
// Pages the player prints are written into the --print-dir folder as page-1.png, page-2.png, ... (one pixel per
// point); without it they are not written. With --report-placeholders the run ends with the methods whose calls
// reached a placeholder of an operation not built yet, and every placeholder the run reached.
#pragma once

#include "HostPage.h"
#include "HostScript.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace kubhost
{

struct HostOptions {
    int32_t width = 640;
    int32_t height = 480;
    std::string site;
    std::string base;
    std::string page; // the page's own address in place of the one chosen for the scene ("about:blank" and the like)
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string until = "onload";
    int32_t maxTicks = 300;
    std::vector<Step> steps; // the calls, the script's steps, then the snapshot, in that order
    std::string printDir;    // where printed pages are written; "" for nowhere
    bool reportPlaceholders = false;
    bool gamePad = false; // a virtual game pad plugged in before the embed
    bool peer = false;    // the page plays an older browser: calls go through the scriptable peer
    std::string soundOut; // where what the page played is written as a WAV file; "" for nowhere
    bool help = false; // --help or -h: only the usage is printed
    std::string scene;
};

// What a script's "# args:" line may name by placeholder: {SAMPLE} the sample interior's folder, {SITES} the
// fixture sites of the end-to-end tests.
struct ScriptPlaces {
    std::string sample;
    std::string sites;
};

// The placeholders that each called method reached, in the order of the methods' first calls.
using PlaceholderCalls = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Exit statuses.
enum : int { kRunOk = 0, kRunFailed = 1, kRunBadArguments = 2 };

// The text after "# args:" on a script's first such line; "" when it has none.
std::string ScriptArgsLine(const std::string& text);
// The words of an "# args:" line, split at blanks as a shell does (quotes keep blanks, a backslash keeps the next
// character), with {SAMPLE} and {SITES} filled in from places; false with a message for an unclosed quote or a
// placeholder that places leaves empty.
bool ScriptArgWords(const std::string& line, const ScriptPlaces& places, std::vector<std::string>& words,
                    std::string& error);

// The usage text --help prints, with the exit statuses and the defaults.
std::string UsageText();

// False with a message for a bad command line (a script file is read and parsed here too). A command line that
// names no scene takes the rest of its arguments from its script's "# args:" line (placeholders filled from
// places); the command line's own options come after them, so they win.
bool ParseCommandLine(const std::vector<std::string>& args, HostOptions& options, std::string& error,
                      const ScriptPlaces& places = ScriptPlaces());

// The page for the options: where it lives, the tag's attributes in order (its "src", the --attr pairs, then a
// handler named after each event key the tag does not name, so that every event reaches the page and is seen).
// A scene inside the site folder is served over the http base from a page there; any other local scene is read
// from a local page in its own folder; a URL is embedded as it is, from a page at the base when one is given.
// A --page address replaces the page's own (the scene is then named relative to it only when it lies below it).
// False with a message when the scene cannot be placed (a relative URL, a missing file, a folder, a local file
// that is not a scene or a document by its name).
bool MakePageSetup(const HostOptions& options, PageSetup& setup, std::string& error);

// Runs the steps on an embedded page: waits for the until-event, then each step (a wait step counts only the events
// received since the step before it began). Results go to out, failures to
// err; answers kRunOk when the event came and every step and expectation held, else kRunFailed. Placeholders that a
// method call reaches are added to reached when it is given.
int RunSteps(HostPage& page, const HostOptions& options, std::ostream& out, std::ostream& err,
             PlaceholderCalls* reached = nullptr);

// The events the page received, in order of their first arrival, by their keys ("oninitialized, onload"); each
// "onerrorloadingdata" is listed with its code.
std::string ReceivedEvents(const HostPage& page);
// One line naming every "onerrorloadingdata" (with its code's meaning) and "onorvversionerror" (with the
// "orvversion" setting that would read the document) the page received, in order; "" when none came.
std::string ErrorEventSummary(const HostPage& page);

// The report of --report-placeholders: the methods that reached placeholders, then every placeholder this process
// reached with its number of calls.
void PrintPlaceholders(const PlaceholderCalls& reached, std::ostream& out);

// The whole program after the module is found: load, embed, run, print the "javascript:" URLs, tear down.
int RunHost(const std::string& modulePath, const HostOptions& options, std::ostream& out, std::ostream& err);

} // namespace kubhost
