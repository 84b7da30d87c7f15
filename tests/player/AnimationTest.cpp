// Animation playback and control: frames shown per tick, group ends, loops, reversal, chains, pausing, scrubbing,
// progress, starting by object and by name, the poses of lights, cameras, bones and materials, and stopping.
//
// The animated objects carry a position track whose x equals the frame (keys 0 -> 0 and 1024 -> 1024, linear), so
// the x of an object tells which frame it shows.
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "KubMath.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

ANIMGROUPELEM Elem(uint32_t object, uint32_t start, uint32_t end, uint32_t mode = 0, uint32_t next = 0)
{
    ANIMGROUPELEM e;
    e.objectIndex = object;
    e.startFrame = e.currentFrame = start;
    e.endFrame = end;
    e.length = start > end ? start - end : end - start;
    e.playMode = mode;
    e.nextGroup = next;
    e.reversed = end < start ? 1 : 0;
    return e;
}

void FrameTrack(kubObject& o)
{
    KEYFRAME k0, k1;
    k0.interpolation = k1.interpolation = CKeyframes::Linear;
    k1.frame = 1024;
    k1.value[0] = 1024;
    o.positionTrack.keys = {k0, k1};
}

// A player with `count` dummies of file 0 (slots 0..count-1) that show their frame in position.x.
struct AnimScene {
    TestPlayer p;
    FakeThreeDLib* gl = new FakeThreeDLib;

    explicit AnimScene(uint32_t count = 4)
    {
        p.renderer = gl;
        p.scene.files.resize(1);
        p.scene.files[0].objectCount = static_cast<int32_t>(count);
        p.objects.ReAllocate(count);
        for (uint32_t i = 0; i < count; ++i)
            FrameTrack(*p.objects.AddDummy(0, static_cast<int32_t>(i)));
    }

    int32_t Group(std::vector<ANIMGROUPELEM> elements)
    {
        ANIMGROUP g;
        g.groupIndex = static_cast<int32_t>(p.scene.animGroups.size());
        g.elements = std::move(elements);
        for (const ANIMGROUPELEM& e : g.elements)
            g.length = std::max(g.length, e.length);
        p.scene.animGroups.push_back(g);
        return g.groupIndex;
    }

    kubObject& Obj(int32_t slot) { return *p.objects.FindByIndex(slot); }
    float Shown(int32_t slot) { return Obj(slot).position.x; }
    size_t Ends() const { return p.CallsOf("Fire_OnAnimationGroupEnd").size(); }
    bool Playing(int32_t g) const
    {
        for (const CPlaylist::Node* n = p.playlist.First(); n; n = n->next.get())
            if (n->groupIndex == g) return true;
        return false;
    }

    // The frames object slot shows over `ticks` ticks.
    std::vector<float> Run(int ticks, int32_t slot = 0)
    {
        std::vector<float> shown;
        for (int i = 0; i < ticks; ++i) {
            p.CheckAnimation();
            shown.push_back(Shown(slot));
        }
        return shown;
    }
};

std::vector<float> Range(int from, int to)
{
    std::vector<float> r;
    for (int f = from; from <= to ? f <= to : f >= to; from <= to ? ++f : --f)
        r.push_back(float(f));
    return r;
}

std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// ---- Ticks ---------------------------------------------------------------------------------------------------------

TEST(AnimationStep, OnceGroupShowsElevenFramesAndEndsInTheEleventhStep)
{
    AnimScene s;
    const int32_t g = s.Group({Elem(0, 0, 10)});
    s.p.AddAnimationGroup(g, 0, 0);

    EXPECT_EQ(s.Run(10), Range(0, 9));
    EXPECT_EQ(s.Ends(), 0u);
    EXPECT_TRUE(s.Playing(g));

    EXPECT_TRUE(s.p.CheckAnimation());
    EXPECT_EQ(s.Shown(0), 10.0f);
    EXPECT_EQ(s.p.CallsOf("Fire_OnAnimationGroupEnd"), std::vector<std::string>{"Fire_OnAnimationGroupEnd(0)"});
    EXPECT_FALSE(s.Playing(g)) << "the ended group leaves the playlist in the step it ends";
    EXPECT_FALSE(s.p.CheckAnimation()) << "nothing left to play";
    EXPECT_EQ(s.Ends(), 1u);
}

TEST(AnimationStep, ElementsLoopReverseAndHoldAtTheEnd)
{
    struct Case {
        const char* name;
        ANIMGROUPELEM element;
        int ticks;
        std::vector<float> shown;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"loop", Elem(0, 0, 10, 1), 25, Concat(Concat(Range(0, 10), Range(0, 10)), Range(0, 2)), false},
        {"reversed once", Elem(0, 10, 0), 11, Range(10, 0), true},
        {"reversed loop", Elem(0, 3, 1, 1), 7, {3, 2, 1, 3, 2, 1, 3}, false},
        {"unknown mode holds at its end", Elem(0, 0, 2, 7), 6, {0, 1, 2, 2, 2, 2}, false},
        {"one-frame element", Elem(0, 4, 4), 1, {4}, true},
    };
    for (const Case& c : cases) {
        AnimScene s;
        const int32_t g = s.Group({c.element});
        s.p.AddAnimationGroup(g, 0, 0);
        EXPECT_EQ(s.Run(c.ticks), c.shown) << c.name;
        EXPECT_EQ(s.Ends(), c.ends ? 1u : 0u) << c.name;
        EXPECT_EQ(s.Playing(g), !c.ends) << c.name;
    }
}

TEST(AnimationStep, ChainStartsItsGroupInTheSameTick)
{
    AnimScene s;
    const int32_t a = s.Group({Elem(0, 0, 3, 2, 1)});
    const int32_t b = s.Group({Elem(1, 5, 8)});
    s.p.AddAnimationGroup(a, 0, 0);

    EXPECT_EQ(s.Run(3), Range(0, 2));
    EXPECT_FALSE(s.Playing(b));
    s.p.CheckAnimation(); // a shows 3 and ends; b starts and shows its first frame in the same tick
    EXPECT_EQ(s.Shown(0), 3.0f);
    EXPECT_EQ(s.Shown(1), 5.0f);
    EXPECT_FALSE(s.Playing(a));
    EXPECT_TRUE(s.Playing(b));
    EXPECT_EQ(s.Run(3, 1), Range(6, 8));
    EXPECT_EQ(s.p.CallsOf("Fire_OnAnimationGroupEnd"),
              (std::vector<std::string>{"Fire_OnAnimationGroupEnd(0)", "Fire_OnAnimationGroupEnd(1)"}));
}

TEST(AnimationStep, ChainsToItselfOrToNoGroupEndSafely)
{
    AnimScene s;
    const int32_t self = s.Group({Elem(0, 0, 2, 2, 0)});
    EXPECT_EQ(self, 0);
    s.p.AddAnimationGroup(self, 0, 0);
    // The restart from inside its own step is finished by that same step: one pass, one end.
    EXPECT_EQ(s.Run(5), (std::vector<float>{0, 1, 2, 2, 2}));
    EXPECT_EQ(s.Ends(), 1u);
    EXPECT_TRUE(s.p.playlist.IsEmpty());

    AnimScene t;
    const int32_t lost = t.Group({Elem(0, 0, 1, 2, 99)});
    t.p.AddAnimationGroup(lost, 0, 0);
    t.Run(2);
    EXPECT_EQ(t.Ends(), 1u);
    EXPECT_TRUE(t.p.playlist.IsEmpty());
}

TEST(AnimationStep, PauseFreezesGroupsButNotAnimatedTextures)
{
    AnimScene s;
    Texture* flip = s.p.textures.Add("flip.gif", false);
    flip->GenPages(2);
    flip->SetDuration(0, 33);
    flip->SetDuration(1, 33);
    const int32_t g = s.Group({Elem(0, 0, 10)});
    s.p.AddAnimationGroup(g, 0, 0);
    s.p.CheckAnimation();
    s.p.Pause();
    const int pageBefore = flip->currentPage;
    EXPECT_TRUE(s.p.CheckAnimation()) << "the texture turned its page";
    EXPECT_NE(flip->currentPage, pageBefore);
    EXPECT_EQ(s.Shown(0), 0.0f);
    s.p.Play();
    s.p.CheckAnimation();
    EXPECT_EQ(s.Shown(0), 1.0f);
}

TEST(AnimationStep, EmptySlotsAndTakenOverElementsAreSkipped)
{
    AnimScene s(2);
    s.p.objects.ReAllocate(3); // slot 2 stays empty
    const int32_t first = s.Group({Elem(0, 0, 5), Elem(2, 0, 5)});
    const int32_t second = s.Group({Elem(0, 100, 105)});
    s.p.AddAnimationGroup(first, 0, 0);
    s.p.AddAnimationGroup(second, 0, 0);
    s.p.CheckAnimation();
    EXPECT_EQ(s.Shown(0), 100.0f) << "the group added last owns the object";
    s.Run(5);
    EXPECT_EQ(s.Ends(), 2u);
}

// ---- Poses ---------------------------------------------------------------------------------------------------------

TEST(AnimationPose, FramesAreReadAsSixteenBits)
{
    AnimScene s;
    s.p.PlayObjectFrame(&s.Obj(0), 65536 + 7);
    EXPECT_EQ(s.Shown(0), 7.0f);
    s.p.PlayObjectFrame(nullptr, 3); // nothing
}

TEST(AnimationPose, OffsetsCombineWithTracks)
{
    AnimScene s;
    kubObject& o = s.Obj(0);
    o.offsetPosition = {1, 2, 3};
    o.offsetScale = {2, 2, 2};
    KEYFRAME half;
    half.value[0] = half.value[1] = half.value[2] = 0.5f;
    o.scaleTrack.keys = {half};
    s.p.PlayObjectFrame(&o, 10);
    EXPECT_EQ(o.position.x, 11.0f);
    EXPECT_EQ(o.position.y, 2.0f);
    EXPECT_EQ(o.scale.x, 1.0f);
    EXPECT_EQ(o.localMatrix._41, 11.0f);

    s.p.CalcZeroFrame(&o);
    EXPECT_EQ(o.zeroPosition.x, 1.0f);
    EXPECT_EQ(o.position.x, 1.0f);
    EXPECT_EQ(o.zeroScale.y, 1.0f);
}

TEST(AnimationPose, LightColourFollowsItsTracksOnly)
{
    AnimScene s;
    s.p.objects.ReAllocate(6);
    kubLight* still = s.p.objects.AddLight(0, 4);
    kubLight* dim = s.p.objects.AddLight(0, 5);
    for (kubLight* l : {still, dim}) {
        FrameTrack(*l);
        const float base[4] = {0.2f, 0.4f, 0.6f, 0.5f};
        std::memcpy(l->baseColour, base, sizeof base);
        const float shown[4] = {0.9f, 0.9f, 0.9f, 1};
        std::memcpy(l->colour, shown, sizeof shown);
    }
    KEYFRAME k;
    k.value[0] = 0.5f;
    dim->intensityTrack.keys = {k};

    s.p.PlayObjectFrame(still, 3);
    EXPECT_EQ(still->position.x, 3.0f);
    EXPECT_EQ(still->colour[0], 0.9f) << "both tracks empty: the colour stays";
    s.p.PlayObjectFrame(dim, 3);
    EXPECT_FLOAT_EQ(dim->colour[0], 0.1f);
    EXPECT_FLOAT_EQ(dim->colour[2], 0.3f);
    EXPECT_EQ(dim->colour[3], 0.5f);
}

TEST(AnimationPose, CameraLensSetsTheViewAngleWhenPositive)
{
    AnimScene s;
    s.p.objects.ReAllocate(5);
    kubCamera* camera = s.p.objects.AddCamera(0, 4);
    KEYFRAME k0, k1;
    k0.value[0] = 0;
    k1.frame = 10;
    k1.value[0] = 2;
    camera->lensTrack.keys = {k0, k1};
    s.p.PlayObjectFrame(camera, 0);
    EXPECT_TRUE(s.gl->CallsOf("setViewAngle").empty()) << "lens 0 leaves the view angle";
    s.p.PlayObjectFrame(camera, 10);
    ASSERT_EQ(s.gl->CallsOf("setViewAngle").size(), 1u);
    EXPECT_EQ(s.gl->CallsOf("setViewAngle")[0], "setViewAngle(45)");
}

TEST(AnimationPose, MaterialTracks)
{
    struct Case {
        const char* name;
        float gloss;
        uint32_t power;
    };
    const std::vector<Case> cases = {
        {"gloss 30", 30, 70},  {"gloss 30.7 floors", 30.7f, 70}, {"negative gloss", -5, 100},
        {"gloss 100", 100, 0}, {"gloss above 100", 250, 0},      {"NaN gloss", NAN, 0},
    };
    for (const Case& c : cases) {
        AnimScene s;
        s.p.objects.ReAllocate(5);
        kubModel* model = s.p.objects.AddModel(0, 4);
        ASSERT_EQ(model->Create(1, 0, nullptr), 1u);
        kubAttribute& part = model->attributes[0];
        KEYFRAME g, t, d;
        g.value[0] = c.gloss;
        t.value[0] = 40;
        d.value[0] = 51, d.value[1] = 102, d.value[2] = 255;
        part.glossTrack.keys = {g};
        part.transparencyTrack.keys = {t};
        part.diffuseTrack.keys = {d};
        s.p.CalcZeroFrame(model);
        EXPECT_EQ(part.power, c.power) << c.name;
        EXPECT_FLOAT_EQ(part.colour[3], 0.6f) << c.name;
        EXPECT_FLOAT_EQ(part.colour[0], 0.2f) << c.name;
        EXPECT_FLOAT_EQ(part.colour[2], 1.0f) << c.name;
    }
}

namespace
{

// Slot 4 a model with four vertices, slot 5 a bone deforming its vertices 1 and 3.
struct BoneScene : AnimScene {
    kubModel* model;
    kubBone* bone;

    BoneScene() : AnimScene(4)
    {
        p.objects.ReAllocate(6);
        model = p.objects.AddModel(0, 4);
        model->Create(0, 4, nullptr);
        for (uint32_t v = 0; v < 4; ++v)
            model->vertices[v] = {float(v), 0, 0};
        model->boneCount = 1;
        bone = p.objects.AddBone(0, 5);
        bone->model = model;
        bone->influenceCount = 2;
        bone->influenceVertices.reset(new uint32_t[2]{1, 3});
        bone->influencePositions.reset(new _D3DVECTOR[2]{{0, 0, 0}, {0, 0, 10}});
        bone->influenceOriginal.reset(new _D3DVECTOR[2]{{1, 0, 0}, {3, 0, 0}});
        bone->size = {50, 50, 10};
        FrameTrack(*bone);
    }
};

} // namespace

TEST(AnimationPose, RigidBoneMovesItsVerticesWithIt)
{
    BoneScene s;
    s.bone->falloff = 0;
    s.bone->offsetRotation = {0, 90, 0};
    s.p.PlayObjectFrame(s.model, 0);
    s.p.PlayObjectFrame(s.bone, 5); // the bone now sits at x = 5, turned 90 degrees about y

    _D3DMATRIX boneWorld, modelWorld, modelInverse, toModel;
    s.p.GetWorldTransform(boneWorld, s.bone);
    s.p.GetWorldTransform(modelWorld, s.model);
    InvertMatrix(modelInverse, modelWorld);
    MultiplyMatrix(toModel, boneWorld, modelInverse);
    s.p.PlayObjectFrame(s.model, 0);
    for (int i = 0; i < 2; ++i) {
        _D3DVECTOR expected;
        TransformCoord(expected, s.bone->influencePositions[i], toModel);
        const _D3DVECTOR& got = s.model->vertices[s.bone->influenceVertices[i]];
        EXPECT_NEAR(got.x, expected.x, 1e-4f) << "influence " << i;
        EXPECT_NEAR(got.z, expected.z, 1e-4f) << "influence " << i;
    }
    EXPECT_NEAR(std::fabs(s.model->vertices[3].x - 5.0f), 10.0f, 1e-4f) << "z 10 turned onto the x axis at the bone";
    EXPECT_EQ(s.model->vertices[0].x, 0.0f) << "vertices without influence stay";
    EXPECT_EQ(s.model->verticesChanged, 1u);

    s.p.Stop();
    EXPECT_EQ(s.model->vertices[1].x, 1.0f) << "stopping gives the vertices back";
    EXPECT_EQ(s.model->vertices[3].x, 3.0f);
}

TEST(AnimationPose, SoftBoneLeavesItsRootAtRestAndKeepsItsPose)
{
    BoneScene s;
    s.bone->falloff = 2;
    s.bone->restRotation = {0, 0, 0};
    s.bone->offsetRotation = {0, 90, 0};
    s.p.PlayObjectFrame(s.bone, 0);
    const _D3DMATRIX before = s.bone->localMatrix;
    s.p.MoveVertices(s.bone);
    EXPECT_NEAR(s.model->vertices[1].x, 0.0f, 1e-4f) << "at the bone's origin: the rest rotation";
    EXPECT_NEAR(std::fabs(s.model->vertices[3].x), 10.0f, 1e-4f) << "at its length: the full turn";
    EXPECT_EQ(std::memcmp(&before, &s.bone->localMatrix, sizeof before), 0) << "the bone's own pose is kept";

    s.bone->size.z = 0; // a zero-length bone moves everything fully instead of making NaNs
    s.p.MoveVertices(s.bone);
    EXPECT_FALSE(std::isnan(s.model->vertices[1].x));
}

// ---- Aiming --------------------------------------------------------------------------------------------------------

TEST(AnimationAim, LightTurnsToItsTargetAndKeepsItWhenNoneCanBeFound)
{
    AnimScene s(2);
    s.p.objects.ReAllocate(3);
    kubLight* light = s.p.objects.AddLight(0, 2);
    s.Obj(0).ComputeTransform({100, 0, 0}, {0, 0, 0}, {1, 1, 1});
    light->ComputeTransform({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    light->targetIndex = 0;
    s.p.AdjustTarget(light);
    _D3DMATRIX world;
    s.p.GetWorldTransform(world, light);
    EXPECT_NEAR(world._31, 1.0f, 1e-5f) << "third row towards the target";
    EXPECT_NEAR(world._33, 0.0f, 1e-5f);
    EXPECT_NEAR(world._22, 1.0f, 1e-5f) << "second row stays up";

    struct Case {
        const char* name;
        _D3DVECTOR target;
        int32_t targetIndex;
    };
    const std::vector<Case> cases = {
        {"target at the light", {5, 5, 5}, 0},
        {"target straight along the up row", {5, 50, 5}, 0},
        {"target slot empty", {0, 0, 9}, 7},
    };
    for (const Case& c : cases) {
        s.Obj(0).ComputeTransform(c.target, {0, 0, 0}, {1, 1, 1});
        light->ComputeTransform({5, 5, 5}, {0, 0, 0}, {1, 1, 1});
        light->targetIndex = c.targetIndex;
        const _D3DMATRIX before = light->localMatrix;
        s.p.AdjustTarget(light);
        EXPECT_EQ(std::memcmp(&before, &light->localMatrix, sizeof before), 0) << c.name;
    }
}

TEST(AnimationAim, CameraObjectDrivesTheView)
{
    AnimScene s(1);
    s.p.objects.ReAllocate(2);
    kubCamera* camera = s.p.objects.AddCamera(0, 1);
    camera->ComputeTransform({1, 2, 3}, {0, 0, 0}, {1, 1, 1});
    s.p.AdjustTarget(camera);
    EXPECT_EQ(s.p.camera.cameraPosition.x, 1.0f);
    EXPECT_EQ(s.p.camera.cameraPosition.z, 3.0f);
    EXPECT_EQ(s.p.camera.viewMatrix._43, -3.0f);
    EXPECT_EQ(s.p.CallsOf("Fire_OnCameraMove").size(), 1u);

    camera->targetIndex = 0;
    s.Obj(0).ComputeTransform({1, 2, 103}, {0, 0, 0}, {1, 1, 1});
    s.p.AdjustTarget(camera);
    EXPECT_NEAR(s.p.camera.cameraMatrix._33, 1.0f, 1e-5f);
}

// ---- Control -------------------------------------------------------------------------------------------------------

TEST(AnimationControl, ProgressOfAGroupAndOfItsChain)
{
    AnimScene s;
    const int32_t g = s.Group({Elem(0, 0, 100)});
    s.p.AddAnimationGroup(g, 0, 0);
    s.Run(30);
    EXPECT_EQ(s.p.GetAnimationProgress(g), 30);
    EXPECT_FLOAT_EQ(s.p.GetAnimationProgressF(g), 30.0f);
    int32_t frame = -1;
    s.p.GetAnimationFrame(g, &frame);
    EXPECT_EQ(frame, 30);
    s.Run(71);
    EXPECT_FALSE(s.Playing(g));
    EXPECT_EQ(s.p.GetAnimationProgress(g), 100) << "an ended group (101 frames played) counts whole";

    s.p.GetAnimationFrame(5, &frame);
    EXPECT_EQ(frame, 0) << "index out of range";
    EXPECT_EQ(s.p.GetAnimationProgress(-1), 0);
    EXPECT_EQ(s.p.GetAnimationProgressF(9), 0.0f);
}

TEST(AnimationControl, SetAnimationProgressOnAChain)
{
    struct Case {
        const char* name;
        int32_t percent;
        bool playingA, playingB;
        float shownA, shownB; // -1: not shown
    };
    const std::vector<Case> cases = {
        {"75 percent falls in the second group", 75, false, true, -1, 25},
        {"0 percent starts the first group", 0, true, false, 0, -1},
        {"50 percent ends the first group, which chains", 50, true, true, 50, -1},
        {"100 percent ends the chain", 100, false, true, -1, 50},
        {"beyond the chain starts nothing", 101, false, false, -1, -1},
        {"huge percent starts nothing", INT32_MAX, false, false, -1, -1},
        {"negative percent is ignored", -25, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        AnimScene s;
        s.Obj(0).position.x = s.Obj(1).position.x = -1;
        const int32_t a = s.Group({Elem(0, 0, 50, 2, 1)});
        const int32_t b = s.Group({Elem(1, 0, 50)});
        s.p.SetAnimationProgress(a, c.percent);
        EXPECT_EQ(s.Playing(a), c.playingA) << c.name;
        EXPECT_EQ(s.Playing(b), c.playingB) << c.name;
        EXPECT_EQ(s.Shown(0), c.shownA) << c.name;
        EXPECT_EQ(s.Shown(1), c.shownB) << c.name;
        EXPECT_EQ(s.p.anim.paused, c.playingA || c.playingB ? 1 : 0) << c.name;
    }
}

TEST(AnimationControl, PlayAnimationFramePlacesElementsByTheFrameRule)
{
    AnimScene s;
    const int32_t g = s.Group({Elem(0, 100, 110, 1), Elem(1, 100, 110), Elem(2, 30, 20), Elem(3, 7, 7, 1)});
    s.p.PlayAnimationFrame(g, 15);
    EXPECT_EQ(s.Shown(0), 105.0f) << "looping: 15 mod 10";
    EXPECT_EQ(s.Shown(1), 110.0f) << "once: waits at its end";
    EXPECT_EQ(s.Shown(2), 20.0f) << "reversed once";
    EXPECT_EQ(s.Shown(3), 7.0f) << "looping of length 0";
    EXPECT_EQ(s.p.anim.paused, 1);
    EXPECT_EQ(s.p.draw.redrawRequest, 1);

    s.p.PlayAnimationFrame(g, 4);
    EXPECT_EQ(s.Shown(0), 104.0f);
    EXPECT_EQ(s.Shown(2), 26.0f);

    AnimScene t;
    const int32_t h = t.Group({Elem(0, 0, 10)});
    t.p.PlayAnimationFrame(h, -1);
    t.p.PlayAnimationFrame(7, 1);
    t.p.PlayAnimationFrame(-3, 1);
    EXPECT_TRUE(t.p.playlist.IsEmpty()) << "negative frames and bad indexes are ignored";
    EXPECT_EQ(t.p.anim.paused, 0);
}

TEST(AnimationControl, FloatProgressOverAChainTree)
{
    AnimScene s;
    // Two groups chaining to each other, and a chain into a group that does not exist.
    const int32_t a = s.Group({Elem(0, 0, 50, 2, 1)});
    const int32_t b = s.Group({Elem(1, 0, 50, 2, 0)});
    const int32_t c = s.Group({Elem(2, 0, 20, 2, 42)});
    s.p.SetAnimationProgressF(a, 75);
    EXPECT_EQ(s.p.anim.animLength, 100);
    EXPECT_EQ(s.Shown(0), 50.0f) << "shown once at its end";
    EXPECT_EQ(s.Shown(1), 25.0f) << "shown once, 25 into the second group";
    EXPECT_EQ(s.p.anim.paused, 0) << "float progress does not pause";
    EXPECT_TRUE(s.Playing(b));
    EXPECT_FLOAT_EQ(s.p.GetAnimationProgressF(a), 76.0f) << "the second group has moved on by one";

    s.p.SetAnimationProgressF(c, 50);
    EXPECT_EQ(s.Shown(2), 10.0f);

    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        const float before = s.Shown(0);
        s.p.SetAnimationProgressF(a, bad);
        EXPECT_EQ(s.Shown(0), before) << "percent " << bad << " is ignored";
    }
}

TEST(AnimationControl, FloatProgressDoesNotShowGroupsMarkedByAnEarlierWalk)
{
    AnimScene s;
    const int32_t a = s.Group({Elem(0, 0, 50, 2, 1)});
    const int32_t b = s.Group({Elem(1, 0, 50)});
    s.p.SetAnimationProgress(a, 75); // marks a and b
    s.p.SetAnimationProgressF(a, 10);
    EXPECT_EQ(s.Shown(0), 10.0f);
    EXPECT_EQ(s.Shown(1), 0.0f) << "b is not placed, so it stays at its frame-0 pose";
    EXPECT_FALSE(s.Playing(b));
}

TEST(AnimationControl, PlayAnimationOfNameWithAndWithoutAFile)
{
    struct Case {
        const char* text;
        int32_t n;
        std::vector<int32_t> started;
    };
    const std::vector<Case> cases = {
        {"Chair#2", 0, {1}},   {"Chair#2", 1, {2}},
        {"Chair#", 0, {0, 1}}, {"Chair", 0, {0, 1}},
        {"Chair#7", 0, {}},    {"Table", 0, {}},
        {"chair", 0, {}},      {"", 0, {}},
        {"Chair", -1, {}},     {"Chair#99999999999999999999", 0, {}},
    };
    for (const Case& c : cases) {
        AnimScene s(0);
        s.p.scene.files.resize(3);
        s.p.objects.ReAllocate(2);
        kubModel* chair0 = s.p.objects.AddModel(0, 0);
        kubModel* chair2 = s.p.objects.AddModel(2, 0);
        std::strcpy(chair0->name, "Chair");
        std::strcpy(chair2->name, "Chair");
        s.Group({Elem(0, 0, 5)});
        s.Group({Elem(1, 0, 5)});
        s.Group({Elem(1, 0, 5)});
        s.p.PlayAnimationOfName(c.text, c.n);
        std::vector<int32_t> started;
        for (const CPlaylist::Node* n = s.p.playlist.First(); n; n = n->next.get())
            started.push_back(n->groupIndex);
        EXPECT_EQ(started, c.started) << c.text << " n " << c.n;
    }
    AnimScene s;
    s.p.PlayAnimationOfName(nullptr, 0);
    EXPECT_TRUE(s.p.playlist.IsEmpty());
}

TEST(AnimationControl, PlayAnimationsOfAnObjectAndOfItsFurnitureGroupCopies)
{
    AnimScene s(0);
    s.p.scene.files.resize(3);
    s.p.scene.files[0].fileName = s.p.scene.files[2].fileName = "sofa.kub";
    s.p.scene.files[1].fileName = "lamp.kub";
    s.p.objects.ReAllocate(3);
    for (int32_t f = 0; f < 3; ++f)
        s.p.objects.AddDummy(f, 0)->groupId = 4;
    s.Group({Elem(0, 0, 5)});
    s.Group({Elem(0, 0, 5)});
    s.Group({Elem(1, 0, 5)});
    s.Group({Elem(2, 0, 5)});
    s.Group({Elem(2, 0, 5)});

    EXPECT_EQ(s.p.PlayAnimations(&s.Obj(0), 1), 0);
    EXPECT_TRUE(s.Playing(1));
    EXPECT_FALSE(s.Playing(4));
    s.p.playlist.Clear();

    s.p.overlay.extraui = 8;
    EXPECT_EQ(s.p.PlayAnimations(&s.Obj(0), 1), 3) << "the last lookup: the copy's first group";
    EXPECT_TRUE(s.Playing(1));
    EXPECT_TRUE(s.Playing(4)) << "the copy of sofa.kub plays along";
    EXPECT_FALSE(s.Playing(2)) << "lamp.kub is another file";

    EXPECT_EQ(s.p.PlayAnimations(&s.Obj(0), -1), -1);
    EXPECT_EQ(s.p.PlayAnimations(nullptr, 0), -1);
    s.p.draw.redrawRequest = 0;
    s.p.PlayAnimationOfSelected(0);
    EXPECT_EQ(s.p.draw.redrawRequest, 0) << "nothing selected";
    s.p.edit.selected = &s.Obj(1);
    s.p.PlayAnimationOfSelected(0);
    EXPECT_TRUE(s.Playing(2));
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
}

TEST(AnimationControl, PlayedListsAndTheirReset)
{
    AnimScene s(0);
    s.p.scene.files.resize(2);
    s.p.scene.files[1].firstObject = 1;
    s.p.scene.files[1].objectCount = 1;
    s.p.objects.ReAllocate(2);
    FrameTrack(*s.p.objects.AddDummy(0, 0));
    kubModel* model = s.p.objects.AddModel(1, 0);
    FrameTrack(*model);
    for (int i = 0; i < 2; ++i)
        s.Group({Elem(0, 0, 5)});
    s.Group({Elem(1, 0, 5)});
    s.Group({Elem(1, 0, 9)});
    s.p.anim.useplayedanim = 1;

    int32_t file, number;
    s.p.GetFidAndIndividualAg(file, number, 3);
    EXPECT_EQ(file, 1);
    EXPECT_EQ(number, 1);
    s.p.GetFidAndIndividualAg(file, number, 9);
    EXPECT_EQ(file, -1);

    s.p.AddAnimationGroup(3, 1, 0);
    s.p.AddAnimationGroup(2, 1, 0);
    s.p.AddAnimationGroup(3, 1, 0);
    EXPECT_EQ(s.p.scene.files[1].playedAnims, (std::vector<int32_t>{0, 1})) << "moved to the end, not repeated";
    s.p.AddAnimationGroup(2, 0, 0);
    EXPECT_EQ(s.p.scene.files[1].playedAnims, (std::vector<int32_t>{0, 1})) << "not recorded";

    s.p.PlayLastAnimation(3);
    EXPECT_EQ(model->position.x, 9.0f);
    s.p.CalcZeroFrame(model);
    s.p.PlayObjectFrame(model, 4);
    s.p.edit.selected = model;
    s.p.ResetAnimationOfSelected();
    EXPECT_EQ(model->position.x, 0.0f) << "back to the frame-0 pose";
    EXPECT_TRUE(s.p.scene.files[1].playedAnims.empty());
    s.p.ResetPlayedAnimation(-1);
    s.p.ResetPlayedAnimation(5);

    EXPECT_EQ(s.p.GetAnimationOffset(1), 2);
    EXPECT_EQ(s.p.GetAnimationOffset(4), -1);

    // Played lists come from documents: numbers past the file's groups, or so large that adding the file's first
    // group would overflow, are skipped; the others pose.
    s.p.scene.files[1].playedAnims = {INT32_MAX, INT32_MIN, -3, 7, 1};
    s.p.PlayPlayedAnimations(1);
    EXPECT_EQ(model->position.x, 9.0f) << "group 1 of the file is group 3";
    s.p.PlayPlayedAnimations(-1);
    s.p.PlayPlayedAnimations(2);
}

TEST(AnimationControl, CameraGroupsAndStartStop)
{
    AnimScene s;
    for (int i = 0; i < 4; ++i)
        s.Group({Elem(0, 0, 5)});
    char* text = nullptr;
    s.p.GetCameraAnimation(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    delete[] text;
    s.p.scene.animGroups[0].animatesCamera = s.p.scene.animGroups[3].animatesCamera = 1;
    s.p.GetCameraAnimation(&text);
    EXPECT_STREQ(text, "0,3");
    delete[] text;

    s.p.PlayAnimationGroup(2);
    EXPECT_TRUE(s.Playing(2));
    s.p.StopAnimationGroup(2);
    EXPECT_FALSE(s.Playing(2));
    s.p.PlayAnimationGroup(4);
    s.p.PlayAnimationGroup(-1);
    EXPECT_TRUE(s.p.playlist.IsEmpty());
}

TEST(AnimationControl, GroupEndDeselectsAnObjectScaledToNothing)
{
    AnimScene s;
    KEYFRAME zero;
    s.Obj(1).scaleTrack.keys = {zero};
    s.p.edit.selected = &s.Obj(1);
    s.p.edit.groupingmode = 1;
    s.p.PlayAnimationGroup(s.Group({Elem(1, 0, 0)}));
    s.p.CheckAnimation();
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(s.p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u);
    EXPECT_EQ(s.p.edit.groupingmode, 0);
}

TEST(AnimationControl, StopResetsParticlesAndEmptiesThePlaylist)
{
    AnimScene s;
    s.p.objects.ReAllocate(5);
    kubParticle* particle = s.p.objects.AddParticle(0, 4);
    particle->particle.routeCount = 2;
    particle->particle.routes.reset(new RouteEntry[2]);
    const int32_t g = s.Group({Elem(4, 0, 3)});
    s.p.PlayAnimationGroup(g);
    s.Run(2);
    EXPECT_EQ(particle->particle.frameCounter, 2u);
    EXPECT_EQ(particle->particle.playedRoutes, 2u);
    s.p.Stop();
    EXPECT_EQ(particle->particle.frameCounter, 0u);
    EXPECT_EQ(particle->particle.playedRoutes, 0u);
    EXPECT_TRUE(s.p.playlist.IsEmpty());
}
