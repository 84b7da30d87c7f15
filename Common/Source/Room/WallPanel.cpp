// Free-standing wall panels. Not yet built: until then a file named for a wall panel adds nothing to the scene.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::ExchangeToWallObject()
{
    KubNotYetBuilt("CQenPlyr::ExchangeToWallObject");
}
