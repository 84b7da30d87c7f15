// Animation groups of a scene and the playlist of groups being played.
// A group is a list of elements, each playing one object's keyframe tracks over a frame range. The player keeps all
// groups of all loaded files in one list and the playing ones in a CPlaylist, whose nodes point into that list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One element: one object played over a frame range.
struct ANIMGROUPELEM {
    uint32_t objectIndex = 0; // slot number of the animated object
    uint32_t startFrame = 0;
    uint32_t endFrame = 0;     // below startFrame the element plays backwards
    uint32_t length = 0;       // |endFrame - startFrame| frame steps
    uint32_t playMode = 0;     // 0 once, 1 loop, 2 once and then start nextGroup
    uint32_t nextGroup = 0;    // group started by a mode-2 element when it ends (index in the player's group list)
    uint32_t currentFrame = 0; // frame the element shows next
    uint32_t done = 0;         // finished, or a later group has taken the object over
    uint32_t reversed = 0;     // 1 when endFrame < startFrame
};

struct ANIMGROUP {
    int32_t groupIndex = 0; // index of the group within its scene file
    std::vector<ANIMGROUPELEM> elements;
    uint32_t framesPlayed = 0;   // frame steps since the group was (re)started
    uint32_t ended = 0;          // 1 once every element is done
    uint32_t visited = 0;        // marker for walks along a chain of groups
    uint32_t length = 0;         // largest element length
    uint32_t animatesCamera = 0; // 1 when an element animates a camera
    uint32_t triggered = 0;      // 1 when a material part's trigger started the group
};

// The groups being played, in the order they were first added. Each group index occurs at most once.
// Walk it as: for (CPlaylist::Node* n = list.First(); n; n = n->next.get()).
class CPlaylist
{
public:
    struct Node {
        int32_t groupIndex = -1;    // -1 in the head
        ANIMGROUP* group = nullptr; // borrowed from the player's group list; null in the head
        std::unique_ptr<Node> next;
    };

    CPlaylist();
    ~CPlaylist();
    CPlaylist(const CPlaylist&) = delete;
    CPlaylist& operator=(const CPlaylist&) = delete;

    // Starts a group, or restarts it in place when it is already listed; then marks take-overs (RemoveDuplicates).
    // A null group is ignored.
    void Add(int32_t groupIndex, ANIMGROUP* group);
    // Every element of an earlier node's group whose object a later node's group also animates becomes done.
    void RemoveDuplicates();

    // Unlinks and frees the first node of that group; false when there is none.
    bool Remove(int32_t groupIndex);
    // Unlinks and frees every node whose group has ended.
    void RemoveEnded();
    // Frees every node but the head.
    void Clear();
    // Points every node at groups[groupIndex], after the group list has grown; a node whose index lies outside the
    // list is dropped rather than left dangling.
    void Repoint(std::vector<ANIMGROUP>& groups);

    Node* First() const { return head->next.get(); } // null when empty
    bool IsEmpty() const { return !head->next; }

    std::unique_ptr<Node> head;
};
