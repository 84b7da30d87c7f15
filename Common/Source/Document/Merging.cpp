// Merging furniture documents into a room. Not yet built: no document is merged, so there is nothing to remove, and
// the page's merge and furniture texts are not kept.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::RemoveRoomAndFixtures(int)
{
    KubNotYetBuilt("CQenPlyr::RemoveRoomAndFixtures");
}

void CQenPlyr::MergeToRoom(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::MergeToRoom");
}

void CQenPlyr::SetFurnInfo(const char*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetFurnInfo");
}
