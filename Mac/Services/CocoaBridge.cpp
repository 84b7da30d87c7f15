// The Cocoa bridge's handles: every object a CocCreate function hands out is released here.

#include "CocoaBridge.h"
#include "CocoaObjects.h"

void CocRelease(void* object)
{
    delete static_cast<CocObject*>(object);
}
