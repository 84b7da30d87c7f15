// The control-panel layout reader on arbitrary bytes: it accepts or refuses the document whole, and what it keeps
// can be looked up, hit-tested and clicked without harm.
#include "ControlPanel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ControlPanel panel;
    std::string reason;
    const bool read = panel.ReadLayout(data, size, &reason);
    if (!read && (!panel.pages.empty() || reason.empty())) std::abort();
    if (panel.pageCount != int32_t(panel.pages.size())) std::abort();
    panel.SetScreenDimension(640, 480);
    panel.SetUseUndoRedo(true);
    panel.SetUseOverview(size % 2 == 0);
    for (const ControlPanelPage& page : panel.pages)
        for (const ControlPanelItem& button : page.buttons) {
            panel.SetState(button.id, panel.GetState(button.id));
            panel.IncState(button.id);
            (void)panel.GetTip(button.id);
            (void)panel.Click(button.rect.left, button.rect.top);
        }
    return 0;
}
