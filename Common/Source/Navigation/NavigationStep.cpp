// The per-frame navigation step. Not yet built: keys, game pad, gravity and easing do not move the camera yet.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

int CQenPlyr::CheckSpeed()
{
    KubNotYetBuilt("CQenPlyr::CheckSpeed");
    return 0;
}
