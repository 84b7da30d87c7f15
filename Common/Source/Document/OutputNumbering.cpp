// Dense numbers of groups and sequences for the texts the player writes. Not yet built: no sequence gets a number,
// so no text carries one.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

int32_t CQenPlyr::GetUndeletedSequence(int32_t) const
{
    KubNotYetBuilt("CQenPlyr::GetUndeletedSequence");
    return -1;
}
