// The dialogs. Not yet built: no window opens; alerts answer OK and confirmations Cancel, so nothing the page did
// not confirm goes ahead.
#include "PlyrCtrl.h"

void CPlyrCtrl::Configure() {}

int CPlyrCtrl::Alert(int)
{
    return 1;
}

int CPlyrCtrl::Alert(const char*, const char*)
{
    return 1;
}

int CPlyrCtrl::Confirm(int)
{
    return 0;
}

int CPlyrCtrl::Confirm(const char*, const char*)
{
    return 0;
}

void RemoveConfigWindow(void*) {}
