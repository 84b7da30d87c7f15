// Mouse input helpers. Not yet built: without the platform's mouse the position is the last one the player was
// given, and the double-click time is the system's default of 30 ticks of 1/60 s.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::GetMouseCoords(int& x, int& y)
{
    KubNotYetBuilt("CQenPlyr::GetMouseCoords");
    x = input.lastX;
    y = input.lastY;
}

int CQenPlyr::GetDblClickInterval() const
{
    KubNotYetBuilt("CQenPlyr::GetDblClickInterval");
    return 30 * 1000 / 60;
}
