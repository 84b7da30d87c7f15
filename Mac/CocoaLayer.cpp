// The Core Animation layer that shows the player's drawable on the page. Not yet built: there is no layer tree, so
// frames, contexts and invalidations have nothing to act on; the drawable itself stays readable (CocoaGL.cpp).
#include "CocoaBridge.h"

void CocSetLayerFrame(void*, float, float, float, float, int32_t) {}

void CocInitLayerContext(void*, void*) {}

void CocReleaseLayerContext(void*) {}

void CocInvalidateLayer(void*) {}
