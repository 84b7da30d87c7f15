// Adding furniture ahead of the camera, at a point, on a wall or with placement parameters. Not yet built: nothing is
// added.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::AddObject(const char*)
{
    KubNotYetBuilt("CQenPlyr::AddObject");
}

void CQenPlyr::AddObjectAt(const char*, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AddObjectAt");
}

void CQenPlyr::AddObjectAhead(const char*, float)
{
    KubNotYetBuilt("CQenPlyr::AddObjectAhead");
}

void CQenPlyr::AddKUBAt(const char*, const char*, float, float, float, float, float, float, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AddKUBAt");
}

void CQenPlyr::AttachKUBToWall(const char*, const char*, float, float, float)
{
    KubNotYetBuilt("CQenPlyr::AttachKUBToWall");
}

void CQenPlyr::AddObjectWithParameter(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::AddObjectWithParameter");
}
