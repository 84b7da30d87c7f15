// The texture rectangle of a background image shown one image pixel per screen pixel, the backdrop, grid and guide
// image the frame draws, and their setters. Not yet built: they come with the backdrop drawing; until then such an
// image shows whole, stretched over the view, the frame draws no backdrop, grid or guide image, and only the guide
// mode is kept.

#include "QenPlyr.h"

void CQenPlyr::CalcBgUV(const Texture*, float& uLow, float& vLow, float& uHigh, float& vHigh)
{
    uLow = vLow = 0.0f;
    uHigh = vHigh = 1.0f;
}

void CQenPlyr::DrawBackDrop() {}

void CQenPlyr::DrawGrid() {}

void CQenPlyr::DrawGuides() {}

void CQenPlyr::SetGuideMode(int32_t mode)
{
    guidemode = mode;
}

void CQenPlyr::GuideImage(const char*) {}

void CQenPlyr::SetGridProperty(float, float, int32_t) {}

void CQenPlyr::SetGridGeometry(float, float, float, float, float) {}

void CQenPlyr::ShowGrid(unsigned char) {}
