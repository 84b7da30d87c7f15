// What the overlays drawn over the view share: the pixel projection (x right, y down from the viewport's top-left
// corner) and the window position of a world point.
#pragma once

#include "MathTypes.h"

class CQenPlyr;

namespace overlay
{

// For its lifetime: both matrices pushed, the projection an orthographic box over the viewport's pixels (its z
// scale negated when flipDepth is set), the modelview the identity, lighting and depth testing off. The destructor
// pops both matrices and turns lighting and depth testing on again. Needs the player's renderer.
class PixelProjection
{
public:
    explicit PixelProjection(CQenPlyr& player, bool flipDepth = false);
    ~PixelProjection();
    PixelProjection(const PixelProjection&) = delete;
    PixelProjection& operator=(const PixelProjection&) = delete;

private:
    CQenPlyr& player;
};

// Where a point in the space of world lands: (pixel x, pixel y from the top, depth 0..1), through the player's
// view matrix and the current OpenGL projection and viewport.
_D3DVECTOR WindowPoint(const CQenPlyr& player, const _D3DMATRIX& world, const _D3DVECTOR& point);

} // namespace overlay
