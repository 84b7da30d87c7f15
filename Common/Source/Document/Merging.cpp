// Merging furniture documents into a room. Not yet built: no document is merged, so there is nothing to count or
// to remove.

#include "QenPlyr.h"

void CQenPlyr::CountMergedOrv() {}

void CQenPlyr::RemoveRoomAndFixtures(int) {}
