// The playlist of animation groups: starting and restarting groups, take-over marks, unlinking nodes.
#include "AnimGroup.h"

#include <utility>

namespace
{

// Back to the first frame of every element; the group plays again from its start.
void ResetGroup(ANIMGROUP& group)
{
    group.framesPlayed = 0;
    group.ended = 0;
    for (ANIMGROUPELEM& e : group.elements) {
        e.done = 0;
        e.currentFrame = e.startFrame;
        if (e.endFrame < e.startFrame) e.reversed = 1;
    }
}

bool Animates(const ANIMGROUP& group, uint32_t objectIndex)
{
    for (const ANIMGROUPELEM& e : group.elements)
        if (e.objectIndex == objectIndex) return true;
    return false;
}

// Unlinks the node after `prev`; the node is freed on return.
void UnlinkAfter(CPlaylist::Node& prev)
{
    std::unique_ptr<CPlaylist::Node> victim = std::move(prev.next);
    prev.next = std::move(victim->next);
}

} // namespace

CPlaylist::CPlaylist() : head(std::make_unique<Node>()) {}

CPlaylist::~CPlaylist()
{
    Clear();
}

void CPlaylist::Add(int32_t groupIndex, ANIMGROUP* group)
{
    if (!group) return;
    Node* node = nullptr;
    Node* last = head.get();
    for (Node* n = First(); n; n = n->next.get()) {
        last = n;
        if (n->groupIndex == groupIndex) {
            node = n;
            break;
        }
    }
    if (!node) {
        last->next = std::make_unique<Node>();
        node = last->next.get();
    }
    node->groupIndex = groupIndex;
    node->group = group;
    ResetGroup(*group);
    RemoveDuplicates();
}

void CPlaylist::RemoveDuplicates()
{
    for (Node* a = First(); a; a = a->next.get()) {
        for (Node* b = a->next.get(); b; b = b->next.get()) {
            for (ANIMGROUPELEM& e : a->group->elements)
                if (Animates(*b->group, e.objectIndex)) e.done = 1;
        }
    }
}

bool CPlaylist::Remove(int32_t groupIndex)
{
    for (Node* prev = head.get(); prev->next; prev = prev->next.get()) {
        if (prev->next->groupIndex == groupIndex) {
            UnlinkAfter(*prev);
            return true;
        }
    }
    return false;
}

void CPlaylist::RemoveEnded()
{
    Node* prev = head.get();
    while (prev->next) {
        if (prev->next->group->ended)
            UnlinkAfter(*prev);
        else
            prev = prev->next.get();
    }
}

void CPlaylist::Clear()
{
    // Iteratively, so that a long list does not recurse through the node destructors.
    while (head && head->next)
        UnlinkAfter(*head);
}

void CPlaylist::Repoint(std::vector<ANIMGROUP>& groups)
{
    Node* prev = head.get();
    while (prev->next) {
        Node* n = prev->next.get();
        if (n->groupIndex >= 0 && static_cast<size_t>(n->groupIndex) < groups.size()) {
            n->group = &groups[static_cast<size_t>(n->groupIndex)];
            prev = n;
        } else {
            UnlinkAfter(*prev);
        }
    }
}
