// Measuring a scene and a scene file against the player's budget for what it builds.
#include "SceneBudget.h"

#include "Kub.h"
#include "ObjectManager.h"
#include "SceneObject.h"

namespace
{

uint64_t GeometryBytes(uint64_t parts, uint64_t vertices, uint64_t corners)
{
    return parts * sizeof(kubAttribute) + vertices * sizeof(_D3DVECTOR) + corners * sizeof(INDEX);
}

} // namespace

SceneCost SceneCostOf(const kubObjectManager& table)
{
    SceneCost cost;
    cost.objects = table.Size();
    for (const auto& slot : table.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        const kubModel& model = static_cast<const kubModel&>(*slot);
        uint64_t corners = 0;
        for (uint32_t j = 0; model.attributes && j < model.attributeCount; ++j) {
            const kubAttribute& part = model.attributes[j];
            if (part.displayList && !part.sharedDisplayList) corners += part.displayList->cornerCount;
        }
        cost.geometryBytes +=
            GeometryBytes(model.attributeCount, model.sharedVertices ? 0 : model.vertexCount, corners);
    }
    return cost;
}

SceneCost SceneCostOf(const CKub& kub)
{
    SceneCost cost;
    // Routes, stored or in route files, come as one more object: the particle behind the file's objects.
    cost.objects = kub.objects.size() + (kub.hasRoutes || kub.hasAirc ? 1 : 0);
    // Model records take the meshes in order, as the builder hands them out.
    size_t mesh = 0;
    for (const KUBOBJI& o : kub.objects) {
        if (o.kind != KUB_KIND_MODEL || mesh >= kub.meshes.size()) continue;
        const KUBMESH& m = kub.meshes[mesh++];
        cost.geometryBytes += GeometryBytes(m.partCount, m.vertexCount, uint64_t(3) * m.faceCount);
    }
    return cost;
}

bool FitsSceneBudget(const SceneCost& budget, const kubObjectManager& table, const CKub& kub)
{
    const SceneCost held = SceneCostOf(table), added = SceneCostOf(kub);
    return held.objects + added.objects <= budget.objects &&
           held.geometryBytes + added.geometryBytes <= budget.geometryBytes;
}
