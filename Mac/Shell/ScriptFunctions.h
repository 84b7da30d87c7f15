// The exported scripting functions sf<Method>: the only road from a page script to the player. Each takes the
// player handle first (null is legal: the function then does nothing), then the method's converted arguments, then
// the out parameters of its result, and returns nothing. Their prototypes come from the method table, so a
// definition whose parameters differ from its row does not compile. The bodies of the direct, bracketed and empty
// ones are generated from the table into the build folder (ScriptFunctionBodies.cpp); ScriptFunctions.cpp holds the
// special ones.
//
// Parameters: const char* texts belong to the caller for the call; char* is a 256-byte buffer the player writes a
// terminated text into; char** receives a new[] text the caller frees with delete[]; int32_t*, float* and
// unsigned char* receive one value each (a flag's exactly one byte).
//
// Except: sfUndo, sfRedo and sfGetArea store 0 in their out value before they look at the handle; sfConnect,
// sfDisconnect, sfPrintWithLogoText and sfPrintWithForm do nothing at all. sfDrawScene is reached by no method.
#pragma once

#include "MethodTable.h"

extern "C" {
#define KUB_METHOD_ROW(index_, name_, args_, parameters_, result_, mark_, family_, status_, peerFamily_, meaning_,     \
                       function_, ...)                                                                                 \
    kub_method::rows::name_::Signature function_;
#include "MethodTable.def"

void sfDrawScene(CPlyrCtrl* player); // the same redraw as sfDraw
}
