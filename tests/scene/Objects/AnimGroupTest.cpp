/*
 * Exercises CPlaylist, a singly linked list of playing animation groups behind a sentinel head
 * with index -1. Add resets a group to its first frames, then either appends a node or restarts
 * the group's existing node in place. When two listed groups animate the same object, the later
 * node takes it over by marking the earlier group's element done. The tests also cover removal by
 * index, dropping ended groups, Clear, and Repoint, which rebinds node pointers after the group
 * vector has moved or shrunk.
 */
#include "AnimGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

ANIMGROUPELEM Element(uint32_t object, uint32_t start, uint32_t end)
{
    ANIMGROUPELEM e;
    e.objectIndex = object;
    e.startFrame = start;
    e.endFrame = end;
    // The length is the absolute frame distance, so a reversed range 20→5 has length 15.
    e.length = end > start ? end - start : start - end;
    return e;
}

ANIMGROUP Group(int32_t index, std::vector<ANIMGROUPELEM> elements)
{
    ANIMGROUP g;
    g.groupIndex = index;
    g.elements = std::move(elements);
    // Groups start marked ended, so that Add's reset to 0 can be seen.
    g.ended = 1;
    return g;
}

std::vector<int32_t> Order(const CPlaylist& list)
{
    std::vector<int32_t> order;
    // Starts at First(), the node after the head, and follows the owning next pointers.
    for (CPlaylist::Node* n = list.First(); n; n = n->next.get())
        order.push_back(n->groupIndex);
    return order;
}

} // namespace

TEST(Playlist, NewListHasOnlyItsHead)
{
    CPlaylist list;
    ASSERT_TRUE(list.head);
    EXPECT_EQ(list.head->groupIndex, -1);
    EXPECT_EQ(list.head->group, nullptr);
    EXPECT_TRUE(list.IsEmpty());
    // RemoveDuplicates on a list holding only its head leaves it empty.
    list.RemoveDuplicates();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Playlist, AddResetsTheGroupToItsFirstFrames)
{
    std::vector<ANIMGROUP> groups{Group(0, {Element(1, 20, 5), Element(2, 0, 30)})};
    ANIMGROUP& g = groups[0];
    g.framesPlayed = 12;
    g.elements[0].done = 1;
    g.elements[0].currentFrame = 9;
    g.elements[1].currentFrame = 17;

    CPlaylist list;
    // Element 0 runs from 20 down to 5, so Add flags it reversed and places it on frame 20.
    // Element 1 runs forward from frame 0.
    list.Add(0, &g);

    EXPECT_EQ(g.framesPlayed, 0u);
    EXPECT_EQ(g.ended, 0u);
    EXPECT_EQ(g.elements[0].done, 0u);
    EXPECT_EQ(g.elements[0].currentFrame, 20u) << "a reversed element starts at its start frame";
    EXPECT_EQ(g.elements[0].reversed, 1u);
    EXPECT_EQ(g.elements[1].currentFrame, 0u);
    EXPECT_EQ(g.elements[1].reversed, 0u);
    ASSERT_EQ(Order(list), std::vector<int32_t>{0});
    EXPECT_EQ(list.First()->group, &g);
}

TEST(Playlist, AddingAPlayingGroupRestartsItInPlace)
{
    std::vector<ANIMGROUP> groups{Group(0, {Element(1, 0, 10)}), Group(1, {Element(2, 0, 10)}),
                                  Group(2, {Element(3, 0, 10)}), Group(3, {Element(4, 0, 10)})};
    CPlaylist list;
    list.Add(3, &groups[3]);
    list.Add(1, &groups[1]);
    // Puts group 3 partway through its frames before it is added again.
    groups[3].framesPlayed = 7;
    groups[3].elements[0].currentFrame = 7;

    list.Add(3, &groups[3]);

    EXPECT_EQ(Order(list), (std::vector<int32_t>{3, 1})) << "one node for group 3, still first";
    EXPECT_EQ(groups[3].framesPlayed, 0u);
    EXPECT_EQ(groups[3].elements[0].currentFrame, 0u);
}

TEST(Playlist, TheGroupAddedLastOwnsASharedObject)
{
    std::vector<ANIMGROUP> groups{Group(0, {}), Group(1, {Element(7, 0, 10), Element(8, 0, 10)}),
                                  Group(2, {Element(7, 5, 15)})};
    CPlaylist list;
    list.Add(1, &groups[1]);
    // Group 2 also animates object 7 and was added after group 1, so group 1's element for object
    // 7 is marked done.
    list.Add(2, &groups[2]);

    EXPECT_EQ(groups[1].elements[0].done, 1u) << "group 2 took object 7 over";
    EXPECT_EQ(groups[1].elements[1].done, 0u) << "object 8 is group 1's alone";
    EXPECT_EQ(groups[2].elements[0].done, 0u);

    // Restarting group 1 clears its marks, but its node is still before group 2's, so object 7 stays with group 2.
    list.Add(1, &groups[1]);
    EXPECT_EQ(groups[1].elements[0].done, 1u);
    EXPECT_EQ(groups[2].elements[0].done, 0u);
}

TEST(Playlist, RemovingNodes)
{
    std::vector<ANIMGROUP> groups{Group(0, {Element(1, 0, 1)}), Group(1, {Element(2, 0, 1)}),
                                  Group(2, {Element(3, 0, 1)}), Group(3, {Element(4, 0, 1)})};
    CPlaylist list;
    for (int32_t i = 0; i < 4; ++i)
        list.Add(i, &groups[static_cast<size_t>(i)]);

    // Remove reports whether it found a node with that index.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(2)) << "already gone";
    EXPECT_EQ(Order(list), (std::vector<int32_t>{0, 1, 3}));

    groups[0].ended = 1;
    groups[3].ended = 1;
    // Every node whose group has ended set is dropped, here 0 and 3, which leaves 1.
    list.RemoveEnded();
    EXPECT_EQ(Order(list), std::vector<int32_t>{1});

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_TRUE(list.head) << "the head survives a clear";
}

TEST(Playlist, RepointFollowsAGrownGroupList)
{
    std::vector<ANIMGROUP> groups{Group(0, {Element(1, 0, 1)}), Group(1, {Element(2, 0, 1)})};
    CPlaylist list;
    list.Add(1, &groups[1]);
    list.Add(0, &groups[0]);

    std::vector<ANIMGROUP> grown = groups; // the list moved
    grown.push_back(Group(2, {}));
    // Each node is looked up by its groupIndex in the new vector, and the nodes keep their order.
    list.Repoint(grown);
    EXPECT_EQ(Order(list), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(list.First()->group, &grown[1]);
    EXPECT_EQ(list.First()->next->group, &grown[0]);

    std::vector<ANIMGROUP> shrunk(1);
    // shrunk holds only index 0, so the node for group 1 is removed and the node for group 0 is
    // rebound.
    list.Repoint(shrunk);
    EXPECT_EQ(Order(list), std::vector<int32_t>{0}) << "a node past the list is dropped, not left dangling";
    EXPECT_EQ(list.First()->group, &shrunk[0]);
}

TEST(Playlist, NullGroupIsIgnored)
{
    CPlaylist list;
    // A null group adds no node.
    list.Add(4, nullptr);
    EXPECT_TRUE(list.IsEmpty());
}
