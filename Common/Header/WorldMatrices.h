// World matrices of the objects of a table. An object's world matrix is T(-centre) x local x file, then local x file
// of each parent up its chain, then the local matrix of the wall the topmost object names, then an optional matrix
// over everything (the player's inspection rotation).
//
// A frame asks for the world matrix of every object several times, one pass after another: walked each time, a deep
// hierarchy costs objects x depth per pass. Held, they cost one pass over the table, parents before children.
#pragma once

#include "MathTypes.h"

#include <cstdint>
#include <vector>

class kubObject;
class kubObjectManager;

// The world matrix by walking up object's chain; at most one parent step per slot of table, so a chain that comes
// back on itself ends there. after may be null.
_D3DMATRIX WalkWorldMatrix(const kubObjectManager& table, const kubObject& object, const _D3DMATRIX* after);

// Every object's world matrix, first wall parent (GetParentToWall), topmost ancestor (GetParentObject) and whether a
// pickable model lies up its chain (IsPickableInChain), computed once for as long as they are held. Holds nest: the
// first computes, the last lets go. While they are held, the objects, their links, their pick flags and their local,
// file and centre matrices, and after, must not change.
class kubWorldMatrices
{
public:
    void Hold(const kubObjectManager& table, const _D3DMATRIX* after);
    void Release();
    // The held world matrix of object, which must be the object in slot objectIndex; null when none is held for it.
    const _D3DMATRIX* World(const kubObject* object) const;
    // The held first wall parent up object's chain (-1 none) into wall; false when none is held for object.
    bool WallParent(const kubObject* object, int32_t& wall) const;
    // The held topmost object up object's chain (object itself at the top) into top; false when none is held.
    bool Top(const kubObject* object, kubObject*& top) const;
    // Whether a model that allows picking is object or lies up its chain, into pickable; false when none is held.
    bool PickableInChain(const kubObject* object, bool& pickable) const;

private:
    struct Entry {
        _D3DMATRIX world;
        _D3DMATRIX chain; // what a child's own matrices are multiplied by: the rest of its world matrix
        int32_t wall;
        kubObject* top;
        bool pickable;
    };
    void Compute(const kubObjectManager& table, const _D3DMATRIX* after);
    void ComputeDown(const kubObjectManager& table, const _D3DMATRIX* after);
    void WalkCycle(const kubObjectManager& table, const _D3DMATRIX* after);
    const Entry* Find(const kubObject* object) const;

    const kubObjectManager* table_ = nullptr; // while held
    uint32_t holds_ = 0;
    std::vector<Entry> entries_; // by slot; kept between holds, so a frame does not allocate them again
    std::vector<uint8_t> state_;
    std::vector<uint32_t> path_;
};

// Holds a table's world matrices for as long as it lives.
class kubWorldMatricesHeld
{
public:
    kubWorldMatricesHeld(kubWorldMatrices& matrices, const kubObjectManager& table, const _D3DMATRIX* after)
        : matrices_(matrices)
    {
        matrices_.Hold(table, after);
    }
    ~kubWorldMatricesHeld() { matrices_.Release(); }
    kubWorldMatricesHeld(const kubWorldMatricesHeld&) = delete;
    kubWorldMatricesHeld& operator=(const kubWorldMatricesHeld&) = delete;

private:
    kubWorldMatrices& matrices_;
};
