// Selecting objects for the page. Not yet built: the selection is left as it is.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SelectFirstParent()
{
    KubNotYetBuilt("CQenPlyr::SelectFirstParent");
}
