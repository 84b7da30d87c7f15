// The drawing operations the page's scripting methods reach beyond the frame's own setters. Not yet built: captures,
// thumbnails, the floor-plan image, printing, the grid and the guide image come with their drawing; until then
// they draw, print and copy nothing. GetMadori already answers the last image text, and the guide mode is kept.

#include "QenPlyr.h"

void CQenPlyr::Print(int32_t) {}

void CQenPlyr::Capture() {}

void CQenPlyr::SetGuideMode(int32_t mode)
{
    guidemode = mode;
}

void CQenPlyr::GuideImage(const char*) {}

void CQenPlyr::HDCapture(int32_t, int32_t) {}

void CQenPlyr::SetGridProperty(float, float, int32_t) {}

void CQenPlyr::SetGridGeometry(float, float, float, float, float) {}

void CQenPlyr::ShowGrid(unsigned char) {}

void CQenPlyr::UpdateMadori() {}

void CQenPlyr::GetMadori(char** out)
{
    *out = NewTextCopy(imageText ? imageText : "");
}

void CQenPlyr::PrintWithForm(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void CQenPlyr::MakeThumbnail(int32_t, int32_t, int32_t, const char*) {}

void CQenPlyr::ShowOverviewAxis(int32_t) {}
