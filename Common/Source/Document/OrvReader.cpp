// The Orv room-layout document reader. Not yet built: no document can be read, so every text and file is
// refused and the records stay as they are.

#include "QenPlyr.h"

int32_t CQenPlyr::ParseSceneInfo(char*)
{
    return static_cast<int32_t>(0x80000008u);
}

int32_t CQenPlyr::LoadOrv(const char*)
{
    return static_cast<int32_t>(0x80000008u);
}
