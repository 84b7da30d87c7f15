// Swapping furniture. Not yet built: newly loaded furniture is added beside the selection, which stays.

#include "QenPlyr.h"

void CQenPlyr::SwapObject() {}
