// The object table.
// Sections: growth - factories - counting and iteration - lookup - relations - scene box and clearing -
// kubModel::Create.
#include "ObjectManager.h"

#include "KubMath.h"
#include "SceneObject.h"

#include <cfloat>
#include <new>

kubObjectManager::kubObjectManager() = default;

kubObjectManager::~kubObjectManager()
{
    // Clear frees every owned object and resets the slot counter and all kind counters.
    Clear();
}

// ---- Growth -------------------------------------------------------------------------------------------------------

uint32_t kubObjectManager::ReAllocate(uint32_t slotCount)
{
    // Slots below nextSlot hold the objects made so far; the table never drops them.
    if (slotCount < nextSlot) slotCount = nextSlot;
    // Growing or shrinking keeps the objects already made. Returns 1 on success and 0 when memory
    // runs out, with the table unchanged.
    if (slotCount == objects.size()) return 1;
    try {
        objects.resize(slotCount);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// The new vector is built before Clear, so running out of memory returns 0 with the existing
// objects untouched.
uint32_t kubObjectManager::Allocate(uint32_t slotCount)
{
    // Refilling from slot 0 would overwrite objects still referred to by number, so the old ones go first.
    std::vector<std::unique_ptr<kubObject>> fresh;
    try {
        fresh.resize(slotCount);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // After Clear, nextSlot is 0, and the swap installs slotCount empty slots.
    Clear();
    objects.swap(fresh);
    return 1;
}

// ---- Factories ----------------------------------------------------------------------------------------------------

template <class T> T* kubObjectManager::Add(int32_t fileIndex, int32_t indexInFile, uint32_t kind, uint32_t& counter)
{
    // Slots are filled strictly in order from nextSlot and never reused. A full table returns null
    // without touching any counter.
    if (nextSlot >= objects.size()) return nullptr;
    T* object = nullptr;
    try {
        object = new T();
    } catch (const std::bad_alloc&) {
        return nullptr; // the factories answer null when memory runs out, as when the table is full
    }
    object->kind = kind;
    // objectIndex equals the slot number, which is what lets parentIndex and wallParentIndex be
    // looked up with FindByIndex and compared with objectIndex.
    object->objectIndex = nextSlot;
    object->fileIndex = fileIndex;
    object->indexInFile = indexInFile;
    objects[nextSlot].reset(object);
    ++nextSlot;
    // The per-kind counter read by Count; it only rises here and only resets in Clear.
    ++counter;
    return object;
}

kubObject* kubObjectManager::AddDummy(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubObject>(fileIndex, indexInFile, KUB_DUMMY, countDummy);
}

kubModel* kubObjectManager::AddModel(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubModel>(fileIndex, indexInFile, KUB_MODEL, countModel);
}

kubLight* kubObjectManager::AddLight(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubLight>(fileIndex, indexInFile, KUB_LIGHT, countLight);
}

kubCamera* kubObjectManager::AddCamera(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubCamera>(fileIndex, indexInFile, KUB_CAMERA, countCamera);
}

kubClone* kubObjectManager::AddClone(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubClone>(fileIndex, indexInFile, KUB_CLONE, countClone);
}

kubParticle* kubObjectManager::AddParticle(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubParticle>(fileIndex, indexInFile, KUB_PARTICLE, countParticle);
}

kubBillboard* kubObjectManager::AddBillboard(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubBillboard>(fileIndex, indexInFile, KUB_BILLBOARD, countBillboard);
}

kubBone* kubObjectManager::AddBone(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubBone>(fileIndex, indexInFile, KUB_BONE, countBone);
}

kubSkin* kubObjectManager::AddSkin(int32_t fileIndex, int32_t indexInFile)
{
    return Add<kubSkin>(fileIndex, indexInFile, KUB_SKIN, countSkin);
}

// ---- Counting and iteration ---------------------------------------------------------------------------------------

uint32_t kubObjectManager::Count(uint32_t mask) const
{
    // Sums the counters whose kind bit is in the mask: KUB_MODEL | KUB_CLONE gives models plus
    // clones.
    uint32_t n = 0;
    if (mask & KUB_DUMMY) n += countDummy;
    if (mask & KUB_MODEL) n += countModel;
    if (mask & KUB_LIGHT) n += countLight;
    if (mask & KUB_CAMERA) n += countCamera;
    if (mask & KUB_CLONE) n += countClone;
    if (mask & KUB_PARTICLE) n += countParticle;
    if (mask & KUB_BILLBOARD) n += countBillboard;
    if (mask & KUB_BONE) n += countBone;
    if (mask & KUB_SKIN) n += countSkin;
    return n;
}

// The cursor is shared by every Start and Next call, so only one walk can be in progress. A nested
// walk moves the outer walk's position. On a match, the cursor is left one past it; at the end, it
// is pinned to Size() and null is returned.
kubObject* kubObjectManager::Scan(uint32_t mask)
{
    const uint32_t size = Size();
    for (; cursor < size; ++cursor) {
        kubObject* object = objects[cursor].get();
        if (object && (object->kind & mask)) {
            ++cursor;
            return object;
        }
    }
    cursor = size;
    return nullptr;
}

kubObject* kubObjectManager::Start()
{
    // An all-ones mask accepts any object whose kind has at least one bit set.
    return StartFrom(0, ~0u);
}

kubObject* kubObjectManager::Start(uint32_t mask)
{
    return StartFrom(0, mask);
}

kubObject* kubObjectManager::StartFrom(uint32_t slot)
{
    return StartFrom(slot, ~0u);
}

kubObject* kubObjectManager::StartFrom(uint32_t slot, uint32_t mask)
{
    // A slot at or past the end simply yields null.
    cursor = slot;
    return Scan(mask);
}

kubObject* kubObjectManager::Next()
{
    return Scan(~0u);
}

kubObject* kubObjectManager::Next(uint32_t mask)
{
    return Scan(mask);
}

// ---- Lookup -------------------------------------------------------------------------------------------------------

int32_t kubObjectManager::Find(const kubObject* object) const
{
    // Linear search by pointer; null or absent gives -1.
    if (!object) return -1;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == object) return static_cast<int32_t>(i);
    return -1;
}

kubObject* kubObjectManager::Find(int32_t fileIndex, int32_t indexInFile) const
{
    // -1 in either index means the caller has no file identity to match, so nothing is searched.
    if (fileIndex == -1 || indexInFile == -1) return nullptr;
    for (const auto& object : objects)
        if (object && object->fileIndex == fileIndex && object->indexInFile == indexInFile) return object.get();
    return nullptr;
}

kubObject* kubObjectManager::FindByIndex(int32_t slot) const
{
    // Out-of-range and empty slots both give null.
    if (slot < 0 || static_cast<size_t>(slot) >= objects.size()) return nullptr;
    return objects[static_cast<size_t>(slot)].get();
}

// Matches on the stored objectIndex rather than on the slot position.
kubObject* kubObjectManager::FindByLoop(uint32_t objectIndex) const
{
    for (const auto& object : objects)
        if (object && object->objectIndex == objectIndex) return object.get();
    return nullptr;
}

// ---- Relations ----------------------------------------------------------------------------------------------------
// Every chain walk takes at most one step per slot: a longer walk can only be going round a cycle.
// A parentIndex naming an empty or out-of-range slot ends the chain as -1 would.

kubObject* kubObjectManager::Parent(const kubObject* object) const
{
    // The object must be non-null; only -1 is tested before the bounds-checked slot lookup.
    return object->parentIndex == -1 ? nullptr : FindByIndex(object->parentIndex);
}

kubObject* kubObjectManager::GetParentObject(kubObject* object) const
{
    if (!object) return nullptr;
    kubObject* top = nullptr;
    // When worldMatrices already holds the top object, the cached answer is used and no walk is
    // made.
    if (worldMatrices.Top(object, top)) return top;
    // Stops after Size() steps; on a cycle, the object reached at that point is returned rather
    // than a true root.
    for (uint32_t steps = 0, size = Size(); steps < size; ++steps) {
        kubObject* parent = Parent(object);
        if (!parent) break;
        object = parent;
    }
    return object;
}

bool kubObjectManager::IsHidden(const kubObject* object) const
{
    if (!object) return false;
    // Besides the object's own flag, only the wall parent's flag counts; the objects between them
    // are not checked.
    if (object->hidden) return true;
    const int32_t wall = GetParentToWall(object);
    if (wall == -1) return false;
    const kubObject* wallObject = FindByIndex(wall);
    return wallObject && wallObject->hidden;
}

int32_t kubObjectManager::GetParentToWall(const kubObject* object) const
{
    int32_t held;
    if (worldMatrices.WallParent(object, held)) return held;
    // Returns the nearest wallParentIndex found going up the chain, checking the object itself
    // first.
    for (uint32_t steps = 0, size = Size(); object && steps <= size; ++steps) {
        if (object->wallParentIndex != -1) return object->wallParentIndex;
        object = Parent(object);
    }
    return -1;
}

bool kubObjectManager::IsPickableInChain(const kubObject* object) const
{
    bool held = false;
    if (worldMatrices.PickableInChain(object, held)) return held;
    for (uint32_t steps = 0, size = Size(); object && steps <= size; ++steps) {
        // Only a model's own flag counts here; clones in the chain are not looked through.
        if (object->kind == KUB_MODEL && static_cast<const kubModel*>(object)->pickable) return true;
        object = Parent(object);
    }
    return false;
}

bool kubObjectManager::IsFirstPickable(const kubObject* object) const
{
    if (!object) return false;
    // Scans slots from 0 up to the object's own index within the same file. The first pickable
    // model, or clone of a pickable source, decides the answer, which is true only if that
    // candidate is the object itself.
    const size_t last = object->objectIndex;
    for (size_t i = 0; i <= last && i < objects.size(); ++i) {
        const kubObject* candidate = objects[i].get();
        if (!candidate || candidate->fileIndex != object->fileIndex) continue;
        const kubModel* model = nullptr;
        if (candidate->kind == KUB_MODEL)
            model = static_cast<const kubModel*>(candidate);
        else if (candidate->kind == KUB_CLONE)
            model = static_cast<const kubClone*>(candidate)->source;
        if (model && model->pickable) return candidate == object;
    }
    return false;
}

bool kubObjectManager::IsChild(const kubObject* parent, const kubObject* child) const
{
    // hasChildren gives a quick reject before any walk.
    if (!parent || !child || !parent->hasChildren) return false;
    // Widening to int64 keeps the comparison with the signed parentIndex exact; comparing int32
    // with uint32 directly would turn -1 into a huge unsigned value.
    const int64_t target = parent->objectIndex;
    for (uint32_t steps = 0, size = Size(); child && steps < size; ++steps) {
        if (child->parentIndex == -1) return false;
        if (child->parentIndex == target) return true;
        child = Parent(child);
    }
    return false;
}

bool kubObjectManager::IsChildOrGroupChild(const kubObject* parent, const kubObject* child, bool withGroup) const
{
    if (!parent || !child || parent == child) return false;
    // Group membership counts only when asked for and when the parent has a group.
    const bool byGroup = withGroup && parent->groupId != -1;
    if (!parent->hasChildren && !byGroup) return false;
    const int64_t target = parent->objectIndex;
    for (uint32_t steps = 0, size = Size(); child && steps < size; ++steps) {
        // The group test runs at every step, so any ancestor of the child that shares the parent's
        // group also counts.
        if (byGroup && child->groupId == parent->groupId) return true;
        if (child->parentIndex == target) return true;
        if (child->parentIndex == -1) return false;
        child = Parent(child);
    }
    return false;
}

bool kubObjectManager::IsGroupChild(const kubObject* a, const kubObject* b) const
{
    // True when b, or any ancestor of b, shares a's group; a itself and groupless a never qualify.
    if (!a || !b || a == b || a->groupId == -1) return false;
    for (uint32_t steps = 0, size = Size(); b && steps <= size; ++steps) {
        if (b->groupId == a->groupId) return true;
        b = Parent(b);
    }
    return false;
}

bool kubObjectManager::IsRelated(const kubObject* a, const kubObject* b) const
{
    if (!a || !b) return false;
    // onChain is true when wanted is from itself or one of its ancestors; trying both directions
    // catches either object being an ancestor of the other.
    auto onChain = [this](const kubObject* from, const kubObject* wanted) {
        for (uint32_t steps = 0, size = Size(); from && steps <= size; ++steps) {
            if (from == wanted) return true;
            from = Parent(from);
        }
        return false;
    };
    return onChain(a, b) || onChain(b, a);
}

// ---- Scene box and clearing ---------------------------------------------------------------------------------------

void kubObjectManager::GetSceneBox(_D3DVECTOR& min, _D3DVECTOR& max) const
{
    // With no models, the result stays inverted, with min above max.
    min = {FLT_MAX, FLT_MAX, FLT_MAX};
    max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const auto& object : objects) {
        // Only model boxes are folded in; other kinds do not widen the scene box.
        if (!object || object->kind != KUB_MODEL) continue;
        GetMinimumVector(min, object->boxMin);
        GetMaximumVector(max, object->boxMax);
    }
}

void kubObjectManager::Clear()
{
    // Destroying the unique_ptrs frees every object; shrink_to_fit then returns the slot storage
    // too.
    objects.clear();
    objects.shrink_to_fit();
    nextSlot = 0;
    countDummy = countModel = countLight = countCamera = countClone = 0;
    countParticle = countBillboard = countBone = countSkin = 0;
}

// ---- kubModel::Create ---------------------------------------------------------------------------------------------

uint32_t kubModel::Create(uint32_t attributeCount, uint32_t vertexCount, kubModel* source)
{
    kubModel& model = *this;
    // The counts are zeroed up front, so any failure leaves the model reporting no attributes and
    // no vertices.
    model.attributeCount = 0;
    model.vertexCount = 0;
    // A source model must already have vertices and at least as many as requested.
    if (source && (!source->vertices || source->vertexCount < vertexCount)) return 0;
    try {
        // The parts are held in a unique_ptr until the end, so a throw while allocating vertices
        // frees them.
        std::unique_ptr<kubAttribute[]> attributes(new kubAttribute[attributeCount]);
        if (source) {
            // The vertex array is shared with the source; sharedVertices = 1 marks the model as
            // not its sole owner.
            model.vertices = source->vertices;
            model.sharedVertices = 1;
        } else {
            model.vertices = std::shared_ptr<_D3DVECTOR[]>(new _D3DVECTOR[vertexCount]);
            model.sharedVertices = 0;
        }
        model.attributes = std::move(attributes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The counts are set only after every allocation has succeeded.
    model.attributeCount = attributeCount;
    model.vertexCount = vertexCount;
    return 1;
}
