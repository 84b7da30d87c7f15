// View modes: which view mode the control panel allows for a requested one.

#include "QenPlyr.h"

int CQenPlyr::GetPossibleViewMode(int mode) const
{
    if (mode == -1) return -1;
    int allowed = mode & 7;
    if (!(overlay.extraui & 0x20)) {
        if (allowed > 1) allowed = 0;
    } else {
        const int supported = controlPanel.supportedViewModes;
        // An unsupported mode falls back to the first supported one in the order plan, overview, walk-through;
        // a panel that supports none of them leaves the request alone.
        if (!(supported & (1 << allowed))) {
            for (int fallback : {0, 2, 1}) {
                if (supported & (1 << fallback)) {
                    allowed = fallback;
                    break;
                }
            }
        }
    }
    return allowed | (mode & 8);
}
