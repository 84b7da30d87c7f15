// The steps a host run takes, one per line of a script file (the command line's --call and --snapshot become the
// same steps):
//   call Method(arg, ...)          invoke a scripting method and print its result; the arguments are script
//                                  literals: numbers, true, false, null, undefined and strings in single or double
//                                  quotes with the escapes \n \t \r \\ \' \" \uXXXX (a line break is written \n)
//   tick [N]                       N timer ticks of 33 ms (1 when left out)
//   wait EVENT [N]                 ticks until the page receives EVENT (an "on..." key), at most N (300); only an
//                                  event received since the step before the wait began counts, so "call
//                                  UnmapJSON(...)" then "wait onload" waits for the new scene's "onload"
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
//   embed again                    destroys the instance and embeds a fresh one on the same page, then waits for
//                                  the run's until-event (the page hears only the fresh instance from then on; the
//                                  "javascript:" URLs the old instance received are printed before it goes)
//   expect-file FILE               FILE holds exactly the bytes of the last call's result
//   gamepad connect [ffb]          plugs in a virtual game pad (with force feedback); a player sees only a pad
//                                  that was there when it started (--gamepad plugs one in before the embed)
//   gamepad disconnect             unplugs the game pad connected last
//   gamepad axis x|y|z|rz P        pushes a stick: P from -100 (minimum) to 100 (maximum), 0 at rest
//   gamepad hat DIRECTION          centre, up, up-right, right, down-right, down, down-left, left or up-left
//   gamepad button N down|up       button N (1 to 12)
//   dialog ok|cancel|close [CONTROL=VALUE]... [turns=N]
//                                  the next dialog is answered: the controls set as a user would (chkHAL=0,
//                                  sldInterval=5, tblAssign=4 selects a row), then the button pressed (close: the
//                                  close box) on the N-th modal turn (2 when left out)
//   hotkey CODE [shift] [control] [option]   presses an application-wide hot key (CODE: the Mac key code)
//   keep NAME                      keeps the last call's result under NAME (a word) for the checks below
//   expect-near NAME TOLERANCE     the last call's result, numbers separated by commas, has as many numbers as the
//                                  result kept under NAME, each within TOLERANCE of its own
//   expect-far NAME DISTANCE       as many numbers, and at least one of them DISTANCE or more away from its own
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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
        EmbedAgain,
        ExpectFile,
        GamePad,
        Dialog,
        HotKey,
        Keep,
        ExpectNear,
        ExpectFar
    };
    enum Action { Down, Up, Click, Move, Press, Choose, Cancel, Connect, Disconnect, Axis, Hat, Button };
    Kind kind = Tick;
    std::string text;       // call text, event key, file name, expected text or the panel's path
    int32_t count = 1;      // ticks; the wait's limit; clicks
    Action action = Down;   // mouse and key actions; Choose or Cancel for a panel
    int32_t x = 0, y = 0;   // mouse position; the new size for resize
    int32_t button = 0;     // 0 left, 1 right, 2 middle
    uint32_t modifiers = 0; // Cocoa modifier flags (shift 0x20000, control 0x40000, option 0x80000)
    int32_t code = 0;       // Mac key code
    double delta = 0;       // wheel; the tolerance or distance of expect-near and expect-far
    bool forceFeedback = false;                                  // gamepad connect
    uint32_t usage = 0;                                          // gamepad axis: the axis's usage
    std::vector<std::pair<std::string, int32_t>> controlChanges; // dialog: what the user sets, in order
};

// One line; false with a message when it is not a step. A skipped line answers true and leaves steps alone.
bool ParseStepLine(const std::string& line, std::vector<Step>& steps, std::string& error);
// Every line of a script; the message names the line.
bool ParseScript(const std::string& text, std::vector<Step>& steps, std::string& error);
// "WxH" with both between 1 and 8192.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height);

} // namespace kubhost
