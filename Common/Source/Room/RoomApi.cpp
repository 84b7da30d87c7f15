// The room builder's operations that the page's scripting methods reach. Not yet built: rooms, wall parameters and
// areas come with the room builder; until then nothing is built and the getters answer that no wall is selected.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::ScriptCreateMadori(const char*, const char*, const char*, const char*, float, float*, float, const char*)
{
    KubNotYetBuilt("CQenPlyr::ScriptCreateMadori");
}

void CQenPlyr::GetWallExtent(char* text)
{
    KubNotYetBuilt("CQenPlyr::GetWallExtent");
    text[0] = '\0';
}

float CQenPlyr::GetArea(const char*, int32_t)
{
    KubNotYetBuilt("CQenPlyr::GetArea");
    return 0.0f;
}

void CQenPlyr::ScriptSetWallParameter(const char*)
{
    KubNotYetBuilt("CQenPlyr::ScriptSetWallParameter");
}

void CQenPlyr::GetWallParameter(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetWallParameter");
    *out = nullptr;
}
