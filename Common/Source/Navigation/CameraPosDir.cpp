// The camera's place and heading read from a camera matrix, for the guides and the plan view's camera icon.

#include "QenPlyr.h"

#include "CameraSteps.h"

void CQenPlyr::GetCameraPosDir(const _D3DMATRIX& matrix, _D3DVECTOR& position, _D3DVECTOR& direction)
{
    position = camera_steps::Row(matrix, 3);
    // Looking straight up or down there is no heading: the direction stays zero.
    direction = {matrix._31, 0.0f, matrix._33};
    VectorNormalize(direction);
}

// The plan view's camera icon as drawn last: the direction handle (2) wins over the icon (1) where they overlap.
int CQenPlyr::CameraHitTest(int x, int y)
{
    const int32_t* icon = overlay.camIconRects; // origin x, y, z, then tip x, y, z, in view pixels
    auto within = [x, y](int32_t cx, int32_t cy, double radius) {
        const double dx = double(x) - cx, dy = double(y) - cy;
        return dx * dx + dy * dy < radius * radius;
    };
    if (within(icon[3], icon[4], 24)) return 2;
    if (within(icon[0], icon[1], 48)) return 1;
    return 0;
}
