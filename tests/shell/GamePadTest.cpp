// The game pad: which device is chosen, how its elements read, force feedback, and the per-tick poll in the
// built-in and the script-defined mode.
#include "PlyrCtrlFixture.h"

#include "GamePad.h"

namespace
{

class PadPlayer : public RecordingPlyrCtrl
{
public:
    void Fire_OnGamepadButton(int b) override { events.push_back("button " + std::to_string(b)); }
    void Fire_OnGamepadButtonUp(int b) override { events.push_back("buttonup " + std::to_string(b)); }
    void Fire_OnGamepadPOV(int d) override { events.push_back("pov " + std::to_string(d)); }
    void Fire_OnGamepadPOVUp(int d) override { events.push_back("povup " + std::to_string(d)); }
};

// The pad's state as a test sets it: axes as stick positions, the hat's raw value (0 centred, 1 up .. 8 up-left),
// buttons 1..12 held.
struct PadInput {
    int32_t x = 0, y = 0, z = 0, rz = 0;
    int32_t hat = 0;
    std::vector<uint32_t> held;
};

class GamePadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        joystickShutdown();
        ResetVirtualDevices();
    }
    void TearDown() override
    {
        joystickShutdown();
        ResetVirtualDevices();
    }

    // A standard pad chosen by a player that has it.
    void StartPad(bool ffbDevice = true, int ffbSetting = 0)
    {
        device = ConnectVirtualDevice(StandardGamePad(0x2400, ffbDevice));
        ASSERT_EQ(joystickInit(100, ffbSetting), 1);
        player = std::make_unique<PadPlayer>();
        player->pad.gamepad = 1;
    }
    void Set(const PadInput& in)
    {
        SetVirtualAxis(device, kHidUsageX, in.x);
        SetVirtualAxis(device, kHidUsageY, in.y);
        SetVirtualAxis(device, kHidUsageZ, in.z);
        SetVirtualAxis(device, kHidUsageRz, in.rz);
        SetVirtualElement(device, kHidPageGenericDesktop, kHidUsageHatSwitch, in.hat);
        for (uint32_t b = 1; b <= 12; ++b)
            SetVirtualElement(device, kHidPageButton, b, 0);
        for (uint32_t b : in.held)
            SetVirtualElement(device, kHidPageButton, b, 1);
    }
    void Poll(const PadInput& in)
    {
        Set(in);
        player->doJoyStick();
    }

    uint32_t device = 0;
    std::unique_ptr<PadPlayer> player;
};

// ---- Device choice and readings ----

TEST_F(GamePadTest, TheFirstJoystickOrGamePadOnTheDesktopPageIsChosenOnce)
{
    VirtualDeviceLayout keyboard = StandardGamePad(0x10);
    keyboard.usage = 6;
    VirtualDeviceLayout otherPage = StandardGamePad(0x20);
    otherPage.usagePage = 12;
    VirtualDeviceLayout joystick = StandardGamePad(0x30);
    joystick.usage = kHidUsageJoystick;

    EXPECT_EQ(joystickInit(100, 0), 0) << "nothing connected";
    ConnectVirtualDevice(keyboard);
    ConnectVirtualDevice(otherPage);
    EXPECT_EQ(joystickInit(100, 0), 0) << "a keyboard and a device of another page are no game devices";
    const uint32_t chosen = ConnectVirtualDevice(joystick);
    ConnectVirtualDevice(StandardGamePad(0x40));
    EXPECT_EQ(joystickInit(100, 0), 1);
    SetVirtualAxis(chosen, kHidUsageX, 100);
    JOYSTATE state;
    getJoyState(state);
    EXPECT_EQ(state.x, 100) << "the joystick, listed before the game pad, is read";

    DisconnectVirtualDevice(chosen);
    EXPECT_EQ(joystickInit(100, 0), 1) << "the choice stands for the process";
    getJoyState(state);
    EXPECT_EQ(state.x, 0) << "an unplugged device reads as nothing";
    EXPECT_EQ(state.pov[0], -1);
    EXPECT_EQ(JoystickCallback(), -1);
}

TEST_F(GamePadTest, ElementsScaleToTheirRangesAndTheHatToHundredthsOfADegree)
{
    StartPad();
    struct Case {
        const char* name;
        int32_t raw;
        int32_t axis;
    } axes[] = {{"minimum", 0, -100}, {"maximum", 255, 100}, {"rest", 128, 0}, {"nearly full", 254, 99},
                {"nearly empty", 1, -99}};
    for (const Case& c : axes) {
        SetVirtualElement(device, kHidPageGenericDesktop, kHidUsageRz, c.raw);
        JOYSTATE state;
        getJoyState(state);
        EXPECT_EQ(state.rz, c.axis) << c.name;
    }
    const struct {
        int32_t raw, pov;
    } hats[] = {{0, -1}, {1, 0}, {2, 4500}, {3, 9000}, {5, 18000}, {8, 31500}, {9, -1}};
    for (const auto& h : hats) {
        SetVirtualElement(device, kHidPageGenericDesktop, kHidUsageHatSwitch, h.raw);
        JOYSTATE state;
        getJoyState(state);
        EXPECT_EQ(state.pov[0], h.pov) << "hat " << h.raw;
        EXPECT_EQ(state.pov[1], 0);
    }
    EXPECT_EQ(JoystickCallback(), -1);
    SetVirtualElement(device, kHidPageButton, 3, 1);
    SetVirtualElement(device, kHidPageButton, 11, 1);
    EXPECT_EQ(JoystickCallback(), 10) << "the highest-numbered button held, counted from 0";
}

TEST_F(GamePadTest, ADeviceWithMissingOrFlatElementsReadsWhatItHas)
{
    VirtualDeviceLayout spec;
    spec.elements = {{kHidPageGenericDesktop, kHidUsageY, 5, 5, 42}, {kHidPageButton, 13, 0, 1, 1},
                     {kHidPageButton, 2, 0, 300, 0x1FF}};
    ConnectVirtualDevice(spec);
    ASSERT_EQ(joystickInit(100, 1), 1);
    JOYSTATE state;
    getJoyState(state);
    EXPECT_EQ(state.y, 42) << "a flat range reads the raw value";
    EXPECT_EQ(state.x, 0) << "no X axis";
    EXPECT_EQ(state.pov[0], -1) << "no hat";
    EXPECT_EQ(state.buttons[1], 0xFF) << "the low byte of the value";
    EXPECT_EQ(state.buttons[12], 0) << "button 13 is not read";
    EXPECT_TRUE(EffectsMade().empty()) << "a device without force feedback gets no effect";
    forceFeedBack();
}

TEST_F(GamePadTest, HostileRangesScaleWithoutOverflow)
{
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    struct Case {
        const char* name;
        int32_t min, max; // the logical range of both the X axis and the hat
        int32_t raw;
        int32_t x, pov;
    } cases[] = {
        {"full 32-bit range at rest", kMin, kMax, 0, 0, 13500},
        {"full 32-bit range at its minimum", kMin, kMax, kMin, -100, 0},
        {"full 32-bit range at its maximum", kMin, kMax, kMax, 100, 31500},
        {"inverted range at its low end", 255, 0, 0, 100, 31500},
        {"inverted range at its high end", 255, 0, 255, -100, 0},
        {"inverted full 32-bit range at rest", kMax, kMin, 0, 0, 13500},
        {"inverted full 32-bit range at its maximum", kMax, kMin, kMin, 100, 31500},
        {"empty range reads the raw value", 7, 7, 7, 7, 27000},
        {"empty range at the lowest value", kMin, kMin, kMin, kMin, -1},
        // The hat takes values outside its range: scaled, this one lies far beyond any integer.
        {"value far beyond a range of one", 0, 1, kMax, 100, -1},
    };
    for (const Case& c : cases) {
        joystickShutdown();
        ResetVirtualDevices();
        VirtualDeviceLayout pad;
        pad.elements = {{kHidPageGenericDesktop, kHidUsageX, c.min, c.max, 0},
                        {kHidPageGenericDesktop, kHidUsageHatSwitch, c.min, c.max, 0}};
        const uint32_t id = ConnectVirtualDevice(pad);
        ASSERT_EQ(joystickInit(100, 0), 1) << c.name;
        SetVirtualElement(id, kHidPageGenericDesktop, kHidUsageX, c.raw);
        SetVirtualElement(id, kHidPageGenericDesktop, kHidUsageHatSwitch, c.raw);
        JOYSTATE state;
        getJoyState(state);
        EXPECT_EQ(state.x, c.x) << c.name;
        EXPECT_EQ(state.pov[0], c.pov) << c.name;
    }
}

// ---- Force feedback ----

TEST_F(GamePadTest, ForceFeedbackIsOneConstantForceEffectPlayedOncePerJolt)
{
    StartPad(true, 1);
    ASSERT_EQ(EffectsMade().size(), 1u);
    const EffectRecord& made = EffectsMade()[0];
    EXPECT_EQ(made.locationID, 0x2400u);
    EXPECT_EQ(made.effect.duration, 500000u);
    EXPECT_EQ(made.effect.gain, 10000u);
    EXPECT_EQ(made.effect.magnitude, 2048);
    EXPECT_EQ(made.effect.triggerButton, -1);
    EXPECT_EQ(made.effect.axes, (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(made.effect.direction, (std::vector<int32_t>{1, 1}));
    EXPECT_FALSE(made.effect.envelope);
    player->ForceFeedBack();
    player->ForceFeedBack();
    EXPECT_EQ(EffectsMade()[0].plays, 2u);
    joystickShutdown();
    EXPECT_TRUE(EffectsMade()[0].released);
    forceFeedBack();
    EXPECT_EQ(EffectsMade()[0].plays, 2u) << "nothing plays after shutdown";
}

TEST_F(GamePadTest, ForceFeedbackOffInThePreferencesMakesNoEffect)
{
    StartPad(true, 0);
    EXPECT_TRUE(EffectsMade().empty());
    player->ForceFeedBack();
}

// ---- The poll, built-in mode ----

TEST_F(GamePadTest, BuiltInModeTurnsSticksAndHatIntoNavigationInputs)
{
    StartPad();
    struct Case {
        const char* name;
        int32_t swap;
        PadInput in;
        int32_t strafe, crouch, turn, forward, lookX, lookY;
    } cases[] = {
        {"at rest", 0, {}, 0, 0, 0, 0, 0, 0},
        {"left stick right", 0, {100, 0, 0, 0, 0, {}}, 100, 0, 0, 0, 0, 0},
        {"left stick down", 0, {0, 100, 0, 0, 0, {}}, 0, 100, 0, 0, 0, 0},
        {"a tie goes to the height", 0, {-100, 100, 0, 0, 0, {}}, 0, 100, 0, 0, 0, 0},
        {"short of full deflection", 0, {99, 0, 0, 0, 0, {}}, 0, 0, 0, 0, 0, 0},
        {"right stick", 0, {0, 0, -100, 100, 0, {}}, 0, 0, -100, 100, 0, 0},
        {"hat up", 0, {0, 0, 0, 0, 1, {}}, 0, 0, 0, 0, -45, 0},
        {"hat right", 0, {0, 0, 0, 0, 3, {}}, 0, 0, 0, 0, 0, -45},
        {"hat down", 0, {0, 0, 0, 0, 5, {}}, 0, 0, 0, 0, 45, 0},
        {"hat left", 0, {0, 0, 0, 0, 7, {}}, 0, 0, 0, 0, 0, 45},
        {"hat diagonal", 0, {0, 0, 0, 0, 2, {}}, 0, 0, 0, 0, 0, 0},
        {"buttons 1 and 4", 0, {0, 0, 0, 0, 0, {1, 4}}, 0, 0, 100, 0, 0, 0},
        {"buttons 2 and 3", 0, {0, 0, 0, 0, 0, {2, 3}}, 0, 0, 0, 100, 0, 0},
        {"button beats stick", 0, {0, 0, 100, 100, 0, {1, 2}}, 0, 0, -100, -100, 0, 0},
        {"swapped: left stick looks", 1, {100, -100, 0, 0, 0, {}}, 0, 0, 0, 0, -45, -45},
        {"swapped: hat up raises", 1, {0, 0, 0, 0, 1, {}}, 0, -100, 0, 0, 0, 0},
        {"swapped: hat right steps", 1, {0, 0, 0, 0, 3, {}}, 100, 0, 0, 0, 0, 0},
        {"swapped: hat diagonal", 1, {0, 0, 0, 0, 4, {}}, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        player->pad.swapLStickButton = c.swap;
        Poll(c.in);
        const GamePadState& p = player->pad;
        EXPECT_EQ(p.padStrafe, c.strafe) << c.name;
        EXPECT_EQ(p.padCrouch, c.crouch) << c.name;
        EXPECT_EQ(p.padTurn, c.turn) << c.name;
        EXPECT_EQ(p.padForward, c.forward) << c.name;
        EXPECT_EQ(p.padLookX, c.lookX) << c.name;
        EXPECT_EQ(p.padLookY, c.lookY) << c.name;
    }
}

TEST_F(GamePadTest, LookingAsksForOneRefreshWhenItEnds)
{
    StartPad();
    player->pad.lastPadCrouch = 0;
    Poll({});
    EXPECT_EQ(player->pad.lastPadCrouch, 0) << "no look, nothing to refresh";
    Poll({0, 0, 0, 0, 1, {}});
    EXPECT_EQ(player->pad.lastPadCrouch, 101);
    player->pad.lastPadCrouch = 0; // the navigation step took it
    Poll({});
    EXPECT_EQ(player->pad.lastPadCrouch, 101) << "the look ended: the view is rebuilt once more";
    player->pad.lastPadCrouch = 0;
    Poll({});
    EXPECT_EQ(player->pad.lastPadCrouch, 0);
}

TEST_F(GamePadTest, CommandsFollowTheAssignmentTable)
{
    StartPad();
    player->pad.gamepadButtons[1] = 5; // forward back and forward on the same button: forward wins
    player->pad.gamepadButtons[2] = 5;
    player->pad.gamepadButtons[0] = 99; // an entry no button has is never pressed
    player->pad.gamepadButtons[3] = -1;
    Poll({0, 0, 0, 0, 0, {6, 1, 4}});
    EXPECT_EQ(player->pad.padForward, 100);
    EXPECT_EQ(player->pad.padTurn, 0);
}

TEST_F(GamePadTest, LevelButtonsStepBetweenThreeEyeLevelsOnNewPressesOnly)
{
    StartPad();
    const struct {
        std::vector<uint32_t> held;
        int32_t level, step;
    } steps[] = {{{9}, 1, 1}, {{9}, 1, 0}, {{}, 1, 0}, {{9}, 2, 1}, {{}, 2, 0}, {{9}, 2, 0},
                 {{}, 2, 0},  {{10}, 1, -1}, {{}, 1, 0}, {{10}, 0, -1}, {{}, 0, 0}, {{10}, 0, 0}};
    int n = 0;
    for (const auto& s : steps) {
        Poll({0, 0, 0, 0, 0, s.held});
        EXPECT_EQ(player->pad.padHeight, s.level) << "step " << n;
        EXPECT_EQ(player->pad.padRise, s.step) << "step " << n;
        ++n;
    }
}

TEST_F(GamePadTest, NothingHappensWithoutAPadOrInTheOverviewWalkModes)
{
    StartPad();
    for (int32_t mode : {4, 5}) {
        player->nav.walkthroughmode = mode;
        Poll({100, 0, 100, 100, 1, {9}});
        EXPECT_EQ(player->pad.padStrafe, 0) << mode;
        EXPECT_EQ(player->pad.padTurn, 0) << mode;
        EXPECT_EQ(player->pad.padHeight, 0) << mode;
    }
    player->nav.walkthroughmode = 3;
    player->pad.gamepad = 0;
    Poll({100, 0, 100, 100, 1, {9}});
    EXPECT_EQ(player->pad.padTurn, 0);
}

// ---- The poll, script-defined mode ----

TEST_F(GamePadTest, ScriptDefinedModeSendsOneHatAndOneButtonEventEachWay)
{
    StartPad();
    player->pad.gamepadmode = 1;
    const struct {
        PadInput in;
        std::vector<std::string> events;
    } steps[] = {
        {{0, 0, 0, 0, 1, {}}, {"pov 0"}},
        {{0, 0, 0, 0, 3, {}}, {}}, // straight from up to right
        {{0, 0, 0, 0, 0, {}}, {"povup 1"}},
        {{0, 0, 0, 0, 2, {}}, {}}, // a diagonal
        {{0, 0, 0, 0, 0, {}}, {}},
        {{0, 0, 0, 0, 0, {7, 3}}, {"button 2"}},
        {{0, 0, 0, 0, 0, {7, 3}}, {}},
        {{0, 0, 0, 0, 0, {}}, {"buttonup 2"}}, // the other release is not sent: one a tick
        {{0, 0, 0, 0, 0, {}}, {}},
        {{0, 0, 0, 0, 0, {12}}, {"button 11"}},
    };
    int n = 0;
    for (const auto& s : steps) {
        player->events.clear();
        Poll(s.in);
        EXPECT_EQ(player->events, s.events) << "step " << n;
        ++n;
    }
}

TEST_F(GamePadTest, ScriptDefinedModeStillSteersWithTheSticks)
{
    StartPad();
    player->pad.gamepadmode = 1;
    Poll({100, -100, 100, -100, 0, {}});
    EXPECT_EQ(player->pad.padTurn, 100);
    EXPECT_EQ(player->pad.padForward, -100);
    EXPECT_EQ(player->pad.padLookX, 45);
    EXPECT_EQ(player->pad.padLookY, -45);
    EXPECT_EQ(player->pad.lastPadCrouch, 101);
}

} // namespace
