// Views shared by the overlay tests: parallel rays at one world unit to the pixel, looking straight down, and a
// model out of sight so that the frame has a scene to draw.
#pragma once

#include "FrameScene.h"

// Parallel rays over a renderer of viewHeight pixels: one world unit to the pixel, the view's centre at its middle.
inline void OnePixelPerUnit(FrameRig& rig, int32_t viewHeight)
{
    rig.gl->setReference(float(viewHeight) / 2.0f);
    rig.gl->setPrjMode(1);
    rig.gl->setViewAngle(90);
}

// Looking straight down from 1000 units: world x to the right, world z up the screen.
inline _D3DMATRIX ViewFromAbove()
{
    _D3DMATRIX view = IDENTITYMATRIX;
    view._22 = 0, view._23 = -1, view._32 = 1, view._33 = 0, view._43 = 1000;
    return view;
}

// A model far outside any view of the tests: the frame draws the scene only when it has a model.
inline void AddModelOutOfSight(FrameRig& rig)
{
    rig.AddModel({{900, 900, 901, 901, 10, 1, 1, 1, 1}});
}
