// The mouse, wheel, key and hot-key handlers of navigation and editing. Not yet built: a press keeps its position
// and button and tells the page ("onmousedown"), a release forgets the button, the wheel tells the page
// ("onmousewheel"), keys tell the page ("onkeydown", "onkeyup") and Escape leaves full screen; nothing moves the
// camera or edits the scene yet, and hot keys do nothing.

#include "QenPlyr.h"
#include "NotYetBuilt.h"

namespace
{

int PositionX(long position)
{
    return static_cast<int16_t>(static_cast<uint32_t>(position) & 0xFFFF);
}

int PositionY(long position)
{
    return static_cast<int16_t>((static_cast<uint32_t>(position) >> 16) & 0xFFFF);
}

} // namespace

// A press keeps its button and position and tells the page.
static int Press(CQenPlyr& p, uint8_t& button, unsigned flags, long position)
{
    button = 1;
    p.input.lastX = PositionX(position);
    p.input.lastY = PositionY(position);
    p.Fire_OnMouseDown(static_cast<int>(flags), p.input.lastX, p.input.lastY);
    return 0;
}

int CQenPlyr::OnLButtonDown(unsigned, unsigned flags, long position)
{
    KubNotYetBuilt("CQenPlyr::OnLButtonDown");
    return Press(*this, input.leftDown, flags, position);
}

int CQenPlyr::OnLButtonDblClick(unsigned message, unsigned flags, long position)
{
    KubNotYetBuilt("CQenPlyr::OnLButtonDblClick");
    input.doubleClicked = 1;
    return OnLButtonDown(message, flags, position);
}

int CQenPlyr::OnLButtonUp(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnLButtonUp");
    input.leftDown = 0;
    return 0;
}

int CQenPlyr::OnRButtonDown(unsigned, unsigned flags, long position)
{
    KubNotYetBuilt("CQenPlyr::OnRButtonDown");
    return Press(*this, input.rightDown, flags, position);
}

int CQenPlyr::OnRButtonUp(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnRButtonUp");
    input.rightDown = 0;
    return 0;
}

int CQenPlyr::OnMButtonDown(unsigned, unsigned flags, long position)
{
    KubNotYetBuilt("CQenPlyr::OnMButtonDown");
    return Press(*this, input.middleDown, flags, position);
}

int CQenPlyr::OnMButtonUp(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnMButtonUp");
    input.middleDown = 0;
    return 0;
}

int CQenPlyr::OnMouseMove(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnMouseMove");
    return 0;
}

int CQenPlyr::OnMouseWheel(unsigned, unsigned wheel, long)
{
    KubNotYetBuilt("CQenPlyr::OnMouseWheel");
    const int delta = static_cast<int16_t>((wheel >> 16) & 0xFFFF);
    if (delta == 0) return 0;
    Fire_OnMouseWheel(0, delta, input.lastX, input.lastY);
    return 0;
}

int CQenPlyr::OnKeyDown(unsigned, unsigned key, long flags)
{
    KubNotYetBuilt("CQenPlyr::OnKeyDown");
    if (static_cast<int>(key) == 27 && host.fullScreen) ScriptFullScreenMode(0, 0, 0);
    Fire_OnKeyDown(static_cast<int>(key), static_cast<int>(flags));
    return 0;
}

int CQenPlyr::OnKeyUp(unsigned, unsigned key, long flags)
{
    KubNotYetBuilt("CQenPlyr::OnKeyUp");
    Fire_OnKeyUp(static_cast<int>(key), static_cast<int>(flags));
    return 0;
}

int CQenPlyr::OnHotKey(unsigned, unsigned, long)
{
    KubNotYetBuilt("CQenPlyr::OnHotKey");
    return 0;
}
