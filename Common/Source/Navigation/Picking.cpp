// Picking and hit tests. Not yet built: nothing is ever hit, and the pick record says so.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

bool CQenPlyr::PickAttribute(int, int)
{
    KubNotYetBuilt("CQenPlyr::PickAttribute");
    edit.pick.Init();
    return false;
}

kubObject* CQenPlyr::GetPickableObject()
{
    KubNotYetBuilt("CQenPlyr::GetPickableObject");
    return nullptr;
}

int CQenPlyr::ControllerHitTest(int, int)
{
    KubNotYetBuilt("CQenPlyr::ControllerHitTest");
    return 0;
}
