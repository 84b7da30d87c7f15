// The Orv room-layout document reader. Not yet built: no document can be read, so every text and file is
// refused and the records stay as they are.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

int32_t CQenPlyr::ParseSceneInfo(char*)
{
    KubNotYetBuilt("CQenPlyr::ParseSceneInfo");
    return static_cast<int32_t>(0x80000008u);
}

int32_t CQenPlyr::LoadOrv(const char*)
{
    KubNotYetBuilt("CQenPlyr::LoadOrv");
    return static_cast<int32_t>(0x80000008u);
}
