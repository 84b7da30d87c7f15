// Bitmaps and text drawing of the Cocoa bridge. Not yet built: no bitmap is made, so callers keep their pixels as
// they filled them (the renderer's configuration hint stays transparent).
#include "CocoaBridge.h"

void* CocCreateBitmapWithBitmapDataPlanes(uint8_t**, int32_t, int32_t)
{
    return nullptr;
}

void CocBeginDrawToBitmap(void*) {}

void CocEndDrawToBitmap() {}

void CocDrawText(float, float, float, float, const char*, float, float, float, float, float, uint8_t, uint8_t, uint8_t,
                 uint8_t)
{
}
