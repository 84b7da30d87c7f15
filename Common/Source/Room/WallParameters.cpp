// Wall parameters. Not yet built: the wall keeps its parameters and no event is sent.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::SetWallParameter(kubModel*, const char*)
{
    KubNotYetBuilt("CQenPlyr::SetWallParameter");
}
