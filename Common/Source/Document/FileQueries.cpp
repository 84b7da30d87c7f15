// The page's questions about the loaded files. Not yet built: every answer is empty.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::GetKubNames(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetKubNames");
    *out = NewTextCopy("");
}

void CQenPlyr::GetOrvInfo(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetOrvInfo");
    *out = NewTextCopy("");
}

void CQenPlyr::GetOrvInfo2(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetOrvInfo2");
    *out = NewTextCopy("");
}
