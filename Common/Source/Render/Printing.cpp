// Printing the view, alone or on a form. Not yet built: the argument is kept for the print that will come, and
// nothing is printed.

#include "QenPlyr.h"

void CQenPlyr::PrintForm(int argument)
{
    printForm.argument = argument;
}

void CQenPlyr::PrintFormProc() {}
