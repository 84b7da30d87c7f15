// The game pad. Not yet built: no device is ever found, so the player reports none, polling does nothing and there
// is no force to feed back.
#include "PlyrCtrl.h"

int joystickInit(int, int)
{
    return 0;
}

void joystickShutdown() {}

void forceFeedBack() {}

void CPlyrCtrl::doJoyStick() {}

void CPlyrCtrl::ForceFeedBack()
{
    forceFeedBack();
}
