// The steps a host run takes, one per line of a script file (the command line's --call and --snapshot become the
// same steps):
//   call Method(arg, ...)          invoke a scripting method and print its result
//   tick [N]                       N timer ticks of 33 ms (1 when left out)
//   wait EVENT [N]                 ticks until the page has received EVENT (an "on..." key), at most N (300)
//   mouse down|up|click X Y [left|right|middle] [shift] [control] [option] [clicks=N]
//   mouse move X Y
//   key down|up|press CODE [shift] [control] [option]      CODE: the Mac key code
//   wheel DELTA [X Y]              a vertical wheel step
//   resize WxH                     a new size of the plug-in area
//   snapshot FILE.png              the page's view of the plug-in area
//   expect-js TEXT                 some "javascript:" URL received so far contains TEXT
//   expect-result TEXT             the last call's result reads exactly TEXT
//   panel choose PATH              the next open or save panel is answered with PATH (the rest of the line)
//   panel cancel                   the next open or save panel is cancelled (as every panel with no answer is)
//   clipboard FILE                 writes the data on the clipboard to FILE; fails when the clipboard is empty
//   hotkey CODE [shift] [control] [option]   presses an application-wide hot key (CODE: the Mac key code);
//                                  fails when no hot key is registered for that combination
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kubhost
{

struct Step {
    enum Kind {
        Call,
        Tick,
        Wait,
        Mouse,
        Key,
        Wheel,
        Resize,
        Snapshot,
        ExpectJs,
        ExpectResult,
        Panel,
        Clipboard,
        HotKey
    };
    enum Action { Down, Up, Click, Move, Press, Choose, Cancel };
    Kind kind = Tick;
    std::string text;       // call text, event key, file name, expected text or the panel's path
    int32_t count = 1;      // ticks; the wait's limit; clicks
    Action action = Down;   // mouse and key actions; Choose or Cancel for a panel
    int32_t x = 0, y = 0;   // mouse position; the new size for resize
    int32_t button = 0;     // 0 left, 1 right, 2 middle
    uint32_t modifiers = 0; // Cocoa modifier flags (shift 0x20000, control 0x40000, option 0x80000)
    int32_t code = 0;       // Mac key code (keys and hot keys)
    double delta = 0;       // wheel
};

// One line; false with a message when it is not a step. A skipped line answers true and leaves steps alone.
bool ParseStepLine(const std::string& line, std::vector<Step>& steps, std::string& error);
// Every line of a script; the message names the line.
bool ParseScript(const std::string& text, std::vector<Step>& steps, std::string& error);
// "WxH" with both between 1 and 8192.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height);

} // namespace kubhost
