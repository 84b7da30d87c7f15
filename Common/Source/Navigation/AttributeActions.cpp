// The actions of a clicked material part. Not yet built: a part's link, sound and animation do not run yet.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::FireAttribute(kubAttribute*, uint16_t)
{
    KubNotYetBuilt("CQenPlyr::FireAttribute");
}
