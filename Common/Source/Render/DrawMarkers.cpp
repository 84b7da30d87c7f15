// Markers, selection boxes, object handles and the control panel over the view. Not yet built: the frame calls
// them in their places, and nothing is drawn until they arrive.
#include "QenPlyr.h"

void CQenPlyr::DrawBoundingBox(kubObject*) {}

void CQenPlyr::DrawController() {}

void CQenPlyr::DrawCamIcon() {}

void CQenPlyr::DrawSelection() {}

void CQenPlyr::ShowCross() {}

void CQenPlyr::DrawClickedPos() {}

void CQenPlyr::DrawOverviewAxis() {}

void CQenPlyr::DrawControlPanel() {}

void CQenPlyr::ShowOverviewAxis(int32_t) {}
