// The client rectangle of the plug-in window. Not yet built: the window record comes with the plug-in shell;
// until then no window has a size and the rectangle is left as it is.

#include "WinShims.h"

void GetClientRect(void*, tagRECT*) {}
