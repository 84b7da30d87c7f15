// Merging furniture documents into a room. Not yet built: no document is merged, so there is nothing to count or
// to remove.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::CountMergedOrv()
{
    KubNotYetBuilt("CQenPlyr::CountMergedOrv");
}

void CQenPlyr::RemoveRoomAndFixtures(int)
{
    KubNotYetBuilt("CQenPlyr::RemoveRoomAndFixtures");
}
