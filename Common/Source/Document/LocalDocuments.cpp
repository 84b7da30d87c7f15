// Opening and saving local documents. Not yet built: no dialog is shown, as when the user cancels it.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::LoadOrvLocalProc(char* result)
{
    KubNotYetBuilt("CQenPlyr::LoadOrvLocalProc");
    if (result) result[0] = '\0';
}

void CQenPlyr::SaveOrvLocalProc(char* result)
{
    KubNotYetBuilt("CQenPlyr::SaveOrvLocalProc");
    if (result) result[0] = '\0';
}
