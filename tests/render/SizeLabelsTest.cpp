// Dimension lines and size labels of the plan view, drawn for real offscreen: when they show, the numbers they
// carry, where the labels sit and how they turn, and the fixture's distances that replace its wall's lengths.
//
// The plan view here looks straight down: world (x, 0, z) lands on window pixel (128.5 + x, 128.5 + z), y
// downwards, one pixel per unit, so that whole coordinates fall on pixel centres.
#include "FrameScene.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// The renderer, noting every label as it is bound: its centre and turn (from the modelview matrix the label is
// drawn with) and its picture, rows top-down as it was painted.
class LabelRenderer : public RecordingRenderer
{
public:
    using RecordingRenderer::RecordingRenderer;

    struct Shown {
        float x, y, angle; // window pixels from the top-left, degrees
        std::vector<uint8_t> picture;
    };
    std::vector<Shown> labels;

    void startsize(const uint8_t* rgba) override
    {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        Shown s{m[12], m[13], std::atan2(m[1], m[0]) * 180 / kPi, {}};
        if (rgba)
            for (int row = 31; row >= 0; --row)
                s.picture.insert(s.picture.end(), rgba + row * 1024, rgba + (row + 1) * 1024);
        labels.push_back(std::move(s));
        RecordingRenderer::startsize(rgba);
    }
};

class LabelRig
{
public:
    explicit LabelRig(bool framebuffers = false)
    {
        record = LayerWindow(&layerStandIn, 256, 256);
        gl = new LabelRenderer(framebuffers);
        initResult = gl->init(&record);
        player.renderer = gl;
        player.host.initialized = 1;
        player.scene.sceneLoaded = 1;
        player.camera.cameraMode = 1;
        player.camera.topView = 1;
        player.display.gridShown = 1;
        // Eye x = x, eye y = -z, eye z = y: looking down at the floor.
        _D3DMATRIX view = IDENTITYMATRIX;
        view._22 = 0;
        view._23 = 1;
        view._32 = -1;
        view._33 = 0;
        player.SetViewMatrix(view);
        gl->background(1, 1, 1);
        player.objects.ReAllocate(16);
        player.PrepareImposeSize();
    }

    // A wall model in the next slot along the floor from (x0, z0) to (x1, z1), thickness t, with face positions
    // 0, inset, length - inset, length; its own frame runs along it from its middle.
    kubModel* AddWall(float x0, float z0, float x1, float z1, float t, float inset = 0)
    {
        const uint32_t slot = player.objects.nextSlot;
        kubModel* wall = player.objects.AddModel(0, int32_t(slot));
        EXPECT_NE(wall, nullptr);
        wall->roomKind = RoomKindWall;
        const float length = std::hypot(x1 - x0, z1 - z0), c = (x1 - x0) / length, s = (z1 - z0) / length;
        wall->localMatrix = IDENTITYMATRIX;
        wall->localMatrix._11 = c;
        wall->localMatrix._13 = s;
        wall->localMatrix._31 = -s;
        wall->localMatrix._33 = c;
        wall->localMatrix._41 = (x0 + x1) / 2;
        wall->localMatrix._43 = (z0 + z1) / 2;

        const int32_t first = int32_t(player.plan.planPoints2.size());
        player.plan.planPoints2.emplace_back(x0, z0);
        player.plan.planPoints2.emplace_back(x1, z1);
        kubSegment segment(first, first, first + 1, first + 1);
        segment.length = length;
        segment.thickness = t;
        const float faces[4] = {0, inset, length - inset, length};
        std::memcpy(segment.facePositions, faces, sizeof faces);
        if (player.plan.planSegments.size() <= slot) player.plan.planSegments.resize(slot + 1);
        player.plan.planSegments[slot] = segment;
        return wall;
    }

    // The plan's annotations over a white image, presented; the labels shown are in gl->labels.
    PixelImage Draw()
    {
        gl->labels.clear();
        gl->setCurrent(0);
        gl->clear(1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-128.5, 127.5, -127.5, 128.5, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        player.DrawWallLength();
        player.DrawFixturePos();
        player.DrawMeasure();
        gl->resolve();
        gl->swap();
        int32_t w = 0, h = 0;
        CocGetDrawableSize(gl->getDC(), &w, &h);
        return PixelImage(w, h, CocGetDrawablePixels(gl->getDC()));
    }

    // The picture of a label carrying text.
    std::vector<uint8_t> Picture(const char* text)
    {
        player.DrawSize(text);
        return std::vector<uint8_t>(player.overlay.sizePixels, player.overlay.sizePixels + 256 * 32 * 4);
    }

    // Which of the texts each shown label carries ("?" for none of them), in the order shown.
    std::vector<std::string> Texts(const std::vector<std::string>& candidates)
    {
        const std::vector<LabelRenderer::Shown> shown = gl->labels;
        std::vector<std::string> out;
        for (const auto& label : shown) {
            std::string match = "?";
            for (const std::string& text : candidates)
                if (label.picture == Picture(text.c_str())) match = text;
            out.push_back(match);
        }
        return out;
    }

    PluginWindow record;
    int layerStandIn = 0;
    int32_t initResult = -1;
    TestPlayer player;
    LabelRenderer* gl = nullptr; // owned by player
};

// Pixels of the window rows [y0, y1) (counted from the top) and columns [x0, x1) for which test holds.
int32_t CountRows(const PixelImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                  const std::function<bool(Rgba)>& test)
{
    return image.Count(x0, image.Height() - y1, x1, image.Height() - y0, test);
}

bool Red(Rgba p)
{
    return p.r > 200 && p.g < 60 && p.b < 60;
}

bool Dark(Rgba p)
{
    return p.r < 100 && p.g < 100 && p.b < 100;
}

// ---- When they show -----------------------------------------------------------------------------------------------

TEST(SizeLabels, WallLengthsNeedThePlanViewAndTheGridOrTheMeasureToolMeasuresOnlyThePlanView)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        size_t wallLabels;
        size_t measureLabels;
    };
    const std::vector<Case> cases = {
        {"plan view with the grid", [](CQenPlyr&) {}, 2, 1},
        {"plan view with the measure tool",
         [](CQenPlyr& p) {
             p.display.gridShown = 0;
             p.edit.measuring = 1;
         },
         2, 1},
        {"plan view, neither grid nor measure tool", [](CQenPlyr& p) { p.display.gridShown = 0; }, 0, 1},
        {"camera mode without the top view", [](CQenPlyr& p) { p.camera.topView = 0; }, 0, 0},
        {"top view without the camera mode", [](CQenPlyr& p) { p.camera.cameraMode = 0; }, 0, 0},
        {"the first pass of a shadowed image", [](CQenPlyr& p) { p.draw.drawPass = 1; }, 0, 0},
        {"the second pass of a shadowed image", [](CQenPlyr& p) { p.draw.drawPass = 2; }, 2, 1},
        {"inside a mirror", [](CQenPlyr& p) { p.draw.mirrorPass = 1; }, 0, 0},
        {"no scene", [](CQenPlyr& p) { p.scene.sceneLoaded = 0; }, 0, 0},
        {"not initialised", [](CQenPlyr& p) { p.host.initialized = 0; }, 0, 0},
    };
    for (const Case& c : cases) {
        LabelRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.AddWall(-100, 0, 100, 0, 10);
        c.setUp(rig.player);
        rig.Draw();
        EXPECT_EQ(rig.gl->labels.size(), c.wallLabels) << c.name << ": walls";

        rig.player.objects.objects[0]->deleted = 1;
        rig.player.edit.measurePoints = {{-50, 0, 60}};
        rig.player.edit.measureEnds = {{50, 0, 60}};
        const PixelImage image = rig.Draw();
        EXPECT_EQ(rig.gl->labels.size(), c.measureLabels) << c.name << ": measures";
        const int32_t red = image.Count(0, 0, 256, 256, Red);
        EXPECT_EQ(red > 0, c.measureLabels > 0) << c.name << ": measure line, " << red << " red pixels";
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

// ---- The numbers --------------------------------------------------------------------------------------------------

TEST(SizeLabels, AMeasureIsLabelledInRoundedTenthsOfAUserUnit)
{
    struct Case {
        float length;    // world units
        float unitScale; // world units per user unit
        const char* text;
    };
    const Case cases[] = {
        {123.44f, 1, "1234"},
        {123.46f, 1, "1235"},
        {246.88f, 2, "1234"},
        {50, 0.5f, "1000"},
        {0.04f, 1, "0"},
        {0.06f, 1, "1"},
        // Far beyond what a label can count: held at the largest number, never undefined.
        {1e7f, 1e-3f, "2147483647"},
    };
    for (const Case& c : cases) {
        LabelRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.player.scene.unitScale = c.unitScale;
        rig.player.edit.measurePoints = {{-60, 0, 20}};
        rig.player.edit.measureEnds = {{-60 + c.length, 0, 20}};
        rig.Draw();
        EXPECT_EQ(rig.Texts({"0", "1", "1000", "1233", "1234", "1235", "2147483647"}), std::vector<std::string>{c.text})
            << c.length << " at scale " << c.unitScale;
    }
    LabelRig rig;
    EXPECT_NE(rig.Picture("1234"), rig.Picture("1235")) << "the labels tell the numbers apart";
}

// ---- A measure on the screen --------------------------------------------------------------------------------------

TEST(SizeLabels, AMeasureIsARedLineWithWideTicksAndItsLabelAboveIt)
{
    for (bool framebuffers : {false, true}) {
        LabelRig rig(framebuffers);
        ASSERT_EQ(rig.initResult, 0);
        rig.player.edit.measurePoints = {{-60, 0, 40}};
        rig.player.edit.measureEnds = {{60, 0, 40}};
        const PixelImage image = rig.Draw();
        // The line through the pixels from (68, 168) to (188, 168), and nothing red away from it and its ticks.
        EXPECT_EQ(CountRows(image, 72, 167, 185, 170, Red), 113) << "one pixel wide; framebuffers " << framebuffers;
        EXPECT_EQ(CountRows(image, 0, 176, 256, 256, Red), 0);
        EXPECT_EQ(CountRows(image, 0, 0, 256, 161, Red), 0);
        // Ticks 10 pixels long and 3 wide across both ends.
        for (int32_t x : {68, 188}) {
            EXPECT_GE(CountRows(image, x - 2, 164, x + 3, 172, Red), 3 * 8) << "tick at " << x;
            EXPECT_EQ(CountRows(image, x - 6, 164, x - 2, 167, Red), 0) << "tick at " << x << " is 3 wide";
        }

        ASSERT_EQ(rig.gl->labels.size(), 1u);
        const auto& label = rig.gl->labels[0];
        EXPECT_NEAR(label.x, 128.5, 0.01);
        EXPECT_NEAR(label.y, 160.5, 0.01) << "8 pixels above the line";
        EXPECT_NEAR(label.angle, 0, 0.01);
        // The text itself: dark pixels around the label's centre, none far along the line.
        EXPECT_GT(CountRows(image, 108, 154, 148, 166, Dark), 20);
        EXPECT_EQ(CountRows(image, 0, 130, 60, 190, Dark), 0);
    }
}

// ---- How labels turn ----------------------------------------------------------------------------------------------

TEST(SizeLabels, LabelsRunAlongTheirWallAndNeverStandUpsideDown)
{
    // Directions of the wall on the screen, degrees clockwise from the right.
    const float directions[] = {0, 30, 45, 89.9f, 90, 90.1f, 135, 170, 180, 190, 225, 269.9f, 270, 270.1f, 315, 350};
    for (float degrees : directions) {
        LabelRig rig;
        ASSERT_EQ(rig.initResult, 0);
        const float a = degrees * kPi / 180, dx = std::cos(a) * 60, dz = std::sin(a) * 60;
        const float thickness = 12;
        rig.AddWall(10 - dx, -5 - dz, 10 + dx, -5 + dz, thickness);
        rig.Draw();
        ASSERT_EQ(rig.gl->labels.size(), 2u) << degrees;
        for (const auto& label : rig.gl->labels) {
            EXPECT_LE(std::fabs(label.angle), 90.01f) << degrees << ": turned " << label.angle;
            const float turn = (label.angle - degrees) * kPi / 180;
            EXPECT_NEAR(std::sin(turn), 0, 2e-3) << degrees << ": turned " << label.angle;
            // Out from the wall's middle (138.5, 123.5), square to it, past half its thickness.
            const float ox = label.x - 138.5f, oy = label.y - 123.5f;
            EXPECT_NEAR(ox * std::cos(a) + oy * std::sin(a), 0, 0.05) << degrees;
            EXPECT_NEAR(std::hypot(ox, oy), thickness / 2 + 13, 0.05) << degrees;
        }
        const auto& l = rig.gl->labels;
        EXPECT_NEAR(l[0].x + l[1].x, 2 * 138.5, 0.05) << degrees << ": one label on each side";
        EXPECT_NEAR(l[0].y + l[1].y, 2 * 123.5, 0.05) << degrees;
    }
}

// ---- Walls and the fixture on them --------------------------------------------------------------------------------

TEST(SizeLabels, ASelectedWindowReplacesItsWallsTwoLengthsBySixDistances)
{
    LabelRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // A wall of 200 from x -100 to 100 at z 0, 10 thick, its faces mitred 5 in at both ends on the normal side.
    rig.AddWall(-100, 0, 100, 0, 10, 5);
    rig.AddWall(-100, 80, 100, 80, 10);
    kubModel* window = rig.player.objects.AddModel(0, 2);
    ASSERT_NE(window, nullptr);
    window->wallParentIndex = 0;
    window->boxMin = {-20, 0, -3};
    window->boxMax = {20, 50, 3};
    window->offsetPosition = {30, 0, 0}; // from the wall's middle: it spans 110 to 150 along the wall
    const std::vector<std::string> texts = {"1050", "400", "450", "1100", "500", "1900", "2000"};

    rig.Draw();
    EXPECT_EQ(rig.Texts(texts), (std::vector<std::string>{"1900", "2000", "2000", "2000"})) << "nothing selected";

    rig.player.edit.selected = window;
    rig.Draw();
    ASSERT_EQ(rig.Texts(texts), (std::vector<std::string>{"2000", "2000", "1050", "400", "450", "1100", "400", "500"}))
        << "the other wall's lengths, then the window's distances on the normal side and the opposite side";
    const auto& l = rig.gl->labels;
    // At the middles of the pieces, out by half the thickness and 13: below the wall (normal side), then above.
    const float xs[6] = {86, 158.5f, 201, 83.5f, 158.5f, 203.5f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(l[2 + i].x, xs[i], 0.05) << "label " << i;
        EXPECT_NEAR(l[2 + i].y, i < 3 ? 146.5 : 110.5, 0.05) << "label " << i;
    }

    // A window on something that is not a wall gives no distances, and the lengths stay.
    auto* other = static_cast<kubModel*>(rig.player.objects.objects[1].get());
    window->wallParentIndex = 1;
    other->roomKind = RoomKindModel;
    rig.Draw();
    EXPECT_EQ(rig.Texts(texts), (std::vector<std::string>{"1900", "2000"}));

    other->roomKind = RoomKindWall;
    window->wallParentIndex = 0;
    rig.player.edit.selected = nullptr;
    rig.Draw();
    EXPECT_EQ(rig.Texts(texts), (std::vector<std::string>{"1900", "2000", "2000", "2000"})) << "deselected";
}

TEST(SizeLabels, ARoomIsLabelledOnceAndAWallDrawsItsLinesOnBothSides)
{
    LabelRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // A string-form room with its own plan: one segment of 150 along x at z -60, in its own frame moved by 20 in x.
    kubModel* room = rig.player.objects.AddModel(0, 0);
    ASSERT_NE(room, nullptr);
    room->roomKind = RoomKindMadori;
    room->localMatrix._41 = 20;
    room->pointCount = 2;
    room->points.reset(new kubPoint[2]{{-75, -60}, {75, -60}});
    room->segmentCount = 1;
    room->segments.reset(new kubSegment[1]{kubSegment(0, 0, 1, 1)});
    room->segments[0].length = 150;
    rig.AddWall(-100, 60, 100, 60, 20);
    const PixelImage image = rig.Draw();

    ASSERT_EQ(rig.Texts({"1500", "2000"}), (std::vector<std::string>{"1500", "2000", "2000"}));
    const auto& l = rig.gl->labels;
    EXPECT_NEAR(l[0].x, 148.5, 0.05) << "the room's own frame places it";
    EXPECT_NEAR(l[0].y, 68.5 + 13, 0.05) << "13 below the room's line";
    // The room's line 5 below its segment; the wall's lines 15 out on either side of its centre line.
    for (int32_t y : {73, 173, 203}) {
        EXPECT_EQ(CountRows(image, 80, y - 1, 100, y + 2, Dark), 20) << "line at " << y;
        EXPECT_EQ(CountRows(image, 80, y + 3, 100, y + 6, Dark), 0) << "line at " << y;
    }
    EXPECT_EQ(CountRows(image, 80, 184, 100, 192, Dark), 0) << "the wall's own centre line is not drawn";
}

TEST(SizeLabels, BrokenPlansDrawNothingRatherThanReadOutside)
{
    LabelRig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.AddWall(-100, 0, 100, 0, 10);
    rig.AddWall(-100, 60, -100, 60, 10); // no length: no direction to draw along
    rig.AddWall(-50, 30, 50, 30, 10);
    rig.player.plan.planSegments[2].end = 99; // a point that is not there
    rig.AddWall(-50, 40, 50, 40, 10);
    rig.player.plan.planSegments.resize(3); // no segment at all for the last wall
    rig.player.edit.measurePoints = {{0, 0, 90}, {10, 0, 90}, {20, 0, 90}};
    rig.player.edit.measureEnds = {{0, 0, 90}, {40, 0, 90}}; // a point measure, and a start without an end
    rig.Draw();
    EXPECT_EQ(rig.Texts({"2000", "300"}), (std::vector<std::string>{"2000", "2000", "300"}));
    EXPECT_EQ(OffscreenGL::Errors(), "");

    TestPlayer bare; // no label bitmap was ever made
    bare.DrawSize("12");
    bare.ShowSize(1, 2, 3, 1);
    EXPECT_EQ(bare.overlay.sizePixels, nullptr);
}

} // namespace
