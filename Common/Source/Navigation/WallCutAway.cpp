// The overview wall cut-away. Not yet built: until it arrives no room wall is cut away, as with a camera that
// sees every wall.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::CheckSegmentVisibility()
{
    KubNotYetBuilt("CQenPlyr::CheckSegmentVisibility");
}
