// The game pad's share of a tick, and what an open dialog costs the machine.
//   GamePadStep: one poll with a pad connected and held at full deflection with a button down (target under 20 us).
//   DialogLoop: a settings dialog kept up for 30 modal turns on the system clock (about one second); the ratio of
//   its CPU time to its real time is the share of a core the open dialog takes (target under 5 %).
#include <benchmark/benchmark.h>

#include <memory>

#include "Clock.h"
#include "Dialogs.h"
#include "DialogWindows.h"
#include "GamePad.h"
#include "PlyrCtrl.h"

namespace
{

void GamePadStep(benchmark::State& state)
{
    ResetVirtualDevices();
    const uint32_t pad = ConnectVirtualDevice(StandardGamePad(0x1000, true));
    if (joystickInit(100, 1) != 1) state.SkipWithError("no game pad chosen");
    auto player = std::make_unique<CPlyrCtrl>(0, 0);
    player->pad.gamepad = 1;
    SetVirtualAxis(pad, kHidUsageRz, -100);
    SetVirtualAxis(pad, kHidUsageZ, 100);
    SetVirtualElement(pad, kHidPageGenericDesktop, kHidUsageHatSwitch, 3);
    SetVirtualElement(pad, kHidPageButton, 9, 1);
    for (auto _ : state) {
        player->doJoyStick();
        benchmark::DoNotOptimize(player->pad.padForward);
    }
    player.reset();
    joystickShutdown();
    ResetVirtualDevices();
}
BENCHMARK(GamePadStep);

void DialogLoop(benchmark::State& state)
{
    SetCurrentRunLoopClock(nullptr); // the system clock: each turn really waits
    for (auto _ : state) {
        DialogAnswer answer;
        answer.press = "btnOK";
        answer.turns = 30;
        QueueDialogAnswer(answer);
        void* window = CreateConfigWindow(kConfigGamePad);
        benchmark::DoNotOptimize(ShowConfigWindow(window, JoystickCallback));
        RemoveConfigWindow(window);
    }
    ResetDialogs();
}
BENCHMARK(DialogLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
