// The texture rectangle of a background image shown one image pixel per screen pixel, and the backdrop, grid and
// guide image the frame draws. Not yet built: they come with the backdrop drawing; until then such an image shows
// whole, stretched over the view, and the frame draws no backdrop, grid or guide image.

#include "QenPlyr.h"

void CQenPlyr::CalcBgUV(const Texture*, float& uLow, float& vLow, float& uHigh, float& vHigh)
{
    uLow = vLow = 0.0f;
    uHigh = vHigh = 1.0f;
}

void CQenPlyr::DrawBackDrop() {}

void CQenPlyr::DrawGrid() {}

void CQenPlyr::DrawGuides() {}
