// Rebuilding every wall that holds an attached object. Not yet built: walls keep the meshes they have.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::RebuildWalls()
{
    KubNotYetBuilt("CQenPlyr::RebuildWalls");
}
