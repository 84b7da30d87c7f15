// Picking and hit tests. Not yet built: nothing is ever hit, and the pick record says so.

#include "QenPlyr.h"

bool CQenPlyr::PickAttribute(int, int)
{
    edit.pick.Init();
    return false;
}

kubObject* CQenPlyr::GetPickableObject()
{
    return nullptr;
}

int CQenPlyr::CameraHitTest(int, int)
{
    return 0;
}

int CQenPlyr::ControllerHitTest(int, int)
{
    return 0;
}
