// The window rectangle a box of model space covers on screen: what the shadow and mirror passes limit their
// read-backs, blurs and redraws to.
#pragma once

#include "MathTypes.h"

#include <cstdint>

// A rectangle of window pixels: x, y of its lower-left pixel, width and height; empty when either is 0.
struct ScreenRect {
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both (an empty one adds nothing).
    void Unite(const ScreenRect& other);
    // Grown by margin pixels on every side, then cut to within.
    ScreenRect Grown(int32_t margin, const ScreenRect& within) const;
};

// The pixels the box from low to high covers when its points go through toClip (model to clip space, row vectors),
// with one pixel to spare on every side, cut to the viewport. The part of the box behind the eye is cut away
// first, so a box reaching past the camera still gives the rectangle of what can be seen of it; empty when
// nothing of it lies in front of the eye.
ScreenRect ProjectedRect(const _D3DVECTOR& low, const _D3DVECTOR& high, const _D3DMATRIX& toClip,
                         const ScreenRect& viewport);

// The GL viewport, and the model-to-clip matrix in force now (modelview times projection).
ScreenRect ViewportRect();
void CurrentClipMatrix(_D3DMATRIX& out);
