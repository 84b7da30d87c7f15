// Grouping furniture by clicks. Not yet built: a click in grouping mode adds nothing to a group.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::ProcessGrouping()
{
    KubNotYetBuilt("CQenPlyr::ProcessGrouping");
}
