// The control panel's pages and buttons: which pages show, finding a button by id, states, tips and hit testing.
//
// Sections: page gating | lookup by id | states and flags | hit testing
#include "ControlPanel.h"

#include "WinShims.h"

#include <cstdint>

// ---- Page gating --------------------------------------------------------------------------------------------------

bool ControlPanel::CheckPage(const ControlPanelPage& page) const
{
    const std::string& name = page.desc;
    if (name == "undoredo" && !useUndoRedo) return false;
    if (name == "ver2" && version <= 1) return false;
    if (name == "bkd" && !useBackdropUI) return false;
    if (!useOverview) {
        if (name == "overview") return false;
    } else {
        if (name == "nooverview") return false;
        if (name == "overview" && (supportedViewModes < 3 || supportedViewModes == 4)) return false;
    }
    // The view-mode pages show at any width; the others only from the threshold on.
    if (name.find("overview") != std::string::npos) return true;
    return showThreshold != -1 && showThreshold <= screenWidth;
}

// ---- Lookup by id -------------------------------------------------------------------------------------------------

const ControlPanelItem* ControlPanel::FindButton(int32_t id) const
{
    for (const ControlPanelPage& page : pages) {
        if (!CheckPage(page)) continue;
        for (const ControlPanelItem& button : page.buttons)
            if (button.id == id) return &button;
    }
    return nullptr;
}

ControlPanelItem* ControlPanel::FindButton(int32_t id)
{
    return const_cast<ControlPanelItem*>(static_cast<const ControlPanel*>(this)->FindButton(id));
}

// ---- States and flags ---------------------------------------------------------------------------------------------

void ControlPanel::SetEnabled(int32_t id, bool on)
{
    if (ControlPanelItem* button = FindButton(id)) button->enabled = on;
}

bool ControlPanel::GetEnabled(int32_t id) const
{
    const ControlPanelItem* button = FindButton(id);
    return button && button->enabled;
}

void ControlPanel::SetState(int32_t id, int32_t state)
{
    ControlPanelItem* button = FindButton(id);
    if (button && button->type != ControlPanelItem::Push) button->state = state;
}

int32_t ControlPanel::GetState(int32_t id) const
{
    const ControlPanelItem* button = FindButton(id);
    return button ? button->state : -1;
}

void ControlPanel::IncState(int32_t id)
{
    ControlPanelItem* button = FindButton(id);
    if (!button) return;
    // States are compared for equality, so a state set out of the cycle keeps counting up rather than wrapping.
    switch (button->type) {
    case ControlPanelItem::Toggle:
    case ControlPanelItem::Radio:
        if (button->state < 0x7FFFFFFF) ++button->state;
        if (button->state == 2) button->state = 0;
        break;
    case ControlPanelItem::ThreeState:
        if (button->state < 0x7FFFFFFF) ++button->state;
        if (button->state == 3) button->state = 0;
        break;
    default:
        break;
    }
}

std::string ControlPanel::GetTip(int32_t id) const
{
    const ControlPanelItem* button = FindButton(id);
    if (!button) return std::string();
    return IsJapanese() ? button->ttjp : button->tten;
}

ControlPanelItem::Rect ControlPanel::GetClientRect(int32_t id) const
{
    const ControlPanelItem* button = FindButton(id);
    return button ? button->clientRect : ControlPanelItem::Rect();
}

// ---- Hit testing --------------------------------------------------------------------------------------------------

int32_t ControlPanel::HitTest(int32_t x, int32_t y) const
{
    for (const ControlPanelPage& page : pages) {
        if (!CheckPage(page)) continue;
        for (const ControlPanelItem& button : page.buttons) {
            const ControlPanelItem::Rect& r = button.clientRect;
            if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
            const bool active = button.enabled && (button.mode & mode) != 0 && (button.view & viewMask) != 0;
            // Negating the most negative id would overflow; such an id answers as it is.
            return active || button.id == INT32_MIN ? button.id : -button.id;
        }
    }
    return 0;
}

int32_t ControlPanel::Click(int32_t x, int32_t y)
{
    const int32_t hit = HitTest(x, y);
    if (hit > 0) IncState(hit);
    return hit;
}
