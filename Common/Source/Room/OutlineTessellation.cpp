// Floor and ceiling outlines into triangles. Not yet built: no outline can be triangulated.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

bool CQenPlyr::TesselateLoop(kubModel*, kubAttribute*, int, const kubPoint*, int, kubSegment*, int)
{
    KubNotYetBuilt("CQenPlyr::TesselateLoop");
    return false;
}
