// The page's JSON queries about objects, attributes, groups and sequences. Not yet built: no text.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include <cstdint>

void CQenPlyr::GetObjectParameter(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetObjectParameter");
    *out = nullptr;
}

void CQenPlyr::GetAttributeList(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetAttributeList");
    *out = nullptr;
}

void CQenPlyr::GetGroupList(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetGroupList");
    *out = nullptr;
}

void CQenPlyr::GetGrpData(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetGrpData");
    *out = nullptr;
}

void CQenPlyr::GetSequence(int32_t, const char*, char** out)
{
    KubNotYetBuilt("CQenPlyr::GetSequence");
    *out = nullptr;
}
