// Wall ends meeting at plan points. Not yet built: the points keep no lists.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SetConnection()
{
    KubNotYetBuilt("CQenPlyr::SetConnection");
}

void CQenPlyr::DeleteConnection()
{
    KubNotYetBuilt("CQenPlyr::DeleteConnection");
}
