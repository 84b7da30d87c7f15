// Deleting and copying objects, and the page's moves, positions, scales and sizes. Not yet built: nothing changes.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include <cstdint>

void CQenPlyr::DeleteObject()
{
    KubNotYetBuilt("CQenPlyr::DeleteObject");
}

void CQenPlyr::SetObjectScale(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectScale");
}

void CQenPlyr::SetObjectSize(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectSize");
}

void CQenPlyr::SetObjectPosition(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::SetObjectPosition");
}

void CQenPlyr::DeleteObjectByName(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByName");
}

void CQenPlyr::CopySelectedObject(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::CopySelectedObject");
}

void CQenPlyr::DeleteObjectByNo(int32_t)
{
    KubNotYetBuilt("CQenPlyr::DeleteObjectByNo");
}

void CQenPlyr::MoveObject(float, float, float)
{
    KubNotYetBuilt("CQenPlyr::MoveObject");
}
