// Applying a document's records to the loaded objects. Not yet built: with no reader there are no records, so
// applying one changes nothing.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::FixObject(int)
{
    KubNotYetBuilt("CQenPlyr::FixObject");
}

void CQenPlyr::FixGroup(int)
{
    KubNotYetBuilt("CQenPlyr::FixGroup");
}

void CQenPlyr::FixToWall(int)
{
    KubNotYetBuilt("CQenPlyr::FixToWall");
}

void CQenPlyr::FixAttribute(int)
{
    KubNotYetBuilt("CQenPlyr::FixAttribute");
}
