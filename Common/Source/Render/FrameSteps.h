// Steps shared by the files of the frame: the frame time and the shadowed image of one eye.
#pragma once

class CQenPlyr;

namespace frame
{

// Remembers the clock at the start of a frame.
void StartFrameTime(CQenPlyr& player);
// frameTime: the milliseconds since the start, read again when above 1, else 1.
void StoreFrameTime(CQenPlyr& player);
// The parts that receive shadows, the shadows, then the parts that do not; then the frame time.
void DrawShadowedImage(CQenPlyr& player);

} // namespace frame
