// The camera's collision while it moves. Not yet built: it comes with the navigation step; until then a move is
// never held back, as with collision switched off.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

bool CQenPlyr::CheckCollision(const _D3DVECTOR&, _D3DVECTOR&)
{
    KubNotYetBuilt("CQenPlyr::CheckCollision");
    return false;
}
