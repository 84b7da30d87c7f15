// The status, frame-rate and event banners. Not yet built: no banner is drawn.

#include "QenPlyr.h"

void CQenPlyr::ShowStatus(int) {}

void CQenPlyr::ShowFPS(int) {}

void CQenPlyr::ShowEvent(int) {}
