// Material parts from scene material records: the value conversion, texture registration into the part's slots,
// and the per-part sequence (maps, links with their origin rule, sound, trigger, animation group, pass-through).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeThreeDLib.h"
#include "Kub.h"
#include "TestPlayer.h"

namespace
{

// A material with no maps, no group and no texts.
KUBMATERIAL Material()
{
    KUBMATERIAL m{};
    m.baseMap = m.bumpMap = m.map3 = m.environmentMap = m.lightMap = m.specularMap = KUB_NONE16;
    m.animGroup = KUB_NONE16;
    return m;
}

KUBMAP Map(const char* name, float scale1)
{
    KUBMAP map{};
    std::strcpy(map.name, name);
    map.width = 256;
    map.height = 128;
    map.mapping = 1;
    map.scale1 = scale1;
    map.centre[2] = 7;
    map.spare = 3;
    return map;
}

class BumpRenderer : public FakeThreeDLib
{
public:
    int32_t hasBump() override { return 1; }
};

} // namespace

// ---- Value conversion ---------------------------------------------------------------------------------------------

TEST(SceneMaterials, Kub2PimConvertsTheRecord)
{
    KUBMATERIAL m = Material();
    m.diffuse = (50u << 24) | (255u << 16) | (128u << 8) | 0u;
    m.ambient = 0xFF336699u;
    m.specular = 0x00FF0000u;
    m.power = 37;
    m.smoothCos = 0.75f;
    m.flag2 = 2;
    m.flag1 = 1;
    m.reflection = 40;
    m.reflectionType = 1;
    std::strcpy(m.name, "fifteen_chars_x");
    m.tracks[3].Allocate(2);
    m.tracks[5].Allocate(1);
    kubAttribute part;
    Kub2Pim(m, part);

    EXPECT_FLOAT_EQ(part.colour[0], 1.0f);
    EXPECT_NEAR(part.colour[1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(part.colour[2], 0.0f);
    EXPECT_FLOAT_EQ(part.colour[3], 0.5f) << "top byte: transparency percent";
    EXPECT_NEAR(part.ambient[0], 0.2f, 1e-6f);
    EXPECT_NEAR(part.ambient[2], 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(part.specular[0], 1.0f);
    EXPECT_FLOAT_EQ(part.specular[1], 0.0f);
    EXPECT_EQ(part.power, 37u);
    EXPECT_FLOAT_EQ(part.smoothingCos, 0.75f);
    EXPECT_EQ(part.outlineEdges, 2u);
    EXPECT_EQ(part.semitransparent, 1u);
    EXPECT_FLOAT_EQ(part.reflection, 0.4f);
    EXPECT_STREQ(part.name, "fifteen_chars_x");
    EXPECT_EQ(part.transparencyTrack.keys.size(), 2u);
    EXPECT_EQ(part.qualityTrack.keys.size(), 1u);
    EXPECT_TRUE(part.diffuseTrack.Empty());

    std::memcpy(m.name, "sixteen_chars_xy", 16); // a full field without its terminator
    Kub2Pim(m, part);
    EXPECT_STREQ(part.name, "sixteen_chars_x");
}

TEST(SceneMaterials, ReflectionTypes)
{
    struct Case {
        uint16_t type;
        uint32_t mirror;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}};
    for (const Case& c : cases) {
        KUBMATERIAL m = Material();
        m.reflectionType = c.type;
        kubAttribute part;
        Kub2Pim(m, part);
        EXPECT_EQ(part.reflectionType, c.type);
        EXPECT_EQ(part.mirror, c.mirror) << "type " << c.type;
    }
}

// ---- Texture registration -----------------------------------------------------------------------------------------

TEST(SceneMaterials, TexturesFillTheirSlots)
{
    TestPlayer p;
    p.load.sceneDirectory = "/tmp/scenes/";
    struct Case {
        int kind;
        int slot;
        int originalSlot;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 3, 2}, {4, 4, 4}};
    for (const Case& c : cases) {
        kubAttribute part;
        p.CreateTexture(&part, c.kind, "maps/a.jpg");
        Texture* t = p.textures.FindTitle("a.jpg", false);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->title, "/tmp/scenes/maps/a.jpg");
        EXPECT_EQ(t->type, c.kind);
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(part.textures[s], s == c.slot ? t : nullptr) << "kind " << c.kind << ", slot " << s;
            EXPECT_EQ(part.originalTextures[s], s == c.originalSlot ? t : nullptr) << "kind " << c.kind;
        }
    }
    EXPECT_EQ(p.textures.textureCount, 1) << "one image, one texture";

    kubAttribute part;
    p.CreateTexture(&part, 0, "");
    p.CreateTexture(&part, 0, nullptr);
    p.CreateTexture(&part, 5, "b.jpg");
    p.CreateTexture(&part, -1, "b.jpg");
    p.CreateTexture(nullptr, 0, "b.jpg");
    p.load.sceneDirectory.clear();
    p.CreateTexture(&part, 0, "b.jpg"); // a relative name with nothing to resolve it against
    EXPECT_EQ(p.textures.textureCount, 1);
    for (Texture* t : part.textures)
        EXPECT_EQ(t, nullptr);
}

TEST(SceneMaterials, LastRegistrationOfASharedTextureWins)
{
    TestPlayer p;
    p.load.sceneDirectory = "http://h/scenes";
    kubAttribute first, second;
    p.CreateTexture(&first, 0, "wood.jpg");
    p.CreateTexture(&second, 3, "http://h/scenes/wood.jpg");
    Texture* t = first.textures[0];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(second.textures[3], t) << "the same image named by two parts is one texture";
    EXPECT_EQ(t->title, "http://h/scenes/wood.jpg");
    EXPECT_EQ(t->type, 3);
    EXPECT_TRUE(t->absolutePath);
    p.CreateTexture(&first, 4, "wood.jpg");
    EXPECT_EQ(t->type, 4);
    EXPECT_FALSE(t->absolutePath);
}

TEST(SceneMaterials, BaseTexturesGetMipmapsByPreferenceOrHint)
{
    struct Case {
        const char* name;
        int mipmap;
        uint32_t hint;
        int kind;
        bool expected;
    } cases[] = {
        {"neither", 0, 0, 0, false},
        {"preference", 1, 0, 0, true},
        {"hint 0x200", 0, 0x200, 0, true},
        {"half-size hint only", 0, 8, 0, false},
        {"not a base texture", 1, 0x200, 3, false},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.load.sceneDirectory = "/tmp/s";
        p.display.mipmap = c.mipmap;
        p.display.renderinghint = c.hint;
        kubAttribute part;
        p.CreateTexture(&part, c.kind, "a.jpg");
        EXPECT_EQ(part.textures[c.kind]->mipmap, c.expected) << c.name;
    }
}

// ---- Per-part sequence --------------------------------------------------------------------------------------------

TEST(SceneMaterials, MapsGoToTheirSlotsWithTheirPlacement)
{
    TestPlayer p;
    p.load.sceneDirectory = "/tmp/s";
    CKub kub;
    for (const char* name : {"base.jpg", "env.jpg", "light.jpg", "specular.jpg", "bump.jpg"})
        kub.maps.push_back(Map(name, float(kub.maps.size() + 1)));
    KUBMATERIAL m = Material();
    m.baseMap = 0;
    m.environmentMap = 1;
    m.lightMap = 2;
    m.specularMap = 3;
    m.bumpMap = 4;
    kubAttribute part;
    p.LoadPartMaterial(kub, m, part);

    const char* titles[5] = {"/tmp/s/base.jpg", nullptr, "/tmp/s/env.jpg", "/tmp/s/light.jpg", "/tmp/s/specular.jpg"};
    for (int s = 0; s < 5; ++s) {
        if (!titles[s])
            EXPECT_EQ(part.textures[s], nullptr) << "no bump map without the renderer's support";
        else
            EXPECT_EQ(part.textures[s] ? part.textures[s]->title : "none", titles[s]) << "slot " << s;
    }
    EXPECT_EQ(part.maps[kubAttribute::MapBase].scale1, 1.0f);
    EXPECT_EQ(part.maps[kubAttribute::MapLightMap].scale1, 3.0f);
    EXPECT_EQ(part.maps[kubAttribute::MapSpecular].scale1, 4.0f);
    EXPECT_EQ(part.maps[kubAttribute::MapBump].width, 0u) << "default placement kept";
    const kubMap& base = part.maps[kubAttribute::MapBase];
    EXPECT_EQ(base.width, 256u);
    EXPECT_EQ(base.height, 128u);
    EXPECT_EQ(base.mapping, 1u);
    EXPECT_EQ(base.centre[2], 7.0f);
    EXPECT_EQ(base.spare, 3.0f);

    TestPlayer bumpy;
    bumpy.renderer = new BumpRenderer;
    bumpy.load.sceneDirectory = "/tmp/s";
    kubAttribute bumped;
    bumpy.LoadPartMaterial(kub, m, bumped);
    ASSERT_NE(bumped.textures[Texture::Bump], nullptr);
    EXPECT_EQ(bumped.textures[Texture::Bump]->title, "/tmp/s/bump.jpg");
    EXPECT_EQ(bumped.maps[kubAttribute::MapBump].scale1, 5.0f);
}

TEST(SceneMaterials, MapIndexNamingNoRecordGivesNoTexture)
{
    TestPlayer p;
    p.load.sceneDirectory = "/tmp/s";
    CKub kub;
    kub.maps.push_back(Map("only.jpg", 9));
    KUBMATERIAL m = Material();
    m.specularMap = 1; // the reader leaves specular indexes unchecked
    m.lightMap = 0x7FFF;
    kubAttribute part;
    p.LoadPartMaterial(kub, m, part);
    EXPECT_EQ(part.textures[Texture::Specular], nullptr);
    EXPECT_EQ(part.textures[Texture::LightMap], nullptr);
    EXPECT_EQ(part.maps[kubAttribute::MapSpecular].scale1, 1.0f);
    EXPECT_EQ(p.textures.textureCount, 0);
}

TEST(SceneMaterials, LinksFollowTheSceneFolderAndTheOriginRule)
{
    struct Case {
        const char* name;
        const char* scene;
        const char* page;
        const char* link;
        const char* expected;
    } cases[] = {
        {"empty", "/tmp/scenes", "file:///tmp/p.html", "", ""},
        {"relative in a local scene", "/tmp/scenes", "file:///tmp/p.html", "foo/page.html",
         "file:///tmp/scenes/foo/page.html"},
        {"relative in a remote scene", "http://a.com/s/", "http://a.com/p.html", "foo/page.html",
         "http://a.com/s/foo/page.html"},
        {"named protocol stays", "/tmp/scenes", "file:///tmp/p.html", "http://x.com/page", "http://x.com/page"},
        {"ordinary link from another server", "http://evil.com/s/", "http://a.com/", "http://x.com/", "http://x.com/"},
        {"not a script scheme", "http://evil.com/s/", "http://a.com/", "javascript-help.html",
         "http://evil.com/s/javascript-help.html"},
        {"script from the same server", "http://a.com/s/", "http://a.com/p/index.html", "javascript:go()",
         "javascript:go()"},
        {"same origin by default port and case", "HTTP://A.com:80/s/", "http://a.com/x", "javascript:go()",
         "javascript:go()"},
        {"script between local files", "/tmp/scenes", "file:///home/u/p.html", "javascript:go()", "javascript:go()"},
        {"script from another server", "http://evil.com/s/", "http://a.com/", "javascript:go()", ""},
        {"another port", "http://a.com:8080/s/", "http://a.com/", "javascript:go()", ""},
        {"another scheme", "https://a.com/s/", "http://a.com/", "javascript:go()", ""},
        {"another host behind user info", "http://a.com@evil.com/s/", "http://a.com/", "javascript:go()", ""},
        {"remote scene in a local page", "http://a.com/s/", "file:///tmp/p.html", "javascript:go()", ""},
        {"local scene in a remote page", "/tmp/scenes", "http://a.com/", "javascript:go()", ""},
        {"blanks and case", "http://evil.com/s/", "http://a.com/", "  JavaScript:go()", ""},
        {"tab inside the scheme", "http://evil.com/s/", "http://a.com/", "java\tscript:go()", ""},
        {"vbscript", "http://evil.com/s/", "http://a.com/", "VBScript:go", ""},
        {"data", "http://evil.com/s/", "http://a.com/", "data:text/html,<script>go()</script>", ""},
        {"page without an origin", "http://a.com/s/", "", "javascript:go()", ""},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.load.sceneDirectory = c.scene;
        p.SetDocumentBase(c.page);
        CKub kub;
        KUBMATERIAL m = Material();
        std::strcpy(m.linkUrl, c.link);
        kubAttribute part;
        part.link = "stale";
        p.LoadPartMaterial(kub, m, part);
        EXPECT_EQ(part.link, c.expected) << c.name;
    }
}

TEST(SceneMaterials, SoundTriggerGroupAndPassThrough)
{
    struct Case {
        const char* name;
        uint16_t group;
        size_t fileGroups;
        size_t heldGroups;
        uint16_t expected;
    } cases[] = {
        {"none", 0xFFFF, 3, 4, 0xFFFF},
        {"behind the groups held", 2, 3, 4, 6},
        {"first of the first file", 0, 1, 0, 0},
        {"not in the file", 5, 3, 4, 0xFFFE},
        {"past the 16-bit range", 2, 3, 0xFFFC, 0xFFFE},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.load.sceneDirectory = "/tmp/s";
        p.scene.animGroups.resize(c.heldGroups);
        CKub kub;
        kub.animGroups.resize(c.fileGroups);
        KUBMATERIAL m = Material();
        m.animGroup = c.group;
        m.trigger = 5;
        m.flag4000 = 0x4000;
        std::strcpy(m.soundName, "snd/ring.wav");
        kubAttribute part;
        p.LoadPartMaterial(kub, m, part);
        EXPECT_EQ(part.animationGroup, c.expected) << c.name;
        EXPECT_EQ(part.triggerMask, 5);
        EXPECT_EQ(part.passThrough, 0x4000) << "kept as the file holds it";
        EXPECT_EQ(part.sound, "/tmp/s/snd/ring.wav") << "no protocol is added";
    }

    TestPlayer p;
    p.load.sceneDirectory = "/tmp/s";
    CKub kub;
    KUBMATERIAL m = Material();
    std::strcpy(m.soundName, "http://h/x.wav");
    kubAttribute part;
    p.LoadPartMaterial(kub, m, part);
    EXPECT_EQ(part.sound, "http://h/x.wav");
    m.soundName[0] = 0;
    p.LoadPartMaterial(kub, m, part);
    EXPECT_EQ(part.sound, "");
}
