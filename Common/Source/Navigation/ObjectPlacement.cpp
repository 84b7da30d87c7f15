// Placing the objects of a file just appended. Not yet built: the pending placement (in front of the camera, at a
// given place, on a wall, swapped for the selection) comes with editing; until then a file's objects stay where
// the file put them.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::MoveToCamera()
{
    KubNotYetBuilt("CQenPlyr::MoveToCamera");
}
