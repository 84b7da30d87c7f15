// The Cocoa bridge. Not yet built: nothing makes bridge objects so far, so there is nothing to release.

#include "CocoaBridge.h"

void CocRelease(void*) {}
