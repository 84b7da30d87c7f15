// The JSON scene description reader. Not yet built: no description can be read, so every text is refused.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

int32_t CQenPlyr::UnmapJSON(const char*)
{
    KubNotYetBuilt("CQenPlyr::UnmapJSON");
    return static_cast<int32_t>(0x80000008u);
}
