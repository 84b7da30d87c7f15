// Drawing objects and material parts: the pass filter, hidden walls, blinking, the lights, and linked parts.
#include "FrameScene.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// ---- The pass filter ----------------------------------------------------------------------------------------------

TEST(DrawObjectPassFilter, EachPartIsDrawnInItsPassOnly)
{
    using Set = std::function<void(CQenPlyr&, kubAttribute&)>;
    // One row of the filter table: a set-up applied to the player and to the part, and whether
    // DrawAttribute should then issue the part's display list.
    struct Case {
        const char* name;
        Set setUp;
        bool drawn;
    };
    // Builds a player set-up from a translucency pass and an optional draw pass; the case names
    // call pass 0 opaque, 3 translucent and 4 sorted.
    const auto pass = [](int translucency, int draw = 0) {
        return [=](CQenPlyr& p) {
            p.draw.translucencyPass = translucency;
            p.draw.drawPass = draw;
        };
    };
    // Sets only the part's alpha; the two small values sit either side of a threshold: 0.004 × 255
    // ≈ 1.02 is alpha byte 1 and is skipped in pass 3, while 2/255 is byte 2 and is drawn in
    // passes 3 and 4.
    const auto alpha = [](float a) { return [=](kubAttribute& part) { part.colour[3] = a; }; };
    // Joins a player set-up and a part set-up into one Set, so a row can vary both sides.
    const auto both = [](auto player, auto part) {
        return [=](CQenPlyr& p, kubAttribute& a) {
            player(p);
            part(a);
        };
    };
    // Both camera fields are set together; the half-alpha-in-plan rows expect the part in the
    // translucent pass rather than the opaque one only under this view.
    const auto topView = [](CQenPlyr& p) { p.camera.cameraMode = p.camera.topView = 1; };
    // A half-alpha room shell near the floor: the table expects it drawn in passes 1 and 2 and
    // skipped in pass 3, unlike a plain translucent part, which pass 1 skips.
    const auto shell = [](kubAttribute& a) {
        a.colour[3] = 0.5f;
        a.roomShell = a.nearFloorTransparent = 1;
    };
    const auto halfInPlan = [](kubAttribute& a) { a.halfAlphaInPlan = 1; };
    // Copies the name into the part's fixed name buffer; in the layout pass the table expects
    // "BG_07" to be left out and "bg_7a" drawn, while "background" is drawn in the ordinary opaque
    // pass.
    const auto named = [](const char* name) { return [=](kubAttribute& a) { std::strcpy(a.name, name); }; };
    const auto layout = [](CQenPlyr& p) { p.draw.layoutPass = 1; };
    const auto none = [](kubAttribute&) {};
    // The linked-part rows point the part's pairedModel at the part itself so it counts as linked:
    // alone it is filtered out, and it is drawn only while drawingLinkedPart is set.
    const std::vector<Case> cases = {
        {"opaque part, opaque pass", both(pass(0), none), true},
        {"opaque part, translucent pass", both(pass(3), none), false},
        {"opaque part, sorted pass", both(pass(4), none), false},
        {"alpha byte 1, translucent pass", both(pass(3), alpha(0.004f)), false},
        {"alpha byte 2, translucent pass", both(pass(3), alpha(2.0f / 255)), true},
        {"alpha byte 2, sorted pass", both(pass(4), alpha(2.0f / 255)), true},
        {"translucent part, opaque pass", both(pass(0), alpha(0.5f)), false},
        {"room shell near the floor, pass 1", both(pass(1), shell), true},
        {"room shell near the floor, pass 2", both(pass(2), shell), true},
        {"room shell near the floor, pass 3", both(pass(3), shell), false},
        {"plain translucent part, pass 1", both(pass(1), alpha(0.5f)), false},
        {"half alpha in plan, opaque pass outside the top view", both(pass(0), halfInPlan), true},
        {"half alpha in plan, opaque pass in the top view",
         both([&](CQenPlyr& p) { pass(0)(p), topView(p); }, halfInPlan), false},
        {"half alpha in plan, pass 3 in the top view", both([&](CQenPlyr& p) { pass(3)(p), topView(p); }, halfInPlan),
         true},
        {"shadow receiver in the first half", both(pass(0, 1), [](kubAttribute& a) { a.semitransparent = 1; }), true},
        {"shadow receiver in the second half", both(pass(0, 2), [](kubAttribute& a) { a.semitransparent = 1; }), false},
        {"plain part in the first half", both(pass(0, 1), none), false},
        {"plain part in the second half", both(pass(0, 2), none), true},
        {"scenery in the mini-map", both(layout, named("BG_07")), false},
        {"not scenery in the mini-map", both(layout, named("bg_7a")), true},
        {"scenery in the view", both(pass(0), named("background")), true},
        {"hidden part", both(pass(0), [](kubAttribute& a) { a.visible = 0; }), false},
        {"linked part on its own",
         both(pass(0), [](kubAttribute& a) { a.pairedModel = reinterpret_cast<kubModel*>(&a); }), false},
        {"linked part drawn through its partner",
         both([](CQenPlyr& p) { p.draw.drawingLinkedPart = 1; },
              [](kubAttribute& a) { a.pairedModel = reinterpret_cast<kubModel*>(&a); }),
         true},
        {"see-through floor over a backdrop, opaque pass",
         both([](CQenPlyr& p) { p.sceneDraw.backdropTexture = p.textures.Add(); },
              [](kubAttribute& a) { a.roomShell = 1; }),
         false},
        {"see-through floor over a backdrop, pass 1",
         both(
             [](CQenPlyr& p) {
                 // Any added texture serves as the backdrop; with one present a room-shell part is
                 // skipped in the opaque pass and drawn in pass 1 instead.
                 p.sceneDraw.backdropTexture = p.textures.Add();
                 p.draw.translucencyPass = 1;
             },
             [](kubAttribute& a) { a.roomShell = 1; }),
         true},
        {"floor while the backdrop is toggled off",
         both(
             [](CQenPlyr& p) {
                 p.sceneDraw.backdropTexture = p.textures.Add();
                 // With the backdrop toggled off the floor returns to the opaque pass, as if no
                 // backdrop were set.
                 p.display.backdropToggle = 1;
             },
             [](kubAttribute& a) { a.roomShell = 1; }),
         true},
    };
    // Each row gets a fresh rig, so a flag set by one row cannot reach the next.
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        // The last four numbers of each quad are its RGBA colour, as the materialDiffuse calls in
        // the later tests show.
        kubModel* model = rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        kubAttribute& part = model->attributes[0];
        c.setUp(rig.player, part);
        // DrawAttribute decides from the pass fields and the part's flags whether to draw; a drawn
        // part shows up as exactly one callList.
        rig.player.DrawAttribute(part, IDENTITYMATRIX);
        EXPECT_EQ(rig.gl->Count("callList"), c.drawn ? 1u : 0u) << c.name;
        // The self-link made by the linked-part rows is undone before the model goes away with the
        // rig.
        part.pairedModel = nullptr;
    }
}

// ---- Objects ------------------------------------------------------------------------------------------------------

TEST(DrawObjectHiddenWalls, OverviewShowsThemFaintOthersOpaqueOrNotAtAll)
{
    // viewMode and topView pick the view; opaquePass and translucentPass are the materialDiffuse
    // calls expected in pass 0 and pass 3.
    struct Case {
        const char* name;
        int hidewallmode;
        int viewMode;
        bool topView;
        std::string opaquePass;
        std::string translucentPass;
    };
    // A hidden wall in the overview appears only in the translucent pass at alpha 0.2,
    // walk-through draws it opaque, hidewallmode 1 drops it, and the top view draws it opaque
    // whatever the mode.
    const std::vector<Case> cases = {
        {"overview", 0, 2, false, "", "materialDiffuse(1,1,1,0.2)"},
        {"walk-through", 0, 1, false, "materialDiffuse(1,1,1,1)", ""},
        {"hidden walls not drawn", 1, 2, false, "", ""},
        {"top view ignores hiding", 1, 2, true, "materialDiffuse(1,1,1,1)", ""},
    };
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        kubModel* wall = rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        wall->hidden = 1;
        rig.player.display.hidewallmode = uint8_t(c.hidewallmode);
        rig.player.view.viewMode = c.viewMode;
        rig.player.camera.cameraMode = rig.player.camera.topView = c.topView ? 1 : 0;
        // Both passes run on the same wall, so each row checks where the wall appears and where it
        // must not.
        for (int pass : {0, 3}) {
            rig.gl->calls.clear();
            rig.player.draw.translucencyPass = pass;
            rig.player.DrawObject(wall);
            EXPECT_EQ(CallsNamed(*rig.gl, {"materialDiffuse"}), pass == 0 ? c.opaquePass : c.translucentPass)
                << c.name << ", pass " << pass;
            // objectAlpha must be back at 1 after each draw, so the faint alpha of a hidden wall
            // is not carried to the next object.
            EXPECT_EQ(rig.player.draw.objectAlpha, 1.0f) << c.name;
        }
    }
}

TEST(DrawObjectWalls, WallAlphaMakesWallsAndWhatHangsOnThemTranslucent)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // Only the wall is given RoomKindWall; the picture is tied to it through wallParentIndex and
    // the chair stands alone.
    kubModel* wall = rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}}, RoomKindWall);
    kubModel* picture = rig.AddModel({{-1, -1, 1, 1, 9, 1, 1, 1, 1}});
    picture->wallParentIndex = int32_t(wall->objectIndex);
    kubModel* chair = rig.AddModel({{-1, -1, 1, 1, 5, 1, 1, 1, 1}});
    rig.player.display.wallalpha = 0.5f;
    rig.player.draw.translucencyPass = 3;
    for (kubObject* o :
         {static_cast<kubObject*>(wall), static_cast<kubObject*>(picture), static_cast<kubObject*>(chair)})
        rig.player.DrawObject(o);
    // Two half-alpha calls: the wall and the picture hanging on it; the chair, tied to no wall,
    // draws nothing in pass 3.
    EXPECT_EQ(CallsNamed(*rig.gl, {"materialDiffuse"}), "materialDiffuse(1,1,1,0.5) materialDiffuse(1,1,1,0.5)");
}

TEST(DrawObjectBlink, BlackAndWhiteInStepsOfSevenAndAHalfTicks)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // The colour 0.2, 0.4, 0.6 never appears in the expected calls, so blinking replaces the
    // part's colour with pure black or white.
    kubModel* model = rig.AddModel({{-4, -4, 4, 4, 10, 0.2f, 0.4f, 0.6f, 1}});
    kubAttribute& part = model->attributes[0];
    part.blink = 1;
    for (int counter = 0; counter < 30; ++counter) {
        rig.gl->calls.clear();
        rig.player.overlay.blinkCounter = counter;
        rig.player.DrawAttribute(part, IDENTITYMATRIX);
        // White where floor(counter / 7.5) is odd: 7 gives 0.93 (black), 8 gives 1.07 (white), 15
        // gives 2 (black), 23 gives 3.07 (white), hence blocks of eight and seven ticks.
        const bool white = (counter >= 8 && counter <= 14) || counter >= 23;
        // bindTextureEx is in the filter but absent from the expected string, so any texture bind
        // made while blinking fails the check.
        EXPECT_EQ(CallsNamed(*rig.gl, {"materialDiffuse", "bindTextureEx"}),
                  white ? "materialDiffuse(1,1,1,1)" : "materialDiffuse(0,0,0,1)")
            << "counter " << counter;
    }
}

TEST(DrawObjectTextures, BaseAndLightMapOnlyWhereTheyShow)
{
    // bound is the expected bindTextureEx call, with the words base and light standing for the
    // real texture names filled in later.
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        std::string bound;
    };
    // The mini-map binds textures only when renderinghint has 0x100; a faded object drops its base
    // texture but keeps the light map unless wallalpha is 0.
    const std::vector<Case> cases = {
        {"opaque object", [](CQenPlyr&) {}, "bindTextureEx(base,light,0,0)"},
        {"mini-map without textures", [](CQenPlyr& p) { p.draw.layoutPass = 1; }, ""},
        {"mini-map with textures",
         [](CQenPlyr& p) {
             p.draw.layoutPass = 1;
             p.display.renderinghint = 0x100;
         },
         "bindTextureEx(base,light,0,0)"},
        {"faded object keeps its light map", [](CQenPlyr& p) { p.draw.objectAlpha = 0.5f; },
         "bindTextureEx(0,light,0,0)"},
        {"faded object, walls fully transparent",
         [](CQenPlyr& p) {
             p.draw.objectAlpha = 0.5f;
             p.display.wallalpha = 0;
         },
         "bindTextureEx(0,0,0,0)"},
    };
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        kubModel* model = rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        kubAttribute& part = model->attributes[0];
        part.textures[kubAttribute::TextureBase] = rig.SolidTexture({255, 0, 0, 255});
        part.textures[kubAttribute::TextureLightMap] = rig.SolidTexture({0, 255, 0, 255});
        const std::string base = std::to_string(part.textures[0]->CurrentName());
        const std::string light = std::to_string(part.textures[3]->CurrentName());
        c.setUp(rig.player);
        // A faded object goes to pass 3 and an opaque one to pass 0, so each row is drawn in the
        // pass it would reach in a frame.
        rig.player.draw.translucencyPass = rig.player.draw.objectAlpha < 1 ? 3 : 0;
        rig.player.DrawAttribute(part, IDENTITYMATRIX);
        std::string expected = c.bound;
        // Puts the captured names in place of the placeholder words; a row that expects
        // "bindTextureEx(0,light,0,0)" gets only the light map's name, and its zeros stay as
        // written.
        for (auto [word, value] : {std::pair<std::string, std::string>{"base", base}, {"light", light}})
            if (size_t at = expected.find(word); at != std::string::npos) expected.replace(at, word.size(), value);
        EXPECT_EQ(CallsNamed(*rig.gl, {"bindTextureEx"}), expected) << c.name;
    }
}

// ---- Lights -------------------------------------------------------------------------------------------------------

std::vector<float> LightDiffuse(int index)
{
    // Filled with -1 so that a query that writes nothing shows up as -1 in the comparison.
    GLfloat c[4] = {-1, -1, -1, -1};
    glGetLightfv(GLenum(GL_LIGHT0 + index), GL_DIFFUSE, c);
    return {c[0], c[1], c[2]};
}

TEST(DrawObjectLights, LightsInTableOrderUpToTheGLLightsAndThePartsOwnList)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    const int glLights = rig.gl->getMaxLights();
    ASSERT_GE(glLights, 2);
    std::vector<kubLight*> lights;
    // Two more lights than GL has slots, each with its own red channel (i + 1) / 16, so a GL
    // light's colour tells which table light it holds: the third light has 3/16 = 0.1875.
    for (int i = 0; i < glLights + 2; ++i) {
        kubLight* light = rig.AddEyeLight();
        light->colour[0] = float(i + 1) / 16;
        lights.push_back(light);
    }
    rig.player.SetLights();
    for (int i = 0; i < glLights; ++i) {
        EXPECT_TRUE(glIsEnabled(GLenum(GL_LIGHT0 + i))) << "GL light " << i;
        // GL light i holds table light i, so the first glLights lights of the table fill the slots
        // in order.
        EXPECT_EQ(LightDiffuse(i)[0], float(i + 1) / 16) << "GL light " << i << " is table light " << i;
    }

    kubAttribute part;
    // ownLights limits the part to the lights listed by object index; the list names table light 3
    // before table light 1.
    part.ownLights = 1;
    part.lights[0] = int32_t(lights[3]->objectIndex);
    part.lights[1] = int32_t(lights[1]->objectIndex);
    rig.player.SetAttributeLights(part);
    // SetAttributeLights walks the table, not the list: table light 1 (red 2/16) lands in GL light
    // 0 and table light 3 (red 4/16) in GL light 1.
    EXPECT_EQ(LightDiffuse(0)[0], 2.0f / 16) << "table order, not list order";
    EXPECT_EQ(LightDiffuse(1)[0], 4.0f / 16);
    // Every slot beyond the part's two lights is switched off.
    for (int i = 2; i < glLights; ++i)
        EXPECT_FALSE(glIsEnabled(GLenum(GL_LIGHT0 + i))) << "GL light " << i;
    EXPECT_EQ(OffscreenGL::Errors(), "");
}

TEST(DrawObjectLights, PointAndSpotLightsSitAtTheirPlaceWithTheirAttenuation)
{
    // The values expected back from GL light 0 for one light type: its position, spot cutoff and
    // linear attenuation.
    struct Case {
        uint32_t type;
        std::vector<float> position;
        float cutoff;
        float linear;
    };
    // A directional light reads back as direction (0,0,-1,0) with cutoff 180 and no attenuation; a
    // point light sits at x 5 with w 1 and attenuation 0.25 but cutoff 180; only the spot light
    // keeps its cutoff of 30.
    for (const Case& c :
         {Case{kubLight::LightDirectional, {0, 0, -1, 0}, 180, 0}, Case{kubLight::LightPoint, {5, 0, 0, 1}, 180, 0.25f},
          Case{kubLight::LightSpot, {5, 0, 0, 1}, 30, 0.25f}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        kubLight* light = rig.AddEyeLight();
        light->lightType = c.type;
        // Every type gets the same offset, cutoff and attenuation, so the expectations show which
        // of them each type passes on to GL.
        light->localMatrix._41 = 5;
        light->spotCutoff = 30;
        light->linearAttenuation = 0.25f;
        rig.player.SetLights();
        GLfloat position[4] = {}, cutoff = 0, linear = -1;
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
        glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
        EXPECT_EQ(std::vector<float>(position, position + 4), c.position) << "type " << c.type;
        EXPECT_EQ(cutoff, c.cutoff) << "type " << c.type;
        EXPECT_EQ(linear, c.linear) << "type " << c.type;
    }
}

// ---- Linked parts -------------------------------------------------------------------------------------------------

TEST(DrawObjectLinkedPart, PartnerDrawnOverThePartWhichThenWritesDepthOnly)
{
    // index is the base part's pairedPartIndex into the partner's parts; linkBack also links the
    // partner's part back to the base.
    struct Case {
        const char* name;
        int32_t index;
        bool linkBack;
        std::string calls;
    };
    // The base part's own draw, the start of every row: depth writes off, its red colour, its
    // list, depth writes back on.
    const std::string part = "depthMask(0) materialDiffuse(1,0,0,1) callList(6,0) depthMask(1)";
    // The base part's list again with no colour set, the depth-only write named in the test; the
    // colour-mask check below expects all channels writable after it.
    const std::string depthOnly = " callList(6,0)";
    // An out-of-range index skips the partner but keeps the depth-only write; with a link back,
    // the partner's own draw has the same masked form and its link is not followed back to the
    // base.
    for (const Case& c :
         {Case{"partner found", 0, false, part + " materialDiffuse(0,0,1,1) callList(6,0)" + depthOnly},
          Case{"partner index out of range", 5, false, part + depthOnly},
          Case{"a link back is drawn once, not followed", 0, true,
               part + " depthMask(0) materialDiffuse(0,0,1,1) callList(6,0) depthMask(1) callList(6,0)" + depthOnly}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        kubModel* base = rig.AddModel({{-4, -4, 4, 4, 10, 1, 0, 0, 1}});
        kubModel* partner = rig.AddModel({{-4, -4, 4, 4, 10, 0, 0, 1, 1}});
        base->attributes[0].pairedObject = partner;
        base->attributes[0].pairedPartIndex = c.index;
        // Marks the partner's part as linked to the base, so the pass filter lets it through only
        // while the base draws it.
        partner->attributes[0].pairedModel = base;
        if (c.linkBack) {
            partner->attributes[0].pairedObject = base;
            partner->attributes[0].pairedPartIndex = 0;
        }
        rig.player.DrawAttribute(base->attributes[0], IDENTITYMATRIX);
        EXPECT_EQ(CallsNamed(*rig.gl, {"depthMask", "materialDiffuse", "callList"}), c.calls) << c.name;
        // drawingLinkedPart must be clear again, or later linked parts would pass the filter on
        // their own.
        EXPECT_EQ(rig.player.draw.drawingLinkedPart, 0) << c.name;
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]) << c.name;
    }
}

} // namespace
