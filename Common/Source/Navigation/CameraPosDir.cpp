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
