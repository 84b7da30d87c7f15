// The frame and its redraw entry. Not yet built: nothing is drawn until the frame arrives; the redraw entry only
// takes the redraw request, so that a request is answered once, as the frame will, and no mini-map is made.

#include "QenPlyr.h"

void CQenPlyr::DrawHwnd(unsigned long, int, int)
{
    if (batchUpdate) return;
    redrawRequest = 0;
}

void CQenPlyr::MakeLayout() {}
