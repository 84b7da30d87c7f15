// The backdrop image. Not yet built: the backdrop reference is kept but not shown.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SetBackDrop()
{
    KubNotYetBuilt("CQenPlyr::SetBackDrop");
}
