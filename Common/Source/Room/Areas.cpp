// Floor areas and wall extents. Not yet built: no area and no extent.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include <cstdint>

void CQenPlyr::GetWallExtent(char* text)
{
    KubNotYetBuilt("CQenPlyr::GetWallExtent");
    text[0] = '\0';
}

float CQenPlyr::GetArea(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::GetArea");
    return 0.0f;
}
