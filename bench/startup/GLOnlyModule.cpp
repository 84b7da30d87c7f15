// The yardstick of module loading: a plug-in module with the three entry points and nothing else, linked only with the
// GL libraries the player draws through. StartupBench loads it and KubPlugin the same way and compares.
#include "KubNPAPI.h"

#include <GL/osmesa.h>

namespace
{

NPError New(NPMIMEType, NPP, uint16_t, int16_t, char**, char**, NPSavedData*)
{
    return NPERR_NO_ERROR;
}

NPError Destroy(NPP, NPSavedData**)
{
    return NPERR_NO_ERROR;
}

NPError SetWindow(NPP, NPWindow*)
{
    return NPERR_NO_ERROR;
}

} // namespace

extern "C" NPError NP_Initialize(NPNetscapeFuncs*)
{
    // A real use of the GL library, so the link keeps it.
    return OSMesaGetCurrentContext() ? NPERR_GENERIC_ERROR : NPERR_NO_ERROR;
}

extern "C" NPError NP_GetEntryPoints(NPPluginFuncs* funcs)
{
    if (!funcs) return NPERR_INVALID_FUNCTABLE_ERROR;
    funcs->newp = New;
    funcs->destroy = Destroy;
    funcs->setwindow = SetWindow;
    return NPERR_NO_ERROR;
}

extern "C" NPError NP_Shutdown()
{
    return NPERR_NO_ERROR;
}
