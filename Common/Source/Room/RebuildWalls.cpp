// Rebuilding every wall that holds an attached object. Not yet built: walls keep the meshes they have.

#include "QenPlyr.h"

void CQenPlyr::RebuildWalls() {}
