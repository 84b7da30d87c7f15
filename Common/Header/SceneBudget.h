// What the scene files of one player may build, all files of its scene together: objects (slots of the object
// table), and the geometry of their models in bytes (material parts, vertices and face corners). The reader's own
// budget bounds the records of one file, not what is built from them: a mesh record of a few bytes can name vertices
// and faces that other meshes name too, and every model gets a copy of its own.
#pragma once

#include <cstdint>

class CKub;
class kubObjectManager;

// Objects, or bytes of geometry, by the budget's measure.
struct SceneCost {
    uint64_t objects = 0;
    uint64_t geometryBytes = 0;
};

// A furnished interior has a few thousand objects and well under a million faces.
constexpr uint64_t kSceneObjectBudget = 65536;
constexpr uint64_t kSceneGeometryBudget = uint64_t(512) << 20;
constexpr SceneCost kSceneBudget{kSceneObjectBudget, kSceneGeometryBudget};

// What the table holds: its slots, and the geometry its models own (geometry shared with another model counted once).
SceneCost SceneCostOf(const kubObjectManager& table);
// The most that building the file read into kub adds: a slot per object record and one for its routes, and each
// model's mesh copied.
SceneCost SceneCostOf(const CKub& kub);
// Whether the table and the file built on top of it stay within budget.
bool FitsSceneBudget(const SceneCost& budget, const kubObjectManager& table, const CKub& kub);
