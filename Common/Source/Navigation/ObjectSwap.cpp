// Swapping furniture. Not yet built: newly loaded furniture is added beside the selection, which stays.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SwapObject()
{
    KubNotYetBuilt("CQenPlyr::SwapObject");
}
