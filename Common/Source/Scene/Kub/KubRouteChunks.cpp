// Load steps of the route particle chunks: routes in external route files (AIRC) and stored routes (RTES).
#include "Kub.h"
#include "KubSteps.h"

// ---- Routes in route files -----------------------------------------------------------------------------------------

int32_t CKub::LoadAIRC()
{
    return LoadChunk(kKubTagAIRC, Chunk::Optional, [&](KubCursor& body) {
        // The file keeps the four values in the order A, C, B, D.
        if (!body.U32(aircPointCount) || !body.U32(aircRouteCount) || !body.U32(aircValueA) || !body.U32(aircValueC) ||
            !body.U32(aircValueB) || !body.U32(aircValueD) || !body.U32(aircAnimGroup) ||
            !body.Holds(aircRouteCount, kKubNameSize) || !ReserveList(aircRouteFiles, aircRouteCount))
            return false;
        for (uint32_t r = 0; r < aircRouteCount; ++r) {
            KUB256CHAR route;
            if (!body.Name(route.name)) return false;
            FixSeparators(route.name);
            aircRouteFiles.push_back(route);
        }
        hasAirc = 1;
        return true;
    });
}

// ---- Stored routes -------------------------------------------------------------------------------------------------

// Points stay as stored: the route builder mirrors z.
int32_t CKub::LoadRTES()
{
    return LoadChunk(kKubTagRTES, Chunk::Optional, [&](KubCursor& body) {
        if (!body.U32(routeCount) || !body.U32(routePointCount) || !body.U32(routeAnimGroup)) return false;
        const uint64_t points = uint64_t(routeCount) * routePointCount;
        if (!body.Holds(points, kKubRoutePointSize) || !ReserveList(routePoints, points)) return false;
        for (uint64_t i = 0; i < points; ++i) {
            _D3DVECTOR p;
            if (!body.Vector(p)) return false;
            routePoints.push_back(p);
        }
        hasRoutes = 1;
        return true;
    });
}
