// Floor and ceiling heights under a point. Not yet built: they come with the room's horizontal faces; until then
// the heights last stored stay as they are.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::GetFloorCeiling(const _D3DVECTOR&)
{
    KubNotYetBuilt("CQenPlyr::GetFloorCeiling");
}
