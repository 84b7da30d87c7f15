// Measuring in the plan view and grouping by a dragged rectangle. Not yet built: no segment is measured, an end
// point snaps to no box edge and the rectangle selects nothing.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::MeasureStart(int, int)
{
    KubNotYetBuilt("CQenPlyr::MeasureStart");
}

void CQenPlyr::MeasureEnd(int, int)
{
    KubNotYetBuilt("CQenPlyr::MeasureEnd");
}

void CQenPlyr::RubberBandSelect()
{
    KubNotYetBuilt("CQenPlyr::RubberBandSelect");
}

void CQenPlyr::SnapToBB(_D3DVECTOR&)
{
    KubNotYetBuilt("CQenPlyr::SnapToBB");
}
