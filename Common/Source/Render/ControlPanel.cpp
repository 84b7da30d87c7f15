// The control panel. Not yet built: the panel has no pages until the layout reader and drawing arrive, so
// creating it reads nothing, clearing only forgets the page count, and a button's state or enabled flag has nowhere
// to go, and drawing draws nothing.

#include "ControlPanel.h"

void ControlPanel::Clear()
{
    pageCount = 0;
}

void ControlPanel::SetState(int32_t, int32_t) {}

void ControlPanel::SetEnabled(int32_t, bool) {}

void ControlPanel::CreateControlPanel() {}

int32_t ControlPanel::HitTest(int32_t, int32_t) const
{
    return 0;
}

std::string ControlPanel::GetTip(int32_t) const
{
    return std::string();
}

void ControlPanel::Draw() {}
