// The dialogs. Not yet built: no window opens; alerts answer OK and confirmations Cancel, so nothing the page did
// not confirm goes ahead.
#include "PlyrCtrl.h"
#include "NotYetBuilt.h"

void CPlyrCtrl::Configure()
{
    KubNotYetBuilt("CPlyrCtrl::Configure");
}

int CPlyrCtrl::Alert(int)
{
    KubNotYetBuilt("CPlyrCtrl::Alert(int)");
    return 1;
}

int CPlyrCtrl::Alert(const char*, const char*)
{
    KubNotYetBuilt("CPlyrCtrl::Alert(title, text)");
    return 1;
}

int CPlyrCtrl::Confirm(int)
{
    KubNotYetBuilt("CPlyrCtrl::Confirm(int)");
    return 0;
}

int CPlyrCtrl::Confirm(const char*, const char*)
{
    KubNotYetBuilt("CPlyrCtrl::Confirm(title, text)");
    return 0;
}

void RemoveConfigWindow(void*)
{
    KubNotYetBuilt("RemoveConfigWindow");
}
