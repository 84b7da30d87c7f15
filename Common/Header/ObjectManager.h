// The object table: every scene object of one player, identified by its slot number.
// The table owns its objects, makes them through one factory per kind, counts them per kind, iterates over them by
// kind mask with one shared cursor, and answers the parent, group and wall-parent questions of picking and editing.
//
// Parent chains come from scene files and are walked at most once per slot of the table, so a damaged, cyclic chain
// ends instead of looping.
#pragma once

#include "MathTypes.h"
#include "WorldMatrices.h"

#include <cstdint>
#include <memory>
#include <vector>

class kubObject;
class kubModel;
class kubLight;
class kubCamera;
class kubClone;
class kubParticle;
class kubBillboard;
class kubBone;
class kubSkin;

class kubObjectManager
{
public:
    kubObjectManager();
    virtual ~kubObjectManager();
    kubObjectManager(const kubObjectManager&) = delete;
    kubObjectManager& operator=(const kubObjectManager&) = delete;

    // ---- Growth ----
    // Grows the table to slotCount slots (new slots empty, objects kept in place). Never shrinks it below the
    // objects it holds. Answers 1, or 0 when the memory cannot be had (the table is then unchanged).
    uint32_t ReAllocate(uint32_t slotCount);
    // Starts the table over with slotCount empty slots, filled from slot 0 again: the objects it held are deleted
    // and the counters zeroed. Answers 1, or 0 when the memory cannot be had (the table is then unchanged).
    uint32_t Allocate(uint32_t slotCount);

    // ---- Factories: a new object in slot nextSlot with the given file index and index in that file. ----
    // Each answers null, and makes nothing, when the table has no slot left (grow it with ReAllocate first) or
    // memory runs out.
    kubObject* AddDummy(int32_t fileIndex, int32_t indexInFile);
    kubModel* AddModel(int32_t fileIndex, int32_t indexInFile);
    kubLight* AddLight(int32_t fileIndex, int32_t indexInFile);
    kubCamera* AddCamera(int32_t fileIndex, int32_t indexInFile);
    kubClone* AddClone(int32_t fileIndex, int32_t indexInFile);
    kubParticle* AddParticle(int32_t fileIndex, int32_t indexInFile);
    kubBillboard* AddBillboard(int32_t fileIndex, int32_t indexInFile);
    kubBone* AddBone(int32_t fileIndex, int32_t indexInFile);
    kubSkin* AddSkin(int32_t fileIndex, int32_t indexInFile);

    // Number of objects made of the kinds in mask since the last Clear (bits of no kind are ignored).
    uint32_t Count(uint32_t mask) const;

    // ---- Iteration: one cursor per table, so a nested iteration restarts the outer one. ----
    // Each answers the first non-empty slot at or after its starting point (with a mask: whose kind is in it) and
    // leaves the cursor one past it; at the end null, with the cursor at the table size. Deleted objects are not
    // skipped.
    kubObject* Start();
    kubObject* Start(uint32_t mask);
    kubObject* StartFrom(uint32_t slot);
    kubObject* StartFrom(uint32_t slot, uint32_t mask);
    kubObject* Next();
    kubObject* Next(uint32_t mask);

    // ---- Lookup ----
    int32_t Find(const kubObject* object) const;                   // slot of the pointer; -1 null or absent
    kubObject* Find(int32_t fileIndex, int32_t indexInFile) const; // null when either is -1 or none matches
    kubObject* FindByIndex(int32_t slot) const;                    // null for an empty or out-of-range slot
    kubObject* FindByLoop(uint32_t objectIndex) const;             // first object whose objectIndex matches

    // ---- Relations (up the parentIndex chain) ----
    // Topmost ancestor (itself for a root); null for null. Answered from worldMatrices while they are held.
    kubObject* GetParentObject(kubObject* object) const;
    // The object's own hidden byte, else that of the wall named by the first wallParentIndex up its chain.
    bool IsHidden(const kubObject* object) const;
    // First wallParentIndex up the chain; -1 none. Answered from worldMatrices while they are held.
    int32_t GetParentToWall(const kubObject* object) const;
    // True when the object or an ancestor is a model that allows picking. Answered from worldMatrices while they
    // are held.
    bool IsPickableInChain(const kubObject* object) const;
    // True when the object is the first model or clone of its file (slot order) whose model is pickable.
    bool IsFirstPickable(const kubObject* object) const;
    // True when parent has children and its slot lies up child's chain (child itself not counted).
    bool IsChild(const kubObject* parent, const kubObject* child) const;
    // IsChild, or with withGroup: child or an ancestor shares parent's group (a group other than -1).
    bool IsChildOrGroupChild(const kubObject* parent, const kubObject* child, bool withGroup) const;
    // True when b or an ancestor of b has a's group (a in a group, a and b different).
    bool IsGroupChild(const kubObject* a, const kubObject* b) const;
    // Either lies up the other's chain, the chain starting at the object itself; false for null.
    bool IsRelated(const kubObject* a, const kubObject* b) const;

    // The union of the object-space boxes of every object whose kind is exactly model; an empty table gives
    // (FLT_MAX...) and (-FLT_MAX...).
    void GetSceneBox(_D3DVECTOR& min, _D3DVECTOR& max) const;

    // Deletes every object, empties the table and zeroes nextSlot and the counters; the cursor keeps its value.
    void Clear();

    // Slot count of the table.
    uint32_t Size() const { return static_cast<uint32_t>(objects.size()); }

    std::vector<std::unique_ptr<kubObject>> objects; // indexed by slot number; a slot may be empty
    uint32_t nextSlot = 0;                           // slot that the next factory call fills
    uint32_t cursor = 0;                             // position of the one iteration in progress
    uint32_t countDummy = 0;
    uint32_t countModel = 0;
    uint32_t countLight = 0;
    uint32_t countCamera = 0;
    uint32_t countClone = 0;
    uint32_t countParticle = 0;
    uint32_t countBillboard = 0;
    uint32_t countBone = 0;
    uint32_t countSkin = 0;
    uint32_t optimize = 0; // optimisation flag handed down by the player's "optimize" setting (its bit 1)
    kubWorldMatrices worldMatrices; // held by a frame, and by each step that asks about many objects' chains

private:
    template <class T> T* Add(int32_t fileIndex, int32_t indexInFile, uint32_t kind, uint32_t& counter);
    kubObject* Scan(uint32_t mask);
    kubObject* Parent(const kubObject* object) const; // the object in slot parentIndex, or null
};

