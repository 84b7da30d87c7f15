// World matrices of a table's objects: walked up one chain, or held for all objects at once.
// Sections: the walk - holding - computing - lookup.
#include "WorldMatrices.h"

#include "KubMath.h"
#include "ObjectManager.h"
#include "SceneObject.h"

namespace
{

enum : uint8_t { Unseen, OnPath, Done, Walked };

// T(-centre) x local x file, multiplied in the walk's order.
_D3DMATRIX OwnMatrix(const kubObject& o)
{
    _D3DMATRIX m;
    D3DXMatrixTranslation(&m, -o.centre.x, -o.centre.y, -o.centre.z);
    MultiplyMatrix(m, o.localMatrix);
    MultiplyMatrix(m, o.fileMatrix);
    return m;
}

bool PickableModel(const kubObject& o)
{
    return o.kind == KUB_MODEL && static_cast<const kubModel&>(o).pickable;
}

} // namespace

// ---- The walk -----------------------------------------------------------------------------------------------------

_D3DMATRIX WalkWorldMatrix(const kubObjectManager& table, const kubObject& object, const _D3DMATRIX* after)
{
    _D3DMATRIX m = OwnMatrix(object);
    const kubObject* top = &object;
    // At most one step per slot: a damaged chain that loops ends here instead of spinning.
    for (uint32_t steps = table.Size(); steps > 0; --steps) {
        const kubObject* parent = table.FindByIndex(top->parentIndex);
        if (!parent) break;
        MultiplyMatrix(m, parent->localMatrix);
        MultiplyMatrix(m, parent->fileMatrix);
        top = parent;
    }
    if (const kubObject* wall = table.FindByIndex(top->wallParentIndex)) MultiplyMatrix(m, wall->localMatrix);
    if (after) MultiplyMatrix(m, *after);
    return m;
}

// ---- Holding ------------------------------------------------------------------------------------------------------

void kubWorldMatrices::Hold(const kubObjectManager& table, const _D3DMATRIX* after)
{
    if (holds_++ != 0) return;
    Compute(table, after);
    table_ = &table;
}

void kubWorldMatrices::Release()
{
    if (holds_ != 0 && --holds_ == 0) table_ = nullptr;
}

// ---- Computing ----------------------------------------------------------------------------------------------------

void kubWorldMatrices::Compute(const kubObjectManager& table, const _D3DMATRIX* after)
{
    const uint32_t size = table.Size();
    entries_.resize(size);
    state_.assign(size, Unseen);
    for (uint32_t slot = 0; slot < size; ++slot) {
        if (state_[slot] != Unseen || !table.FindByIndex(int32_t(slot))) continue;
        // Up from the slot to the first object done already, or to the top; path_ holds the way, lowest first.
        path_.clear();
        bool cycle = false;
        for (uint32_t at = slot;;) {
            state_[at] = OnPath;
            path_.push_back(at);
            const int32_t parent = table.FindByIndex(int32_t(at))->parentIndex;
            if (!table.FindByIndex(parent) || state_[uint32_t(parent)] == Done) break;
            if (state_[uint32_t(parent)] != Unseen) {
                cycle = true; // back onto the way, or into a cycle found before
                break;
            }
            at = uint32_t(parent);
        }
        if (cycle)
            WalkCycle(table, after);
        else
            ComputeDown(table, after);
    }
}

void kubWorldMatrices::ComputeDown(const kubObjectManager& table, const _D3DMATRIX* after)
{
    for (size_t i = path_.size(); i-- > 0;) {
        const uint32_t slot = path_[i];
        kubObject& o = *table.FindByIndex(int32_t(slot));
        Entry& e = entries_[slot];
        _D3DMATRIX own = OwnMatrix(o), chain = o.localMatrix;
        MultiplyMatrix(chain, o.fileMatrix);
        if (table.FindByIndex(o.parentIndex)) {
            const Entry& up = entries_[uint32_t(o.parentIndex)];
            MultiplyMatrix(e.world, own, up.chain);
            MultiplyMatrix(e.chain, chain, up.chain);
            e.wall = o.wallParentIndex != -1 ? o.wallParentIndex : up.wall;
            e.top = up.top;
            e.pickable = PickableModel(o) || up.pickable;
        } else {
            // The top: its wall and then after close every chain below it, in the walk's order.
            if (const kubObject* wall = table.FindByIndex(o.wallParentIndex)) {
                MultiplyMatrix(own, wall->localMatrix);
                MultiplyMatrix(chain, wall->localMatrix);
            }
            if (after) {
                MultiplyMatrix(own, *after);
                MultiplyMatrix(chain, *after);
            }
            e.world = own;
            e.chain = chain;
            e.wall = o.wallParentIndex;
            e.top = &o;
            e.pickable = PickableModel(o);
        }
        state_[slot] = Done;
    }
}

void kubWorldMatrices::WalkCycle(const kubObjectManager& table, const _D3DMATRIX* after)
{
    // A chain that loops has no top to start from: each object on it, or leading into it, keeps what the bounded
    // walk gives. Scene files cannot hold such a chain (the reader refuses them), so this stays rare.
    for (uint32_t slot : path_) {
        kubObject& o = *table.FindByIndex(int32_t(slot));
        Entry& e = entries_[slot];
        e.world = WalkWorldMatrix(table, o, after);
        e.wall = table.GetParentToWall(&o);
        e.top = table.GetParentObject(&o);
        e.pickable = table.IsPickableInChain(&o);
        state_[slot] = Walked;
    }
}

// ---- Lookup -------------------------------------------------------------------------------------------------------

const kubWorldMatrices::Entry* kubWorldMatrices::Find(const kubObject* object) const
{
    if (!table_ || !object || object->objectIndex >= state_.size()) return nullptr;
    const uint32_t slot = object->objectIndex;
    if (table_->FindByIndex(int32_t(slot)) != object || state_[slot] < Done) return nullptr;
    return &entries_[slot];
}

const _D3DMATRIX* kubWorldMatrices::World(const kubObject* object) const
{
    const Entry* e = Find(object);
    return e ? &e->world : nullptr;
}

bool kubWorldMatrices::WallParent(const kubObject* object, int32_t& wall) const
{
    const Entry* e = Find(object);
    if (e) wall = e->wall;
    return e != nullptr;
}

bool kubWorldMatrices::Top(const kubObject* object, kubObject*& top) const
{
    const Entry* e = Find(object);
    if (e) top = e->top;
    return e != nullptr;
}

bool kubWorldMatrices::PickableInChain(const kubObject* object, bool& pickable) const
{
    const Entry* e = Find(object);
    if (e) pickable = e->pickable;
    return e != nullptr;
}
