// Captures, saved views, thumbnails and the floor-plan image. Not yet built: they copy, save and make nothing;
// GetMadori already answers the last image text.

#include "QenPlyr.h"

void CQenPlyr::SaveScreenProc() {}

void CQenPlyr::Capture() {}

void CQenPlyr::HDCapture(int32_t, int32_t) {}

void CQenPlyr::UpdateMadori() {}

void CQenPlyr::GetMadori(char** out)
{
    *out = NewTextCopy(imageText ? imageText : "");
}

void CQenPlyr::MakeThumbnail(int32_t, int32_t, int32_t, const char*) {}
