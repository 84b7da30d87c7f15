// Size labels of the plan view. Not yet built: the label image comes with the plan view's dimension lines; until
// then there is no label to prepare, and nothing draws one.
#include "QenPlyr.h"

void CQenPlyr::PrepareImposeSize() {}
