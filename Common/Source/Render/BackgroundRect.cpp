// The texture rectangle of a background image shown one image pixel per screen pixel. Not yet built: it comes
// with the backdrop drawing; until then such an image shows whole, stretched over the view.

#include "QenPlyr.h"

void CQenPlyr::CalcBgUV(const Texture*, float& uLow, float& vLow, float& uHigh, float& vHigh)
{
    uLow = vLow = 0.0f;
    uHigh = vHigh = 1.0f;
}
