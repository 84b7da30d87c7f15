// Rebuilding a wall around the objects attached to it. Not yet built: wall meshes come with the room builder;
// until then a wall keeps the mesh it has.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::RebuildWall(kubObject*)
{
    KubNotYetBuilt("CQenPlyr::RebuildWall");
}
