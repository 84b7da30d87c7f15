// Rewriting a string-form room in the JSON form. Not yet built: the room texts stay as they are, so a document read
// under a newer orvversion builds its string-form room as a JSON-form room with no walls.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

void CQenPlyr::ConvertToMadori2()
{
    KubNotYetBuilt("CQenPlyr::ConvertToMadori2");
}
