// Writing the parts of a generated room as JSON. Not yet built: no text.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::GetWallParameter(char** out)
{
    KubNotYetBuilt("CQenPlyr::GetWallParameter");
    *out = nullptr;
}
