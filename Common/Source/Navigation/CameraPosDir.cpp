// The camera's place and heading read from a camera matrix. Not yet built: the camera code that owns this takes it
// over; until then it answers what the matrix holds, the translation row and the third row flattened to the ground.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

#include <cmath>

void CQenPlyr::GetCameraPosDir(const _D3DMATRIX& matrix, _D3DVECTOR& position, _D3DVECTOR& direction)
{
    KubNotYetBuilt("CQenPlyr::GetCameraPosDir");
    position = {matrix._41, matrix._42, matrix._43};
    direction = {matrix._31, 0.0f, matrix._33};
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Looking straight up or down there is no heading; keep the one the ground plane starts with.
    if (length > 0.0f)
        direction = {direction.x / length, 0.0f, direction.z / length};
    else
        direction = {0.0f, 0.0f, 1.0f};
}
