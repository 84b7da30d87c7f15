// Writing the scene as a JSON scene description. Not yet built: no text.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::MapJSON(char** out)
{
    KubNotYetBuilt("CQenPlyr::MapJSON");
    *out = nullptr;
}
