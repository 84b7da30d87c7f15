// Writing the scene as an Orv document. Not yet built: the document is empty.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::GetSceneInfo(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetSceneInfo");
    *out = NewTextCopy("");
}
