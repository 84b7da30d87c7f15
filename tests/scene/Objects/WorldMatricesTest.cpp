// Held world matrices, wall parents, topmost ancestors and pick lineages against the walk up each chain, on tables of
// hierarchies built here: flat, a deep chain, a tree with walls, chains ending at empty slots, and parent cycles
// (which only the walk's bound ends).
#include "KubMath.h"
#include "ObjectManager.h"
#include "SceneObject.h"
#include "WorldMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Within relative x the larger of 1 and the two values; 0 asks for the same bits.
::testing::AssertionResult Agree(const _D3DMATRIX& held, const _D3DMATRIX& walked, float relative)
{
    if (relative == 0 && std::memcmp(&held, &walked, sizeof held) == 0) return ::testing::AssertionSuccess();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const float a = held.m[i][j], b = walked.m[i][j];
            if (!(std::fabs(a - b) <= relative * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)))))
                return ::testing::AssertionFailure() << "m" << i + 1 << j + 1 << " held " << a << ", walked " << b;
        }
    return ::testing::AssertionSuccess();
}

struct Hierarchy {
    const char* name;
    std::vector<int32_t> parents; // parentIndex per slot; slots named in empty lists stay empty
    std::vector<int32_t> walls;   // wallParentIndex per slot (missing: -1)
    std::vector<uint32_t> empty;  // slots left without an object
    // Held and walked matrices multiply in another order below the top, so they round differently: over a chain of
    // hundreds the translation sums hundreds of terms. 0: the same bits.
    float tolerance;
};

std::vector<int32_t> Chain(int32_t depth)
{
    std::vector<int32_t> parents;
    for (int32_t i = 0; i < depth; ++i)
        parents.push_back(i - 1);
    return parents;
}

// Every object turned, scaled, moved and centred a little differently; some with a file matrix. Every third a model,
// every other model allowing picking.
void Build(kubObjectManager& table, const Hierarchy& h)
{
    table.Allocate(uint32_t(h.parents.size()));
    for (uint32_t slot = 0; slot < h.parents.size(); ++slot) {
        table.nextSlot = slot;
        bool skip = false;
        for (uint32_t e : h.empty)
            skip = skip || e == slot;
        if (skip) continue;
        kubObject* o = nullptr;
        if (slot % 3 == 2) {
            kubModel* m = table.AddModel(0, int32_t(slot));
            m->pickable = slot % 2;
            o = m;
        } else {
            o = table.AddDummy(0, int32_t(slot));
        }
        const float k = float(slot % 7);
        o->ComputeTransform(_D3DVECTOR{1 + k, -0.5f * k, 0.25f}, _D3DVECTOR{3 * k, 11.0f, -2 * k},
                            _D3DVECTOR{1.01f, 0.99f, 1.0f});
        o->centre = {0.5f * k, 1, -k};
        if (slot % 3 == 1) D3DXMatrixTranslation(&o->fileMatrix, 0, 2, -1);
        o->parentIndex = h.parents[slot];
        o->wallParentIndex = slot < h.walls.size() ? h.walls[slot] : -1;
    }
}

} // namespace

TEST(WorldMatrices, HeldMatricesAndWallsAgreeWithTheWalk)
{
    const std::vector<Hierarchy> cases = {
        {"flat", {-1, -1, -1, -1, -1}, {}, {}, 0},
        {"flat with walls", {-1, -1, -1, -1}, {-1, 3, 0, -1}, {}, 0},
        {"deep chain", Chain(300), {}, {}, 1e-3f},
        {"deep chain, children before parents", {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, {}, {}, 1e-5f},
        // 0 has children 1 and 2; 2 has 3 and 4; 5 is a wall on its own; 1 names a wall, 3 sits on one.
        {"tree with walls", {-1, 0, 0, 2, 2, -1}, {5, -1, -1, 5, -1, -1}, {}, 1e-5f},
        {"parent in an empty slot", {-1, 0, 1, 2}, {-1, -1, 9, -1}, {1}, 1e-5f},
        {"parent out of range", {7, 0, -5}, {}, {}, 1e-5f},
        {"self parent", {0, -1}, {-1, 1}, {}, 0},
        {"two-cycle", {1, 0, -1}, {}, {}, 0},
        {"tail into a three-cycle", {1, 2, 3, 1, 0}, {-1, -1, 4, -1, -1}, {}, 0},
    };
    _D3DMATRIX turn;
    D3DUtil_SetRotateYMatrix(turn, 0.3f);
    const _D3DMATRIX* afters[] = {nullptr, &turn};
    for (const _D3DMATRIX* after : afters)
        for (const Hierarchy& h : cases) {
            const std::string name = std::string(h.name) + (after ? ", with a matrix after" : "");
            kubObjectManager table;
            Build(table, h);
            std::vector<_D3DMATRIX> walked(table.Size());
            std::vector<int32_t> walls(table.Size());
            std::vector<const kubObject*> tops(table.Size());
            std::vector<bool> pickable(table.Size());
            for (uint32_t slot = 0; slot < table.Size(); ++slot)
                if (kubObject* o = table.FindByIndex(int32_t(slot))) {
                    walked[slot] = WalkWorldMatrix(table, *o, after);
                    walls[slot] = table.GetParentToWall(o);
                    tops[slot] = table.GetParentObject(o);
                    pickable[slot] = table.IsPickableInChain(o);
                }

            const kubWorldMatricesHeld held(table.worldMatrices, table, after);
            for (uint32_t slot = 0; slot < table.Size(); ++slot) {
                kubObject* o = table.FindByIndex(int32_t(slot));
                if (!o) continue;
                const _D3DMATRIX* world = table.worldMatrices.World(o);
                ASSERT_NE(world, nullptr) << name << ", slot " << slot;
                EXPECT_TRUE(Agree(*world, walked[slot], h.tolerance)) << name << ", slot " << slot;
                EXPECT_EQ(table.GetParentToWall(o), walls[slot]) << name << ", slot " << slot;
                EXPECT_EQ(table.GetParentObject(o), tops[slot]) << name << ", slot " << slot;
                EXPECT_EQ(table.IsPickableInChain(o), pickable[slot]) << name << ", slot " << slot;
            }
        }
}

TEST(WorldMatrices, HeldOnlyForTheTablesOwnObjectsAndUntilTheLastHoldEnds)
{
    kubObjectManager table;
    Build(table, {"pair", {-1, 0}, {}, {}, 0});
    kubObject* child = table.FindByIndex(1);
    kubObject outsider; // claims slot 1 without being in it
    outsider.objectIndex = 1;
    EXPECT_EQ(table.worldMatrices.World(child), nullptr) << "nothing held yet";
    {
        const kubWorldMatricesHeld outer(table.worldMatrices, table, nullptr);
        {
            const kubWorldMatricesHeld inner(table.worldMatrices, table, nullptr);
            EXPECT_NE(table.worldMatrices.World(child), nullptr);
        }
        EXPECT_NE(table.worldMatrices.World(child), nullptr) << "the outer hold still holds";
        EXPECT_EQ(table.worldMatrices.World(&outsider), nullptr);
        EXPECT_EQ(table.worldMatrices.World(nullptr), nullptr);
        int32_t wall = 0;
        EXPECT_FALSE(table.worldMatrices.WallParent(&outsider, wall));
    }
    EXPECT_EQ(table.worldMatrices.World(child), nullptr);

    // The next hold sees what moved in between.
    const _D3DMATRIX before = WalkWorldMatrix(table, *child, nullptr);
    table.FindByIndex(0)->ComputeTransform(_D3DVECTOR{40, 0, 0}, _D3DVECTOR{0, 0, 0}, 1.0f);
    const kubWorldMatricesHeld held(table.worldMatrices, table, nullptr);
    EXPECT_TRUE(Agree(*table.worldMatrices.World(child), WalkWorldMatrix(table, *child, nullptr), 0));
    EXPECT_FALSE(Agree(*table.worldMatrices.World(child), before, 0));
}
