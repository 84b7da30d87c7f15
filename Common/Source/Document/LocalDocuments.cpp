// Opening and saving local documents. Not yet built: no dialog is shown, as when the user cancels it.

#include "QenPlyr.h"

void CQenPlyr::LoadOrvLocalProc(char* result)
{
    if (result) result[0] = '\0';
}

void CQenPlyr::SaveOrvLocalProc(char* result)
{
    if (result) result[0] = '\0';
}
