// Load steps of the route particle chunks: routes in external route files (AIRC) and stored routes (RTES).
#include "Kub.h"
#include "KubChunkBody.h"

// ---- Routes in route files -----------------------------------------------------------------------------------------

int32_t CKub::LoadAIRC()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagAIRC, body);
    if (found == Lookup::Absent) return KUB_OK;
    if (found == Lookup::PastEnd || !body.U32(aircPointCount) || !body.U32(aircRouteCount)) return KUB_FAILED;
    // The file keeps the four values in the order A, C, B, D.
    if (!body.U32(aircValueA) || !body.U32(aircValueC) || !body.U32(aircValueB) || !body.U32(aircValueD) ||
        !body.U32(aircAnimGroup) || !body.Holds(aircRouteCount, kKubNameSize) ||
        !SizeList(aircRouteFiles, aircRouteCount))
        return KUB_FAILED;
    for (KUB256CHAR& route : aircRouteFiles) {
        body.Name(route.name);
        FixSeparators(route.name);
    }
    hasAirc = 1;
    return KUB_OK;
}

// ---- Stored routes -------------------------------------------------------------------------------------------------

// Points stay as stored: the route builder mirrors z.
int32_t CKub::LoadRTES()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagRTES, body);
    if (found == Lookup::Absent) return KUB_OK;
    if (found == Lookup::PastEnd || !body.U32(routeCount) || !body.U32(routePointCount) || !body.U32(routeAnimGroup))
        return KUB_FAILED;
    const uint64_t points = uint64_t(routeCount) * routePointCount;
    if (!body.Holds(points, kKubRoutePointSize) || !SizeList(routePoints, points)) return KUB_FAILED;
    for (_D3DVECTOR& p : routePoints)
        body.Vector(p);
    hasRoutes = 1;
    return KUB_OK;
}
