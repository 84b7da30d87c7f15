// Printing the view, alone or on a form. Not yet built: the argument is kept for the print that will come, and
// nothing is printed.

#include "QenPlyr.h"

void CQenPlyr::Print(int32_t) {}

void CQenPlyr::PrintForm(int argument)
{
    printForm.argument = argument;
}

void CQenPlyr::PrintFormProc() {}

void CQenPlyr::PrintWithForm(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
