// Merging furniture documents into a room. Not yet built: no document is merged, so there is nothing to remove.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::RemoveRoomAndFixtures(int)
{
    KubNotYetBuilt("CQenPlyr::RemoveRoomAndFixtures");
}
