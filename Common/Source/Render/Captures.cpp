// Captures and saved views. Not yet built: saving the view asks for no file and writes nothing.

#include "QenPlyr.h"

void CQenPlyr::SaveScreenProc() {}
