// A stand-in for the plug-in module that the peer module binds: a handful of exported scripting functions with
// values a test can recognise, the browser's allocator (counting its blocks), and nothing else, so every other
// function stays unbound. Like the real ones, the functions do nothing with a null player handle.
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The peer calls the functions through pointers of the real ones' types: the same types here, so the call is sound.
class CPlyrCtrl;

namespace
{
int blocks = 0;
unsigned lastFlag = 0x1234;
} // namespace

extern "C" {

__attribute__((visibility("default"))) void* KubBrowserMemAlloc(uint32_t size)
{
    ++blocks;
    return std::malloc(size);
}

__attribute__((visibility("default"))) void sfGetVersion(CPlyrCtrl* player, char* text)
{
    if (player) std::strcpy(text, "stand-in 1.0");
}

__attribute__((visibility("default"))) void sfGetCameraPosition(CPlyrCtrl* player, float* x, float* y, float* z)
{
    if (!player) return;
    *x = 1.0f;
    *y = 2.0f;
    *z = 3.0f;
}

__attribute__((visibility("default"))) void sfGetObjectLock(CPlyrCtrl* player, unsigned char* value)
{
    if (player) *value = 1;
}

__attribute__((visibility("default"))) void sfSetObjectVisibility(CPlyrCtrl* player, const char*, unsigned char visible)
{
    if (player) lastFlag = visible;
}

// The empty scene's box: the widest floats, more than 256 characters in "%.3f".
__attribute__((visibility("default"))) void sfGetSceneBox(CPlyrCtrl* player, float* x0, float* y0, float* z0, float* x1,
                                                          float* y1, float* z1)
{
    if (!player) return;
    *x0 = *y0 = *z0 = FLT_MAX;
    *x1 = *y1 = *z1 = -FLT_MAX;
}

__attribute__((visibility("default"))) void sfGetSceneInfo(CPlyrCtrl* player, char** out)
{
    if (!player) return;
    *out = new char[6];
    std::strcpy(*out, "scene");
}

__attribute__((visibility("default"))) int StandInBlocks()
{
    return blocks;
}

__attribute__((visibility("default"))) unsigned StandInLastFlag()
{
    return lastFlag;
}

} // extern "C"
