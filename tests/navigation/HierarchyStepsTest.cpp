// The steps that ask about many objects' chains at once, over hierarchies built in code: picking by ray and by the
// renderer, the camera's collision, snapping to boxes, the scene and room boxes, the drag's move box, collision,
// floor and carrying piece, and landing. Each step holds the world matrices while it runs; its answers must be
// exactly those it gives when every chain is walked, also right after the root of the hierarchy has moved.
#include "ChainsWalked.h"
#include "PieceScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using piece_scene::Block;
using piece_scene::ViewScene;

const std::vector<Block> kBlock = {{{-10, 0, -10}, {10, 40, 10}}};
const std::vector<Block> kWall = {{{-60, 0, -5}, {60, 250, 5}}};

// A piece, or a room wall, of a hierarchy. Offsets are whole units without turns, so a world matrix multiplied up
// the chain in any order has the same bits, and the answers can be compared exactly.
struct Node {
    _D3DVECTOR at;       // from the parent, else from the wall, else in the world
    int32_t parent = -1; // node numbers
    int32_t wall = -1;
    int32_t group = -1;
    bool isWall = false;
};

struct Hierarchy {
    const char* name;
    std::vector<Node> nodes;
};

// Each piece one step on from the one before and sunk a little into it, every third lifted; listed from the root
// down, or from the deepest piece up.
Hierarchy DeepChain(const char* name, bool childrenFirst)
{
    const int32_t n = 10;
    Hierarchy h{name, {}};
    for (int32_t i = 0; i < n; ++i) {
        Node node;
        node.at = i == 0 ? _D3DVECTOR{-110, 0, 20} : _D3DVECTOR{16, i % 3 == 0 ? 10.0f : 0.0f, 12};
        node.parent = i - 1;
        h.nodes.push_back(node);
    }
    if (childrenFirst) {
        std::vector<Node> reversed(h.nodes.rbegin(), h.nodes.rend());
        for (Node& node : reversed)
            node.parent = node.parent == -1 ? -1 : n - 1 - node.parent;
        h.nodes = reversed;
    }
    return h;
}

std::vector<Hierarchy> Hierarchies()
{
    std::vector<Hierarchy> all;
    all.push_back({"flat",
                   {{{-100, 0, 40}},
                    {{-40, 0, 40}},
                    {{20, 0, 40}},
                    {{80, 0, 40}},
                    {{-70, 0, 120}},
                    {{50, 20, 120}},
                    {{-85, 20, 50}}}});
    all.push_back(DeepChain("deep chain", false));
    all.push_back(DeepChain("deep chain listed from its end", true));
    Hierarchy tree{"wide tree", {{{0, 0, 60}}}};
    for (int32_t c = 0; c < 3; ++c) {
        tree.nodes.push_back({{float(c - 1) * 70, 0, -30}, 0});
        const int32_t child = int32_t(tree.nodes.size()) - 1;
        tree.nodes.push_back({{-9, 0, 26}, child});
        tree.nodes.push_back({{9, 5, 26}, child});
    }
    all.push_back(tree);
    // A wall with a piece hung on it and a piece hanging from that one; two grouped pieces, one carrying a child.
    all.push_back({"pieces on a wall and in groups",
                   {{{0, 0, 200}, -1, -1, -1, true},
                    {{-40, 100, -20}, -1, 0},
                    {{30, -30, 0}, 1},
                    {{-80, 0, 40}, -1, -1, 7},
                    {{40, 0, 40}, -1, -1, 7},
                    {{0, 30, 5}, 4}}});
    return all;
}

// The hierarchy's nodes in slots 1.. after a floor in slot 0, linked as a loaded file links them.
std::vector<kubModel*> Build(ViewScene& v, const Hierarchy& h)
{
    v.pieces.Floor(-300, -150, 300, 400);
    std::vector<kubModel*> models;
    for (size_t i = 0; i < h.nodes.size(); ++i) {
        const Node& n = h.nodes[i];
        const std::string name = "furn_n" + std::to_string(i);
        models.push_back(n.isWall ? v.pieces.Add("w" + std::to_string(i), {kWall}, {"w_R"}, 0, RoomKindWall)
                                  : v.pieces.Add(name, {kBlock}, {name}));
        v.pieces.Place(models.back(), n.at);
    }
    auto slot = [&](int32_t node) { return node == -1 ? -1 : int32_t(models[size_t(node)]->objectIndex); };
    for (size_t i = 0; i < h.nodes.size(); ++i) {
        kubModel& m = *models[i];
        m.parentIndex = slot(h.nodes[i].parent);
        m.wallParentIndex = slot(h.nodes[i].wall);
        m.groupId = h.nodes[i].group;
        if (m.parentIndex != -1) ++models[size_t(h.nodes[i].parent)]->hasChildren;
    }
    for (kubModel* m : models) {
        const kubObject* top = v.p.objects.GetParentObject(m);
        m->boxParentIndex = top == m ? -1 : int32_t(top->objectIndex);
    }
    return models;
}

// Every answer by step, as numbers.
using Answers = std::map<std::string, std::vector<float>>;

int32_t SlotOf(const kubObject* o)
{
    return o ? int32_t(o->objectIndex) : -1;
}

void Picks(ViewScene& v, const std::string& when, Answers& a)
{
    for (const float alpha : {1.0f, 0.5f})
        for (const int32_t ray : {1, 0}) {
            v.p.display.wallalpha = alpha;
            v.p.nav.useRay = ray;
            std::vector<float>& out =
                a[when + (ray ? "ray pick" : "renderer pick") + (alpha < 1 ? ", walls see-through" : "")];
            for (int y = 4; y < ViewScene::kHeight; y += 8)
                for (int x = 4; x < ViewScene::kWidth; x += 8) {
                    const bool hit = v.p.PickAttribute(x, y);
                    const kubModel* m = CQenPlyr::ModelOf(v.p.edit.pick.object);
                    const kubAttribute* part = v.p.edit.pick.attribute;
                    out.insert(out.end(), {float(hit), float(SlotOf(v.p.edit.pick.object)),
                                           m && part ? float(part - m->attributes.get()) : -1.0f, v.p.edit.pick.depth});
                }
        }
    v.p.display.wallalpha = 1;
}

void Boxes(ViewScene& v, const std::string& when, Answers& a)
{
    _D3DVECTOR min, max;
    v.p.GetSceneBox(min, max);
    a[when + "scene box"] = {min.x, min.y, min.z, max.x, max.y, max.z};
    v.p.GetRoomBox(min, max);
    a[when + "room box"] = {min.x, min.y, min.z, max.x, max.y, max.z};
}

void CameraCollisions(ViewScene& v, const std::string& when, Answers& a)
{
    std::vector<float>& out = a[when + "camera collision"];
    for (float x = -150; x <= 150; x += 25)
        for (const float y : {20.0f, 110.0f}) {
            _D3DVECTOR to{x, y, 350};
            const bool met = v.p.CheckCollision({x, y, -150}, to);
            out.insert(out.end(), {float(met), to.x, to.y, to.z});
        }
}

void Snaps(ViewScene& v, Answers& a)
{
    std::vector<float>& out = a["snapping"];
    for (float x = -120; x <= 120; x += 30)
        for (float z = 0; z <= 200; z += 40) {
            _D3DVECTOR point{x, 20, z};
            v.p.SnapToBB(point);
            out.insert(out.end(), {point.x, point.y, point.z});
        }
}

// Each piece selected in turn: its move box, whether it collides and with what, whether it keeps above the floor,
// and the carrying piece over and under it.
void DragChecks(ViewScene& v, const std::vector<kubModel*>& models, Answers& a)
{
    std::vector<float>& out = a["drag checks"];
    for (kubModel* m : models) {
        v.pieces.Select(m);
        v.p.GetMoveBB();
        out.insert(out.end(), std::begin(v.p.drag.moveBox), std::end(v.p.drag.moveBox));
        v.p.edit.hitObject = nullptr;
        const int collides = v.p.IsCollide();
        int top = -1;
        const int over = v.p.IsInBB(top);
        out.insert(out.end(), {float(collides), float(SlotOf(v.p.edit.hitObject)), float(v.p.IsAboveFloor()),
                               float(over), float(top)});
    }
}

// Each piece in turn lifted and set down: where it comes to rest and on what.
void Landings(ViewScene& v, const std::vector<kubModel*>& models, Answers& a)
{
    std::vector<float>& out = a["landing"];
    for (kubModel* m : models) {
        if (m->roomKind == RoomKindWall) continue;
        v.pieces.Select(m);
        v.p.GetMoveBB();
        v.pieces.Place(m, {m->offsetPosition.x, m->offsetPosition.y + 15, m->offsetPosition.z});
        const kubObject* support = v.p.Landing();
        out.insert(out.end(), {m->offsetPosition.x, m->offsetPosition.y, m->offsetPosition.z, float(SlotOf(support))});
    }
}

Answers AnswersOf(const Hierarchy& h, bool walked)
{
    ViewScene v;
    EXPECT_EQ(v.rig.initResult, 0);
    const std::vector<kubModel*> models = Build(v, h);
    std::unique_ptr<ChainsWalked> walking(walked ? new ChainsWalked(v.p.objects) : nullptr);
    Answers a;
    Picks(v, "", a);
    Boxes(v, "", a);
    CameraCollisions(v, "", a);
    Snaps(v, a);
    DragChecks(v, models, a);
    // The hierarchy's root moves: every step that follows sees the whole hierarchy where it now is.
    v.pieces.Place(models[0],
                   {models[0]->offsetPosition.x + 7, models[0]->offsetPosition.y, models[0]->offsetPosition.z + 3});
    Picks(v, "after a move: ", a);
    Boxes(v, "after a move: ", a);
    CameraCollisions(v, "after a move: ", a);
    Landings(v, models, a);
    return a;
}

// How many of the answers' entries at stride, from first, are not 0: a check that the scene gives the steps
// something to meet.
int Met(const std::vector<float>& answers, size_t first, size_t stride)
{
    int met = 0;
    for (size_t i = first; i < answers.size(); i += stride)
        met += answers[i] != 0;
    return met;
}

} // namespace

TEST(HierarchySteps, HeldAnswersAreTheWalkedAnswers)
{
    for (const Hierarchy& h : Hierarchies()) {
        const Answers held = AnswersOf(h, false), walked = AnswersOf(h, true);
        ASSERT_EQ(held.size(), walked.size()) << h.name;
        for (const auto& [step, answers] : held) {
            const std::vector<float>& expected = walked.at(step);
            ASSERT_EQ(answers.size(), expected.size()) << h.name << ", " << step;
            for (size_t i = 0; i < answers.size(); ++i)
                EXPECT_EQ(std::memcmp(&answers[i], &expected[i], sizeof(float)), 0)
                    << h.name << ", " << step << " [" << i << "]: held " << answers[i] << ", walked " << expected[i];
        }
        EXPECT_GT(Met(held.at("ray pick"), 0, 4), 0) << h.name;
        EXPECT_GT(Met(held.at("renderer pick"), 0, 4), 0) << h.name;
        EXPECT_GT(Met(held.at("camera collision"), 0, 4), 0) << h.name;
        EXPECT_GT(Met(held.at("drag checks"), 6, 11), 0) << h.name << ": some piece collides";
    }
}
