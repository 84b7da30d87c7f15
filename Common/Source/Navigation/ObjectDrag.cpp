// Dragging and turning the selection with the mouse. Not yet built: a drag moves nothing.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::TransStart(int, int)
{
    KubNotYetBuilt("CQenPlyr::TransStart");
}

void CQenPlyr::TransMove(int, int)
{
    KubNotYetBuilt("CQenPlyr::TransMove");
}

void CQenPlyr::TransEnd(int, int)
{
    KubNotYetBuilt("CQenPlyr::TransEnd");
}

void CQenPlyr::PickStart(int, int)
{
    KubNotYetBuilt("CQenPlyr::PickStart");
}

void CQenPlyr::PickMove(int, int)
{
    KubNotYetBuilt("CQenPlyr::PickMove");
}

void CQenPlyr::PickEnd(int, int)
{
    KubNotYetBuilt("CQenPlyr::PickEnd");
}
