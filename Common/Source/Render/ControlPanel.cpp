// The control panel. Not yet built: the panel has no pages until the layout reader and drawing arrive, so
// clearing only forgets the page count and a button state has nowhere to go.

#include "ControlPanel.h"

void ControlPanel::Clear()
{
    pageCount = 0;
}

void ControlPanel::SetState(int32_t, int32_t) {}
