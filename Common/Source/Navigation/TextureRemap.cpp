// Remapping a part's texture coordinates to its texture. Not yet built: the coordinates stay as they are.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::RemapObject(kubObject*, const char*)
{
    KubNotYetBuilt("CQenPlyr::RemapObject");
}
