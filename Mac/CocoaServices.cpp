// The rest of the Cocoa services: inverting, process and system facts, printing, file panels and the clipboard.
// Not yet built: nothing is inverted, printed or copied, panels answer as cancelled, and the system facts are
// those of an unknown system.

#include "CocoaBridge.h"

void CocInvertRect(float, float, float, float) {}

void CocInitialize(void** pool)
{
    if (pool) *pool = nullptr;
}

void CocTerminate(void*) {}

void CocGetSystemVersion(int32_t* major, int32_t* minor, int32_t* third)
{
    if (major) *major = 0;
    if (minor) *minor = 0;
    if (third) *third = 0;
}

int32_t CocCheckProcessName(const char*)
{
    return 0;
}

int32_t CocCheckIsJapanese()
{
    return 0;
}

void CocGetScreenResolution(float* horizontal, float* vertical)
{
    if (horizontal) *horizontal = 72.0f;
    if (vertical) *vertical = 72.0f;
}

void CocGetImageablePageBounds(float* x, float* y, float* width, float* height)
{
    if (x) *x = 0.0f;
    if (y) *y = 0.0f;
    if (width) *width = 0.0f;
    if (height) *height = 0.0f;
}

bool CocPrintImage(void*, float, float, float, float)
{
    return false;
}

void CocSaveFileDialog(char*, const char*) {}

void CocOpenFileDialog(char*, const char*) {}

bool CocPutClipboardData(const char*, const uint8_t*, size_t)
{
    return false;
}
