// Applying a document's records to the loaded objects. Not yet built: with no reader there are no records, so
// applying one changes nothing.

#include "QenPlyr.h"

void CQenPlyr::FixObject(int) {}

void CQenPlyr::FixGroup(int) {}

void CQenPlyr::FixToWall(int) {}

void CQenPlyr::FixAttribute(int) {}
