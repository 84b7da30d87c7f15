// Building a generated room from its description. Not yet built: no room is built from the room texts, so the
// scene stays as it is and no room event is sent.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::CreateMadori()
{
    KubNotYetBuilt("CQenPlyr::CreateMadori");
}

void CQenPlyr::CreateMadori2()
{
    KubNotYetBuilt("CQenPlyr::CreateMadori2");
}
