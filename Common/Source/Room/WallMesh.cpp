// Wall meshes. Not yet built: a wall keeps the mesh it has.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::BuildWall(kubModel*, int, int, kubSegment*, int, kubPoint*)
{
    KubNotYetBuilt("CQenPlyr::BuildWall");
}
