// Size labels and dimension lines of the plan view. Not yet built: the label image comes with the plan view's
// dimension lines; until then there is no label to prepare, and the frame draws no wall lengths, fixture positions
// or measures.
#include "QenPlyr.h"

void CQenPlyr::PrepareImposeSize() {}

void CQenPlyr::DrawWallLength() {}

void CQenPlyr::DrawFixturePos() {}

void CQenPlyr::DrawMeasure() {}
