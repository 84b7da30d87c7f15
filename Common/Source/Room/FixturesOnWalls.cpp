// Fixtures on walls: windows, doors and the like hang on the room wall they stand in. Not yet built:
// SearchAndAttachToWall leaves every object where it stands.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SearchAndAttachToWall(kubObject*)
{
    KubNotYetBuilt("CQenPlyr::SearchAndAttachToWall");
}
