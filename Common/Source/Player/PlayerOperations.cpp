// The player's small operations that read or set single fields, and the thin calls through to the platform.

#include "QenPlyr.h"

#include <cstdio>

#include "NetscapeHelperObject.h"
#include "PlayerClock.h"
#include "ThreeDLib.h"

void CQenPlyr::SetAntiAliasing(int value)
{
    int passes = value < 5 ? value : 8;
    if (passes <= 1) passes = 0;
    display.antiAliasing = passes;
    if (renderer) renderer->enableAntialias(display.antiAliasing);
}

int CQenPlyr::SetOptimize(int value)
{
    display.optimize = value;
    objects.optimize = static_cast<uint32_t>(value & 1);
    return value & 1;
}

void CQenPlyr::GetVersion(char* buffer) const
{
    if (!buffer) return;
    // Four 32-bit numbers and three dots always fit in 48 bytes.
    std::snprintf(buffer, 48, "%d.%d.%d.%d", host.versionMajor, host.versionMinor, host.versionRelease,
                  host.versionBuild);
}

void CQenPlyr::ScriptConfigure()
{
    if (!host.configWindow) Configure();
}

uint32_t CQenPlyr::GetTicks() const
{
    // Milliseconds of a 64-bit clock; only the handed-out value wraps (every 49.7 days).
    return static_cast<uint32_t>(clock->Microseconds() / 1000u);
}

void CQenPlyr::SetClock(IClock* source)
{
    clock = source ? source : &SystemClock();
}

void CQenPlyr::StopSound()
{
    if (sound) sound->Stop();
}

void CQenPlyr::ShowBusyMsg()
{
    if (!load.hidebusymsg) Alert(128);
}

void CQenPlyr::ScriptFullScreenMode(int on, int width, int height)
{
    if (host.fullScreen == on) return;
    if (overlay.extraui & 4) {
        controlPanel.SetMode(on + 1);
        controlPanel.SetState(4, on);
    }
    FullScreenMode(on, width, height);
}

void CQenPlyr::HTML5Test(const char* text)
{
    uint8_t* bytes = nullptr;
    int32_t length = 0;
    TextureManager::GetRawBitsFromBase64(text, &bytes, &length);
    delete[] bytes;
}

void CQenPlyr::MessageBox(const char* title, const char* text, int type, int* result)
{
    int answer;
    if (type == 0)
        answer = Alert(title, text);
    else if (type == 4)
        answer = Confirm(title, text);
    else
        return;
    if (result) *result = answer;
}

bool CQenPlyr::IsBusy() const
{
    const bool remoteDownload = !load.localLoad && downloader && downloader->IsBusy();
    return remoteDownload || load.reloadPending || editing.copying;
}
