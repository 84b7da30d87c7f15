// Event dispatch by the negotiated model: mouse presses and releases with their flags, the wheel, keys, focus and
// other events, the mouse origin, and key translation.
#include "PlyrCtrlFixture.h"

#include <cmath>
#include <limits>

namespace
{

NPCocoaEvent Mouse(int32_t type, double x, double y, int32_t button, uint32_t modifiers = 0, int32_t clicks = 1)
{
    NPCocoaEvent e{};
    e.type = type;
    e.data.mouse.pluginX = x;
    e.data.mouse.pluginY = y;
    e.data.mouse.buttonNumber = button;
    e.data.mouse.modifierFlags = modifiers;
    e.data.mouse.clickCount = clicks;
    return e;
}

NPCocoaEvent Key(int32_t type, uint16_t code, uint32_t modifiers)
{
    NPCocoaEvent e{};
    e.type = type;
    e.data.key.keyCode = code;
    e.data.key.modifierFlags = modifiers;
    return e;
}

NPCocoaEvent Wheel(double delta)
{
    NPCocoaEvent e{};
    e.type = NPCocoaEventScrollWheel;
    e.data.mouse.deltaY = delta;
    return e;
}

using EventDispatch = PlyrCtrlFixture;

TEST_F(EventDispatch, PressesTrackButtonsAndReleasesComeOneAtATime)
{
    StartPlayer(400, 300);
    SetPointerButtons(1);
    NPCocoaEvent left = Mouse(NPCocoaEventMouseDown, 12.7, 30.2, 0, 0x20000);
    EXPECT_EQ(player->HandleCocoaEvent(&left), 1);
    SetPointerButtons(3);
    NPCocoaEvent right = Mouse(NPCocoaEventMouseDown, 14, 31, 1);
    player->HandleCocoaEvent(&right);
    // The player leaves a right press alone while the left button is held; the flags still carry both.
    EXPECT_EQ(player->events, (std::vector<std::string>{"down 5 12 30"})) << "shift stays with the tracked press";
    EXPECT_EQ(player->mouseFlags, 0x07) << "right adds to left";
    EXPECT_EQ(player->mouseTracking, 1);

    // Both released and shift let go: right first, left on the next event.
    SetPointerButtons(0);
    NPCocoaEvent up = Mouse(NPCocoaEventMouseUp, 14, 31, 1);
    player->HandleCocoaEvent(&up);
    EXPECT_EQ(player->mouseFlags, 0x01);
    EXPECT_EQ(player->input.rightDown, 0);
    EXPECT_EQ(player->input.leftDown, 1);
    player->HandleCocoaEvent(&up);
    EXPECT_EQ(player->mouseFlags, 0);
    EXPECT_EQ(player->mouseTracking, 0);
    EXPECT_EQ(player->input.leftDown, 0);
}

TEST_F(EventDispatch, AReleaseOutsideThePlugInIsDeliveredByTheNextTick)
{
    StartPlayer(400, 300);
    Tick(2); // first draw, then "oninitialized"
    player->events.clear();
    SetPointerButtons(1);
    NPCocoaEvent left = Mouse(NPCocoaEventMouseDown, 50, 60, 0);
    player->HandleCocoaEvent(&left);
    Tick();
    EXPECT_EQ(player->mouseTracking, 1) << "still held";
    SetPointerButtons(0);
    Tick();
    EXPECT_EQ(player->mouseTracking, 0);
    EXPECT_EQ(player->input.leftDown, 0);
}

TEST_F(EventDispatch, ClickCountTwoIsADoubleClickOthersAreSinglePresses)
{
    StartPlayer(400, 300);
    struct Case {
        int32_t clicks;
        uint8_t doubleClicked;
    } cases[] = {{1, 0}, {2, 1}, {3, 0}};
    for (const Case& c : cases) {
        player->input.doubleClicked = 0;
        SetPointerButtons(1);
        NPCocoaEvent down = Mouse(NPCocoaEventMouseDown, 5, 5, 0, 0, c.clicks);
        player->HandleCocoaEvent(&down);
        EXPECT_EQ(player->input.doubleClicked, c.doubleClicked) << "click count " << c.clicks;
        SetPointerButtons(0);
        NPCocoaEvent up = Mouse(NPCocoaEventMouseUp, 5, 5, 0);
        player->HandleCocoaEvent(&up);
        EXPECT_EQ(player->input.doubleClicked, 0) << "the release after a double click clears it";
    }
}

TEST_F(EventDispatch, StripPressesDoNotReachThePlayer)
{
    StartPlayer(400, 300);
    SetPointerButtons(1);
    NPCocoaEvent onBank = Mouse(NPCocoaEventMouseDown, 20, 290, 0);
    player->HandleCocoaEvent(&onBank);
    EXPECT_TRUE(player->events.empty());
    EXPECT_EQ(player->mouseTracking, 0);
    EXPECT_EQ(player->pressedStripButton, 201);
    NPCocoaEvent up = Mouse(NPCocoaEventMouseUp, 20, 290, 0);
    SetPointerButtons(0);
    player->HandleCocoaEvent(&up);
    EXPECT_EQ(player->pressedStripButton, -1) << "the pressed look ends on the release";
}

TEST_F(EventDispatch, ResultsAndGuardsByEventType)
{
    StartPlayer(400, 300);
    struct Case {
        const char* name;
        int32_t type;
        int16_t result;
    } cases[] = {
        {"draw", NPCocoaEventDrawRect, 1},        {"moved", NPCocoaEventMouseMoved, 0},
        {"entered", NPCocoaEventMouseEntered, 0}, {"dragged", NPCocoaEventMouseDragged, 0},
        {"focus", NPCocoaEventFocusChanged, 0},   {"window focus", NPCocoaEventWindowFocusChanged, 0},
        {"flags", NPCocoaEventFlagsChanged, 0},   {"text", NPCocoaEventTextInput, 0},
        {"key down", NPCocoaEventKeyDown, 1},     {"tick", kTickEvent, 1},
    };
    for (const Case& c : cases) {
        NPCocoaEvent e{};
        e.type = c.type;
        EXPECT_EQ(player->HandleCocoaEvent(&e), c.result) << c.name;
    }
    EXPECT_EQ(player->HandleCocoaEvent(nullptr), 0);

    // Disabled input swallows mouse and keys, reported as handled.
    player->EnableControl(0);
    player->events.clear();
    SetPointerButtons(1);
    NPCocoaEvent down = Mouse(NPCocoaEventMouseDown, 5, 5, 0);
    NPCocoaEvent key = Key(NPCocoaEventKeyDown, 0, 0);
    EXPECT_EQ(player->HandleCocoaEvent(&down), 1);
    EXPECT_EQ(player->HandleCocoaEvent(&key), 1);
    EXPECT_TRUE(player->events.empty());
}

TEST_F(EventDispatch, WheelDeltasTruncateAndSaturateAndGoOnlyToWalkMode4)
{
    StartPlayer(400, 300);
    struct Case {
        double delta;
        const char* expected; // "" for no event
    } cases[] = {
        {0.6, ""},
        {-2.7, "wheel -2"},
        {3.0, "wheel 3"},
        {1e9, "wheel 32767"},
        {-1e300, "wheel -32768"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    player->nav.walkthroughmode = 4;
    for (const Case& c : cases) {
        player->events.clear();
        NPCocoaEvent e = Wheel(c.delta);
        EXPECT_EQ(player->HandleCocoaEvent(&e), 1) << c.delta;
        EXPECT_EQ(player->events.empty() ? std::string() : player->events.front(), c.expected) << c.delta;
    }
    player->nav.walkthroughmode = 0;
    player->input.wheelNotified = 0;
    NPCocoaEvent e = Wheel(2.0);
    EXPECT_EQ(player->HandleCocoaEvent(&e), 0);
    EXPECT_EQ(player->input.wheelNotified, 1) << "the browser's wheel is noted even when not forwarded";
}

TEST_F(EventDispatch, KeysAreTranslatedWithTheirModifiers)
{
    StartPlayer(400, 300);
    struct Case {
        uint16_t code;
        uint32_t modifiers;
        const char* expected;
    } cases[] = {
        {0, 0, "keydown 65 0"},         {18, 0x20000, "keydown 49 1"},   {29, 0x40000, "keydown 48 2"},
        {76, 0x80000, "keydown 43 4"},  {53, 0xE0000, "keydown 27 7"},   {42, 0, "keydown -1 0"},
        {127, 0x20000, "keydown -1 1"}, {0x100 | 36, 0, "keydown 13 0"},
    };
    for (const Case& c : cases) {
        player->events.clear();
        NPCocoaEvent e = Key(NPCocoaEventKeyDown, c.code, c.modifiers);
        player->HandleCocoaEvent(&e);
        ASSERT_EQ(player->events.size(), 1u) << c.code;
        EXPECT_EQ(player->events[0], c.expected) << c.code;
    }
    player->events.clear();
    NPCocoaEvent up = Key(NPCocoaEventKeyUp, 126, 0);
    player->HandleCocoaEvent(&up);
    EXPECT_EQ(player->events, std::vector<std::string>{"keyup 38 0"});
}

TEST_F(EventDispatch, KeyTableMatchesTheKeyboard)
{
    struct Case {
        int mac, win;
    } cases[] = {
        {0, 0x41},   {11, 0x42},  {24, 0xDE},  {30, 0xDB},  {33, 0xC0},  {39, 0xBA},  {50, -1},    {52, -1},
        {65, 0x6E},  {76, 0x2B},  {82, 0x60},  {89, 0x67},  {91, 0x68},  {92, 0x69},  {90, -1},    {122, 0x70},
        {120, 0x71}, {99, 0x72},  {118, 0x73}, {96, 0x74},  {100, 0x77}, {101, 0x78}, {109, 0x79}, {103, 0x7A},
        {111, 0x7B}, {114, 0x2D}, {115, 0x24}, {119, 0x23}, {116, 0x21}, {121, 0x22}, {117, 0x2E}, {123, 0x25},
        {124, 0x27}, {125, 0x28}, {126, 0x26}, {127, -1},   {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacKeyToWinKey(c.mac), c.win) << c.mac;
    const int digits[10][2] = {{29, 0x30}, {18, 0x31}, {19, 0x32}, {20, 0x33}, {21, 0x34},
                               {23, 0x35}, {22, 0x36}, {26, 0x37}, {28, 0x38}, {25, 0x39}};
    for (const auto& d : digits)
        EXPECT_EQ(MacKeyToWinKey(d[0]), d[1]) << d[0];
}

TEST_F(EventDispatch, MouseMovedRecordsTheViewOriginEvenForWildCoordinates)
{
    StartPlayer(400, 300);
    SetPointerPosition(500, 420);
    NPCocoaEvent moved = Mouse(NPCocoaEventMouseMoved, 100.9, 20.2, 0);
    EXPECT_EQ(player->HandleCocoaEvent(&moved), 0);
    EXPECT_EQ(player->input.mouseOriginX, 400);
    EXPECT_EQ(player->input.mouseOriginY, 400);
    NPCocoaEvent wild = Mouse(NPCocoaEventMouseMoved, 1e300, -std::numeric_limits<double>::infinity(), 0);
    player->HandleCocoaEvent(&wild);
    EXPECT_EQ(player->input.mouseOriginY, 420);
}

TEST_F(EventDispatch, FullScreenWindowEventsArriveInPlugInCoordinates)
{
    Screen::Main().SetModes({{800, 600, 32}}, 0);
    StartPlayer(400, 300);
    player->FullScreenMode(1, 0, 0);
    ASSERT_EQ(player->host.fullScreen, 1);
    SetPointerButtons(1);
    WindowEvent press;
    press.type = 1; // left button down, y upwards from the screen's bottom
    press.x = 100;
    press.y = 500;
    press.clickCount = 1;
    ASSERT_TRUE(Screen::Main().DeliverToFullScreenWindow(press));
    EXPECT_EQ(player->events.back(), "down 1 100 100");
    WindowEvent flat;
    flat.type = 22; // a wheel without a vertical delta is not delivered
    player->nav.walkthroughmode = 4;
    const size_t before = player->events.size();
    Screen::Main().DeliverToFullScreenWindow(flat);
    EXPECT_EQ(player->events.size(), before);
    WindowEvent escape;
    escape.type = 10;
    escape.keyCode = 53;
    Screen::Main().DeliverToFullScreenWindow(escape);
    EXPECT_EQ(player->host.fullScreen, 0) << "Escape leaves full screen";
}

} // namespace
