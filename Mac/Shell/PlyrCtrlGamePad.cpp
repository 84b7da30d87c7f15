// The game pad. Not yet built: no device is ever found, so the player reports none, polling does nothing and there
// is no force to feed back.
#include "PlyrCtrl.h"
#include "NotYetBuilt.h"

int joystickInit(int, int)
{
    KubNotYetBuilt("joystickInit");
    return 0;
}

void joystickShutdown()
{
    KubNotYetBuilt("joystickShutdown");
}

void forceFeedBack()
{
    KubNotYetBuilt("forceFeedBack");
}

void CPlyrCtrl::doJoyStick()
{
    KubNotYetBuilt("CPlyrCtrl::doJoyStick");
}

void CPlyrCtrl::ForceFeedBack()
{
    forceFeedBack();
}
