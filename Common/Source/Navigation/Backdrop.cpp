// The backdrop image. Not yet built: the backdrop reference is kept but not shown.

#include "QenPlyr.h"

void CQenPlyr::SetBackDrop() {}
