// The material, scene-setting, light, camera, animation and rig chunks: a file with every chunk, the conversions
// the reader makes on the way in, the repairs on such files, and damaged chunks (every prefix, a table of
// corruptions) that must fail cleanly with nothing kept.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

using namespace kubwriter;

namespace
{

// One entry point for every test. It returns the loader's status, which these tests only ever
// compare with KUB_OK or KUB_FAILED.
int32_t LoadBytes(CKub& kub, const Bytes& bytes)
{
    return LoadImage(kub, bytes);
}

bool NothingKept(const CKub& k)
{
    // A failed load must leave the CKub as if it was never loaded. Every list these chunks fill
    // must be empty, every scene flag zero, both name buffers must start with a terminator, and
    // loadAnimGroup must hold 0xFFFF, the value a scene without a load-trigger material loads with
    // (see the end of the load-trigger test).
    return k.objects.empty() && k.materials.empty() && k.maps.empty() && k.urls.empty() && k.lights.empty() &&
           k.cameras.empty() && k.cloneSources.empty() && k.keyframes.empty() && k.animGroups.empty() &&
           k.billboards.empty() && k.bones.empty() && k.skins.empty() && k.skinWeights.empty() &&
           k.aircRouteFiles.empty() && k.routePoints.empty() && k.hasRender == 0 && k.hasAirc == 0 &&
           k.hasRoutes == 0 && k.backgroundImage[0] == 0 && k.environmentMapName[0] == 0 && k.loadSound.empty() &&
           k.loadAnimGroup == 0xFFFF;
}

// The records of the chunks of this file's concern, as text, so two loads can be compared whole.
std::string Summary(const CKub& k)
{
    // Only shapes are written for tracks and lists (key counts, element counts, a few chosen
    // fields), so comparing two summaries catches lost or reordered records without printing every
    // float.
    std::ostringstream s;
    // The flags are written with no separators. That is enough here because the text is only ever
    // compared with another summary built the same way.
    s << k.hasRender << k.hasBackground << k.hasKeyframes << k.hasAirc << k.hasRoutes << ' ' << k.loadSound << ' '
      << k.loadAnimGroup << ' ' << k.backgroundColour << ' ' << k.backgroundImage << ' ' << k.backgroundFlags << ' '
      << k.environmentMapName << '\n';
    for (const KUB256CHAR& u : k.urls)
        s << u.name << ';';
    for (const KUBMAP& m : k.maps)
        s << m.name << ' ' << m.width << 'x' << m.height << ' ' << m.mapping << ' ' << m.amount << ';';
    for (const KUBMATERIAL& m : k.materials) {
        s << m.name << ' ' << m.diffuse << ' ' << m.power << ' ' << m.smoothCos << ' ' << m.soundName << ' '
          << m.linkUrl << ' ' << m.animGroup << ' ' << m.baseMap << ' ' << m.bumpMap << ' ' << m.specularMap;
        for (const CKeyframes& t : m.tracks)
            s << ' ' << t.keys.size();
        s << ';';
    }
    s << '\n';
    for (const KUBLIGHT& l : k.lights)
        s << l.colour << ' ' << l.position.y << ' ' << l.target << ' ' << l.shadowDensity + 0 << ';';
    for (const KUBCAMERA& c : k.cameras)
        s << c.position.x << ' ' << c.lens << ' ' << c.target << ';';
    for (uint32_t c : k.cloneSources)
        s << c << ';';
    for (const KUBKEYFRAMES& t : k.keyframes)
        s << t.object << '/' << t.channel << '/' << t.track.keys.size() << ';';
    for (const ANIMGROUP& g : k.animGroups)
        s << g.groupIndex << ':' << g.elements.size() << ':' << g.ended << ';';
    for (const KUB256CHAR& b : k.billboards)
        s << b.name << ';';
    for (const KUBBONE& b : k.bones)
        s << b.model << ' ' << b.influenceCount << ';';
    for (const KUBSKIN& sk : k.skins)
        s << sk.model << ' ' << sk.skinValues[4] << ';';
    for (const KUBBDAT& w : k.skinWeights)
        s << w.model << ' ' << w.entries.size() << ';';
    s << '\n'
      << k.aircPointCount << ' ' << k.aircRouteCount << ' ' << k.aircValueA << k.aircValueB << k.aircValueC
      << k.aircValueD << ' ' << k.aircAnimGroup;
    for (const KUB256CHAR& r : k.aircRouteFiles)
        s << ' ' << r.name;
    s << '\n' << k.routeCount << 'x' << k.routePointCount << ' ' << k.routeAnimGroup;
    for (const _D3DVECTOR& p : k.routePoints)
        s << ' ' << p.x << ',' << p.y << ',' << p.z;
    return s.str();
}

// The material loads next to two URL names. Index 0 is written with a backslash and comes back as
// "a/b.wav", so the loader turns backslashes into slashes. EXPECT_EQ rather than ASSERT lets a
// failed load return a default KUBMATERIAL, so the calling loop still checks its other cases.
KUBMATERIAL LoadOneMaterial(const RawMaterial& m, std::vector<std::string> urls = {"a\\b.wav", "http://x"})
{
    KubScene s = MinimalScene();
    s.materials = {m};
    s.urls = urls;
    CKub kub;
    EXPECT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    return kub.materials.empty() ? KUBMATERIAL{} : kub.materials[0];
}

} // namespace

// ---- The whole file ------------------------------------------------------------------------------------------------

TEST(KubSceneChunks, FullSceneLoadsEveryRecord)
{
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, FullScene().File()), KUB_OK);

    // Kinds stay as read (the file has keyframes), and every positional list covers its objects.
    ASSERT_EQ(kub.objects.size(), 8u);
    // These kinds are the file's own, because a file with keyframes keeps them as read. The repair
    // test further down shows how kinds are rebuilt when there are none.
    const uint16_t kinds[8] = {0, 2, 3, 5, 7, 9, 10, 4};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kub.objects[i].kind, kinds[i]) << "object " << i;
    EXPECT_EQ(kub.hasKeyframes, 1u);
    EXPECT_EQ(kub.hasBackground, 1u);

    ASSERT_EQ(kub.urls.size(), 2u);
    EXPECT_STREQ(kub.urls[0].name, "sounds/chime.wav");
    ASSERT_EQ(kub.maps.size(), 2u);
    EXPECT_STREQ(kub.maps[0].name, "textures/grain.jpg");
    EXPECT_EQ(kub.maps[0].width, 64u);
    EXPECT_EQ(kub.maps[0].height, 32u);
    EXPECT_EQ(kub.maps[0].amount, 100u);
    EXPECT_EQ(kub.maps[1].mapping, 1u);

    ASSERT_EQ(kub.materials.size(), 1u);
    const KUBMATERIAL& m = kub.materials[0];
    EXPECT_STREQ(m.name, "Wood");
    EXPECT_EQ(m.baseMap, 0);
    EXPECT_EQ(m.bumpMap, 1);
    EXPECT_EQ(m.power, 70u);
    EXPECT_EQ(m.diffuse, 0x28C0C0C0u);
    EXPECT_STREQ(m.soundName, "sounds/chime.wav");
    EXPECT_STREQ(m.linkUrl, "http://example.com/item");
    EXPECT_EQ(m.animGroup, 1);
    EXPECT_EQ(m.flag4000, 0x4000);
    // The load sound and group are copied from the material whose trigger is 8, so they match that
    // material's own sound and group.
    EXPECT_EQ(kub.loadSound, "sounds/chime.wav") << "trigger 8 names the load sound";
    EXPECT_EQ(kub.loadAnimGroup, 1u);
    // Channel 3 lands in track 4, not track 3; the table in the material-track test gives the full
    // mapping.
    ASSERT_EQ(m.tracks[4].keys.size(), 2u) << "channel 3 fills the shininess track";
    EXPECT_EQ(m.tracks[4].keys[1].frame, 30);

    EXPECT_EQ(kub.hasRender, 1u);
    EXPECT_EQ(kub.backgroundColour, 0xFF102030u);
    EXPECT_STREQ(kub.backgroundImage, "images/sky.jpg");
    EXPECT_EQ(kub.backgroundFlags, 1);
    EXPECT_STREQ(kub.environmentMapName, "images/env.jpg");
    ASSERT_EQ(kub.billboards.size(), 1u);
    EXPECT_STREQ(kub.billboards[0].name, "images/tree.png");

    ASSERT_EQ(kub.lights.size(), 1u);
    const KUBLIGHT& l = kub.lights[0];
    EXPECT_EQ(l.colour, 0xFFFFE0C0u);
    EXPECT_EQ(l.position.y, 250.0f);
    EXPECT_EQ(l.rotation.x, -90.0f);
    EXPECT_EQ(l.attenuation, 0.5f);
    EXPECT_EQ(l.range, 800.0f);
    EXPECT_EQ(l.hotspot, 30.0f);
    EXPECT_EQ(l.falloff, 45.0f);
    EXPECT_EQ(l.intensity, 1.5f);
    EXPECT_EQ(l.target, 0);
    EXPECT_EQ(l.type, 2);
    EXPECT_EQ(l.castShadow, 1);
    EXPECT_EQ(l.shadowDensity, 50);
    ASSERT_EQ(kub.cameras.size(), 1u);
    EXPECT_EQ(kub.cameras[0].position.z, 3.0f);
    EXPECT_EQ(kub.cameras[0].rotation.y, 45.0f);
    EXPECT_EQ(kub.cameras[0].lens, 2.0f);
    EXPECT_EQ(kub.cameras[0].target, 0);
    EXPECT_EQ(kub.cloneSources, (FreshList<uint32_t>{0}));

    ASSERT_EQ(kub.keyframes.size(), 2u);
    EXPECT_EQ(kub.keyframes[0].object, 0);
    EXPECT_EQ(kub.keyframes[0].channel, 0u);
    ASSERT_EQ(kub.keyframes[0].track.keys.size(), 2u);
    EXPECT_EQ(kub.keyframes[0].track.keys[1].value[2], 6.0f);
    EXPECT_EQ(kub.keyframes[1].object, 1);
    EXPECT_EQ(kub.keyframes[1].channel, 4u);

    ASSERT_EQ(kub.animGroups.size(), 2u);
    const ANIMGROUP& chain = kub.animGroups[0];
    EXPECT_EQ(chain.groupIndex, 0);
    // ended is 1 only when none of the group's elements loops. Group 1 below has a looping element
    // and reads 0.
    EXPECT_EQ(chain.ended, 1u) << "no element loops";
    ASSERT_EQ(chain.elements.size(), 1u);
    EXPECT_EQ(chain.elements[0].endFrame, 30u);
    EXPECT_EQ(chain.elements[0].playMode, 2u);
    EXPECT_EQ(chain.elements[0].nextGroup, 1u);
    EXPECT_EQ(chain.elements[0].reversed, 0u);
    const ANIMGROUP& loop = kub.animGroups[1];
    EXPECT_EQ(loop.groupIndex, 1);
    EXPECT_EQ(loop.ended, 0u) << "a looping element keeps the group going";
    ASSERT_EQ(loop.elements.size(), 2u);
    EXPECT_EQ(loop.elements[0].objectIndex, 1u);
    // reversed is derived from the frames rather than read: a start frame after the end frame,
    // here 100 then 20, sets it.
    EXPECT_EQ(loop.elements[0].reversed, 1u) << "start 100, end 20";
    EXPECT_EQ(loop.elements[1].objectIndex, 2u);

    ASSERT_EQ(kub.bones.size(), 1u);
    const KUBBONE& b = kub.bones[0];
    EXPECT_EQ(b.model, 0u);
    EXPECT_EQ(b.falloff, 0.75f);
    EXPECT_EQ(b.sizeZ, 12.0f);
    EXPECT_EQ(b.restRotation.z, 90.0f);
    EXPECT_EQ(b.rotateX90, 1u);
    EXPECT_EQ(b.influenceCount, 2u);
    // The influence vertices stay in file order, 3 then 1, not sorted.
    EXPECT_EQ(b.influenceVertices, (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(b.influenceOriginal[1].y, 4.0f);
    EXPECT_EQ(b.influencePositions[0].x, 2.0f);
    ASSERT_EQ(kub.skins.size(), 1u);
    EXPECT_EQ(kub.skins[0].model, 0u);
    EXPECT_EQ(kub.skins[0].skinValues[0], 1u);
    EXPECT_EQ(kub.skins[0].skinValues[4], 5u);
    ASSERT_EQ(kub.skinWeights.size(), 1u);
    EXPECT_EQ(kub.skinWeights[0].model, 0);
    ASSERT_EQ(kub.skinWeights[0].entries.size(), 4u);
    EXPECT_EQ(kub.skinWeights[0].entries[3].skin[0], 6);
    // A slot value of -1 is kept as read. Values below -1 fail the load, as the corruption table
    // shows.
    EXPECT_EQ(kub.skinWeights[0].entries[3].skin[1], -1);
    EXPECT_EQ(kub.skinWeights[0].entries[3].weight[0], 0.75f);

    EXPECT_EQ(kub.hasAirc, 1u);
    EXPECT_EQ(kub.aircPointCount, 16u);
    EXPECT_EQ(kub.aircRouteCount, 2u);
    EXPECT_EQ(kub.aircAnimGroup, 1u);
    ASSERT_EQ(kub.aircRouteFiles.size(), 2u);
    EXPECT_STREQ(kub.aircRouteFiles[0].name, "routes/a.txt");
    EXPECT_STREQ(kub.aircRouteFiles[1].name, "routes/b.txt");
    EXPECT_EQ(kub.hasRoutes, 1u);
    EXPECT_EQ(kub.routeCount, 2u);
    EXPECT_EQ(kub.routePointCount, 3u);
    ASSERT_EQ(kub.routePoints.size(), 6u);
    // The route points keep every coordinate as written, z included.
    EXPECT_EQ(kub.routePoints[2].z, 1.0f) << "route points keep the file's z";
    EXPECT_EQ(kub.routePoints[5].y, 6.0f);
}

TEST(KubSceneChunks, CompressedFullSceneLoadsLikeThePlainOne)
{
    // The compressed image must give records identical to the plain one field for field, as far as
    // Summary prints them.
    const Bytes plain = FullScene().File();
    CKub fromPlain, fromCompressed;
    ASSERT_EQ(LoadBytes(fromPlain, plain), KUB_OK);
    ASSERT_EQ(LoadBytes(fromCompressed, Compress(plain)), KUB_OK);
    EXPECT_EQ(Summary(fromCompressed), Summary(fromPlain));
}

TEST(KubSceneChunks, ChunkOrderDoesNotMatter)
{
    auto chunks = FullScene().Chunks();
    CKub forward, reversed;
    ASSERT_EQ(LoadBytes(forward, JoinChunks(chunks)), KUB_OK);
    // Reversing puts MESH, which the builder writes last, at the front. Matching summaries show
    // the loader resolves references between chunks (material names, targets, kinds) whichever
    // chunk came first.
    std::reverse(chunks.begin(), chunks.end());
    ASSERT_EQ(LoadBytes(reversed, JoinChunks(chunks)), KUB_OK);
    EXPECT_EQ(Summary(reversed), Summary(forward));
}

// ---- Materials -----------------------------------------------------------------------------------------------------

TEST(KubSceneChunks, MaterialFieldConversions)
{
    // Power is 100 minus shininess, floored at zero: 0 gives 100, 30 gives 70, 100 gives 0. A
    // shininess of 200 also gives 0 rather than wrapping to a large unsigned value.
    const struct {
        const char* name;
        uint8_t shininess;
        uint32_t power;
    } powers[] = {{"dull", 0, 100}, {"30 percent", 30, 70}, {"full", 100, 0}, {"beyond full", 200, 0}};
    for (const auto& c : powers) {
        RawMaterial m;
        m.shininess = c.shininess;
        EXPECT_EQ(LoadOneMaterial(m).power, c.power) << c.name;
    }

    RawMaterial m;
    // The name is 19 characters but its field holds 16 bytes, so the stored name keeps 15
    // characters and the terminator, as the check below shows.
    m.name = "ABCDEFGHIJKLMNOPQRS"; // longer than its 16 bytes
    m.diffuse = 0x12345678;
    m.transparency = 40;
    m.smoothing = 60;
    m.flags = 0xFF;
    m.reflection = 33;
    m.percent81 = 44;
    m.reflectionType = 3;
    m.percent92 = 55;
    m.map3 = 0;
    const KUBMATERIAL got = LoadOneMaterial(m);
    EXPECT_STREQ(got.name, "ABCDEFGHIJKLMNO") << "the name ends inside its field";
    // The low 24 bits of the raw diffuse are kept and the top byte is replaced by the
    // transparency: 40 is 0x28, so 0x12345678 becomes 0x28345678.
    EXPECT_EQ(got.diffuse, 0x28345678u) << "the transparency byte becomes the alpha";
    // The comparison is exact, so the conversion must use 3.14159 for pi. With that constant, 60
    // degrees gives 0.50000077 in float rather than 0.5.
    EXPECT_EQ(got.smoothCos, 0.50000077f) << "cos(60 / 180 x 3.14159), not exactly 0.5";
    // With flags 0xFF, flag1 keeps bit value 1 and flag2 keeps bit value 2: each flag is its own
    // masked bit, not a shifted 0/1.
    EXPECT_EQ(got.flag1, 1u);
    EXPECT_EQ(got.flag2, 2u);
    EXPECT_EQ(got.reflection, 33);
    EXPECT_EQ(got.percent81, 44);
    EXPECT_EQ(got.reflectionType, 3);
    EXPECT_EQ(got.percent92, 55);
    EXPECT_EQ(got.map3, 0);
    // Ambient and specular are fixed values set by the loader, whatever the raw record holds.
    EXPECT_EQ(got.ambient, 0xFF404040u);
    EXPECT_EQ(got.specular, 0xFFFFFFFFu);
}

TEST(KubSceneChunks, UseFlagsDecideWhichNamesAndGroupAMaterialKeeps)
{
    // Bit 0x0800 enables the sound name, 0x1000 the link and 0x2000 the animation group. Bit
    // 0x4000 is copied into flag4000. An index whose bit is clear is ignored even when it points
    // past the two names, which would otherwise fail the load.
    const struct {
        const char* name;
        uint16_t useFlags, sound, link;
        const char *soundName, *linkUrl;
        uint16_t animGroup, flag4000;
    } cases[] = {
        {"none used", 0x0000, 0, 1, "", "", 0xFFFF, 0},
        {"none used, indexes beyond the names", 0x0000, 7, 9, "", "", 0xFFFF, 0},
        {"sound only", 0x0800, 0, 1, "a/b.wav", "", 0xFFFF, 0},
        {"link only", 0x1000, 0, 1, "", "http://x", 0xFFFF, 0},
        {"group only", 0x2000, 0, 1, "", "", 5, 0},
        {"all, with flag 4000", 0x7800, 0, 1, "a/b.wav", "http://x", 5, 0x4000},
        {"used but none named", 0x1800, 0xFFFF, 0xFFFF, "", "", 0xFFFF, 0},
    };
    for (const auto& c : cases) {
        RawMaterial m;
        m.useFlags = c.useFlags;
        m.soundName = c.sound;
        m.linkName = c.link;
        // Every case sets group 5, so only bit 0x2000 decides whether the loaded group is 5 or the
        // 0xFFFF for none.
        m.animGroup = 5;
        const KUBMATERIAL got = LoadOneMaterial(m);
        EXPECT_STREQ(got.soundName, c.soundName) << c.name;
        EXPECT_STREQ(got.linkUrl, c.linkUrl) << c.name;
        EXPECT_EQ(got.animGroup, c.animGroup) << c.name;
        EXPECT_EQ(got.flag4000, c.flag4000) << c.name;
    }
}

TEST(KubSceneChunks, LastMaterialWithTheLoadTriggerNamesTheLoadSound)
{
    KubScene s = MinimalScene();
    s.urls = {"one.wav", "two.wav"};
    RawMaterial first, second, other;
    // Both first and second carry trigger 8. The later one must win, giving "two.wav" and group 4.
    // other comes last but has trigger 4, so it changes nothing.
    first.trigger = second.trigger = 8;
    other.trigger = 4;
    // 0x2800 sets both the sound bit 0x0800 and the group bit 0x2000, so each material offers a
    // sound and a group.
    first.useFlags = second.useFlags = other.useFlags = 0x2800;
    first.soundName = 0, first.animGroup = 3;
    second.soundName = 1, second.animGroup = 4;
    other.soundName = 0, other.animGroup = 9;
    s.materials = {first, second, other};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_EQ(kub.loadSound, "two.wav");
    EXPECT_EQ(kub.loadAnimGroup, 4u);

    CKub none;
    // Without any trigger-8 material, the load sound stays empty and the group stays 0xFFFF.
    ASSERT_EQ(LoadBytes(none, MinimalScene().File()), KUB_OK);
    EXPECT_EQ(none.loadSound, "");
    EXPECT_EQ(none.loadAnimGroup, 0xFFFFu);
}

TEST(KubSceneChunks, MapIndexesBeyondTheMapsBecomeNone)
{
    // Two maps: index 2 is the first one beyond them. The specular map is repaired the same way.
    KubScene s = MinimalScene();
    // Duplicating the only map gives two maps, so indexes 0 and 1 are valid and 2 is the first
    // invalid one.
    s.maps.push_back(s.maps[0]);
    RawMaterial& m = s.materials[0];
    // Each out-of-range index (2, or 0x1234) must become 0xFFFF instead of failing the load.
    // In-range ones stay as written.
    m.baseMap = 1, m.bumpMap = 2, m.map3 = 0x1234, m.environmentMap = 0, m.lightMap = 2, m.specularMap = 2;
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    const KUBMATERIAL& got = kub.materials[0];
    EXPECT_EQ(got.baseMap, 1);
    EXPECT_EQ(got.bumpMap, 0xFFFF);
    EXPECT_EQ(got.map3, 0xFFFF);
    EXPECT_EQ(got.environmentMap, 0);
    EXPECT_EQ(got.lightMap, 0xFFFF);
    EXPECT_EQ(got.specularMap, 0xFFFF);

    // The same scene with an in-range specular index keeps it, so the repair only touches indexes
    // past the map list.
    m.specularMap = 1;
    CKub kept;
    ASSERT_EQ(LoadBytes(kept, s.File()), KUB_OK);
    EXPECT_EQ(kept.materials[0].specularMap, 1);
}

TEST(KubSceneChunks, MaterialTracksFollowTheirChannels)
{
    // Channel c fills track kTrack[c]; shininess (3) and transparency (4) do not follow the track order.
    const int trackOfChannel[6] = {0, 1, 2, 4, 3, 5};
    for (uint32_t channel = 0; channel < 6; ++channel) {
        KubScene s = MinimalScene();
        RawKey key;
        key.frame = 12;
        key.interpolation = 3;
        key.easeFrom = 0.1f, key.easeTo = 0.2f, key.tension = 0.3f, key.bias = 0.5f, key.continuity = -0.5f;
        key.value[0] = 7, key.value[1] = 8, key.value[2] = 9;
        // A second, keyless entry for the next channel checks that an empty entry adds no keys and
        // leaves its track empty.
        s.materialTracks = {{0, channel, {key, key, key}, {}}, {0, (channel + 1) % 6, {}, {}}};
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK) << "channel " << channel;
        EXPECT_EQ(kub.hasKeyframes, 1u);
        for (int t = 0; t < 6; ++t) {
            const CKeyframes& track = kub.materials[0].tracks[t];
            // Only the channel's own track holds the three keys; every other track of the material
            // stays empty.
            ASSERT_EQ(track.keys.size(), t == trackOfChannel[channel] ? 3u : 0u)
                << "channel " << channel << " track " << t;
        }
        // The third key is checked so that every key is read with the same layout, not just the
        // first.
        const KEYFRAME& k = kub.materials[0].tracks[trackOfChannel[channel]].keys[2];
        EXPECT_EQ(k.frame, 12);
        EXPECT_EQ(k.interpolation, 3);
        EXPECT_EQ(k.easeFrom, 0.1f);
        EXPECT_EQ(k.easeTo, 0.2f);
        EXPECT_EQ(k.tension, 0.3f);
        EXPECT_EQ(k.bias, 0.5f) << "bias comes before continuity in the file";
        EXPECT_EQ(k.continuity, -0.5f);
        EXPECT_EQ(k.value[2], 9.0f);
    }
}

// ---- Texture maps --------------------------------------------------------------------------------------------------

TEST(KubSceneChunks, MapSizesAreSaturatedIntegers)
{
    // The float sizes are stored as unsigned integers. Negative values, NaN, minus infinity and
    // anything below one become 0; fractions are truncated, so 640.7 gives 640. 2^32 and infinity
    // become 0xFFFFFFFF, and 4294967040 (2^32 minus 256, the largest float below 2^32) is stored
    // exactly.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float value;
        uint32_t stored;
    } cases[] = {
        {"negative", -3.0f, 0},
        {"NaN", nan, 0},
        {"fraction", 640.7f, 640},
        {"below one", 0.9f, 0},
        {"largest below 2^32", 4294967040.0f, 4294967040u},
        {"2^32", 4294967296.0f, 0xFFFFFFFFu},
        {"infinity", INFINITY, 0xFFFFFFFFu},
        {"minus infinity", -INFINITY, 0},
    };
    for (const auto& c : cases) {
        KubScene s = MinimalScene();
        // Width, height and amount all get the same value, so each of the three passes through the
        // same conversion.
        s.maps[0].width = c.value;
        s.maps[0].height = c.value;
        s.maps[0].amount = c.value;
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK) << c.name;
        EXPECT_EQ(kub.maps[0].width, c.stored) << c.name;
        EXPECT_EQ(kub.maps[0].height, c.stored) << c.name;
        EXPECT_EQ(kub.maps[0].amount, c.stored) << c.name;
    }
}

TEST(KubSceneChunks, MapFieldsInTheirOrder)
{
    KubScene s = MinimalScene();
    RawMap& m = s.maps[0];
    // The map name field holds 256 bytes, so 300 characters are cut to 255 plus the terminator.
    m.name = std::string(300, 'n'); // longer than its field
    m.offsetU = 1, m.offsetV = 2, m.scale1 = 3, m.aspect = 4, m.scale2 = 5;
    m.centre[0] = 6, m.centre[1] = 7, m.centre[2] = 8;
    m.angles[0] = 9, m.angles[1] = 10, m.angles[2] = 11;
    m.shiftU = 12, m.shiftV = 13, m.repeatU = 14, m.repeatV = 15, m.spare = 16;
    m.mapping = 2;
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    const KUBMAP& got = kub.maps[0];
    EXPECT_EQ(std::strlen(got.name), 255u);
    // The values 1 to 16 are all different, so swapping any two fields in the reader shows up as a
    // mismatch at a named float.
    const float expected[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float stored[16] = {got.offsetU,   got.offsetV,   got.scale1,    got.aspect,    got.scale2,    got.centre[0],
                              got.centre[1], got.centre[2], got.angles[0], got.angles[1], got.angles[2], got.shiftU,
                              got.shiftV,    got.repeatU,   got.repeatV,   got.spare};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stored[i], expected[i]) << "float " << i;
    EXPECT_EQ(got.mapping, 2u);
}

// ---- Scene settings ------------------------------------------------------------------------------------------------

TEST(KubSceneChunks, RenderAndEnvironmentNeverFail)
{
    // A short REND keeps what it holds; a short ENVM its bytes; neither fails the load.
    const Bytes rend = RendBody({0, 0, 0xFF0000FF, "bg.png", 1});
    // REND keeps the fields it holds completely and zeroes the rest. A 548-byte cut loses only the
    // flags. A 100-byte cut ends inside the name, so the colour stays but the image is empty. ENVM
    // takes its raw bytes as the name, so "ab" needs no terminator.
    const struct {
        const char* name;
        Bytes rend, envm;
        uint32_t colour;
        std::string image, environment;
        uint16_t flags;
    } cases[] = {
        {"whole", rend, EnvmBody("e\\x.jpg"), 0xFF0000FF, "bg.png", "e/x.jpg", 1},
        {"REND without its flags", Bytes(rend.begin(), rend.begin() + 548), EnvmBody("e.jpg"), 0xFF0000FF, "bg.png",
         "e.jpg", 0},
        {"REND cut in its name", Bytes(rend.begin(), rend.begin() + 100), Bytes{'a', 'b'}, 0xFF0000FF, "", "ab", 0},
        {"both empty", Bytes(), Bytes(), 0, "", "", 0},
        {"unterminated names", RendBody({0, 0, 1, std::string(256, 'r'), 0}), Bytes(300, 'e'), 1, std::string(255, 'r'),
         std::string(255, 'e'), 0},
    };
    for (const auto& c : cases) {
        KubScene s = MinimalScene();
        // Both chunks are added to a scene that has neither, so each case sees only its own
        // bodies.
        s.extraChunks = {{"----REND----", c.rend, {}}, {"----ENVM----", c.envm, {}}};
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK) << c.name;
        // hasRender is set by the chunk's presence, even when its body is empty.
        EXPECT_EQ(kub.hasRender, 1u) << c.name;
        EXPECT_EQ(kub.backgroundColour, c.colour) << c.name;
        EXPECT_EQ(kub.backgroundImage, c.image) << c.name;
        EXPECT_EQ(kub.backgroundFlags, c.flags) << c.name;
        // The ENVM backslash comes back as a slash in the whole case.
        EXPECT_EQ(kub.environmentMapName, c.environment) << c.name;
    }

    CKub without;
    ASSERT_EQ(LoadBytes(without, MinimalScene().File()), KUB_OK);
    EXPECT_EQ(without.hasRender, 0u);
    EXPECT_STREQ(without.backgroundImage, "");
    EXPECT_STREQ(without.environmentMapName, "");
}

// ---- Keyframes and groups ------------------------------------------------------------------------------------------

TEST(KubSceneChunks, ObjectTrackListHoldingOnlyItsEndStoresNothing)
{
    KubScene s = MinimalScene();
    // The body holds only the list's end marker. The loader accepts it, stores no tracks, and
    // still sets hasKeyframes.
    s.extraChunks = {{"----KEYL----", TrackListBody({}), {}}};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_TRUE(kub.keyframes.empty());
    EXPECT_EQ(kub.hasKeyframes, 1u) << "the chunk exists";
}

TEST(KubSceneChunks, ObjectTracksKeepTheirOrderAndKeys)
{
    KubScene s = FullScene();
    RawKey key;
    key.frame = 5, key.bias = 0.5f, key.continuity = -0.5f;
    // The tracks are kept in file order (object 2 first), not sorted by object. The middle entry
    // has no keys but still gets a slot.
    s.objectTracks = {{2, 5, {key}, {}}, {0, 2, {}, {}}, {0, 1, {key, key}, {}}};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    ASSERT_EQ(kub.keyframes.size(), 3u);
    EXPECT_EQ(kub.keyframes[0].object, 2);
    EXPECT_EQ(kub.keyframes[0].channel, 5u);
    EXPECT_EQ(kub.keyframes[0].track.keys[0].bias, 0.5f);
    EXPECT_EQ(kub.keyframes[0].track.keys[0].continuity, -0.5f);
    EXPECT_TRUE(kub.keyframes[1].track.Empty()) << "an entry without keys is kept";
    EXPECT_EQ(kub.keyframes[2].track.keys.size(), 2u);
}

TEST(KubSceneChunks, RouteFileValuesReachTheirNamesInFileOrderACBD)
{
    // File offsets 8, 12, 16, 20 hold 1, 3, 2, 4.
    KubScene s = MinimalScene();
    // The body holds, in order: point count 8, route count 0, the four values 1, 3, 2, 4, and
    // group 6. A zero route count means no route names follow.
    s.extraChunks = {{"----AIRC----", ByteSink().U32(8).U32(0).U32(1).U32(3).U32(2).U32(4).U32(6).bytes(), {}}};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_EQ(kub.aircValueA, 1u);
    EXPECT_EQ(kub.aircValueB, 2u);
    EXPECT_EQ(kub.aircValueC, 3u);
    EXPECT_EQ(kub.aircValueD, 4u);
    EXPECT_EQ(kub.aircAnimGroup, 6u);
    EXPECT_EQ(kub.aircPointCount, 8u);
    EXPECT_TRUE(kub.aircRouteFiles.empty());
    EXPECT_EQ(kub.hasAirc, 1u);
}

// ---- Kind repair on a file -----------------------------------------------------------------------------------------

TEST(KubSceneChunks, WithoutKeyframesKindsFollowTheRecordCounts)
{
    // 2 meshes, 1 light, no camera, 1 clone source, 1 billboard name, no bones, 7 objects: 0, 0, 2, 4, 4, 5, 7.
    KubScene s = GridScene(2, 2, 1);
    for (int i = 0; i < 5; ++i) {
        KubScene::Object o;
        o.name = "O" + std::to_string(i);
        // Without keyframes this 9 is ignored and each kind is rebuilt from the record lists.
        o.kind = 9; // whatever the records say
        s.objects.push_back(o);
    }
    // One light, one clone source and one billboard name, with no camera and no bones, give the
    // kinds 2, 4, 5 and 7 in the expected list.
    s.lights = {RawLight{}};
    s.cloneSources = {1};
    s.billboards = {"b.png"};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    const uint16_t expected[7] = {0, 0, 2, 4, 4, 5, 7};
    ASSERT_EQ(kub.objects.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kub.objects[i].kind, expected[i]) << "object " << i;
}

// ---- Damaged files -------------------------------------------------------------------------------------------------

TEST(KubSceneChunks, EveryPrefixOfTheFullFileFails)
{
    // MESH, a required chunk, comes last, so no prefix is itself a complete file.
    const Bytes whole = FullScene().File();
    // Every length from 0 up to one byte short of the whole file must fail and keep nothing. The
    // full load at the end shows the failures come from the cut, not from the built file.
    for (size_t n = 0; n < whole.size(); ++n) {
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, Bytes(whole.begin(), whole.begin() + n)), KUB_FAILED) << "prefix of " << n << " bytes";
        // ASSERT stops at the first bad prefix, so a broken reader reports one length rather than
        // one failure per byte.
        ASSERT_TRUE(NothingKept(kub)) << "prefix of " << n << " bytes";
    }
    CKub full;
    EXPECT_EQ(LoadBytes(full, whole), KUB_OK);
}

TEST(KubSceneChunks, CorruptChunksFailWithNothingKept)
{
    // edit changes the scene and rebuilds the whole file, so every size field stays consistent and
    // only the changed reference is wrong.
    auto edit = [](auto change) {
        KubScene s = FullScene();
        change(s);
        return s.File();
    };
    // withChunk replaces the body of the named chunk. When size is given, it also overrides the
    // written size field, which can then disagree with the body. An absent tag is inserted as the
    // second chunk, so it never sits last where MESH goes.
    auto withChunk = [](const char* tag, Bytes body, std::optional<uint32_t> size = {}) {
        KubScene s = FullScene();
        auto chunks = s.Chunks();
        bool replaced = false;
        for (RawChunk& c : chunks)
            if (c.tag == tag) {
                c.body = body;
                c.sizeField = size;
                replaced = true;
            }
        if (!replaced) chunks.insert(chunks.begin() + 1, RawChunk{tag, body, size});
        return JoinChunks(chunks);
    };
    auto key = [](uint16_t frame) {
        RawKey k;
        k.frame = frame;
        return k;
    };
    // The complete list bodies are built once, so the "end cut short" cases can drop the last one
    // to three bytes of a real, valid list.
    const Bytes fullManiBody = TrackListBody(FullScene().materialTracks);
    const Bytes fullKeylBody = TrackListBody(FullScene().objectTracks);
    const Bytes fullBdatBody = BdatBody(FullScene().skinWeights);

    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        // Counts and sizes
        {"URLS size one long", withChunk("----URLS----", UrlsBody({"a", "b"}), 4 + 512 + 1)},
        {"URLS count unreadable", withChunk("----URLS----", Bytes(3))},
        {"URLS count wraps 32 bits", withChunk("----URLS----", ByteSink().U32(0x01000000u).bytes())},
        {"MAPS count beyond the chunk", withChunk("----MAPS----", ByteSink().U32(3).Raw(MapsBody({RawMap{}})).bytes())},
        {"MAPS count unreadable", withChunk("----MAPS----", Bytes(2))},
        {"MAPS past the end of the file", withChunk("----MAPS----", MapsBody({RawMap{}, RawMap{}}), 1000000)},
        {"MATL size short", withChunk("----MATL----", MatlBody({RawMaterial{}}), 4 + 119)},
        {"LIGH size one long", withChunk("----LIGH----", LighBody({RawLight{}}), 4 + 57)},
        {"LIGH count unreadable", withChunk("----LIGH----", Bytes(1))},
        {"CAME count beyond the chunk", withChunk("----CAME----", ByteSink().U32(2).Zeros(48).bytes())},
        {"CAME count of 2^32 - 1", withChunk("----CAME----", ByteSink().U32(0xFFFFFFFFu).bytes())},
        {"CLON count beyond the chunk", withChunk("----CLON----", ByteSink().U32(0x40000000u).U32(0).bytes())},
        {"BBRD count beyond the chunk", withChunk("----BBRD----", ByteSink().U32(2).Zeros(256).bytes())},
        {"BBRD count unreadable", withChunk("----BBRD----", Bytes())},
        {"ANIM group count beyond the chunk", withChunk("----ANIM----", ByteSink().U32(0x10000000u).bytes())},
        {"ANIM element count beyond the chunk",
         withChunk("----ANIM----", ByteSink().U32(1).U32(0x0AAAAAABu).Zeros(24).bytes())},
        {"ANIM count unreadable", withChunk("----ANIM----", Bytes(2))},
        {"BONE count beyond the chunk", withChunk("----BONE----", ByteSink().U32(0x08000000u).Zeros(32).bytes())},
        {"BONE influences beyond the chunk",
         withChunk("----BONE----", ByteSink().U32(1).U32(0).Zeros(24).U32(0x09249249u).Zeros(28).bytes())},
        {"SKIN count beyond the chunk", withChunk("----SKIN----", ByteSink().U32(2).Zeros(24).bytes())},
        {"AIRC routes beyond the chunk",
         withChunk("----AIRC----", ByteSink().U32(4).U32(0x01000000u).Zeros(20).Zeros(256).bytes())},
        {"AIRC values cut short", withChunk("----AIRC----", ByteSink().U32(4).U32(0).Zeros(12).bytes())},
        {"AIRC count unreadable", withChunk("----AIRC----", Bytes(6))},
        {"RTES points wrap 32 bits",
         withChunk("----RTES----", ByteSink().U32(0x10000u).U32(0x10000u).U32(0).Zeros(36).bytes())},
        {"RTES points beyond the chunk", withChunk("----RTES----", ByteSink().U32(2).U32(3).U32(0).Zeros(60).bytes())},
        {"RTES count unreadable", withChunk("----RTES----", Bytes(5))},
        // Lists that run on
        {"MANI without its end", withChunk("----MANI----", TrackListBody(FullScene().materialTracks, false))},
        {"MANI end cut short", withChunk("----MANI----", Bytes(fullManiBody.begin(), fullManiBody.end() - 1))},
        {"MANI channel 6", withChunk("----MANI----", TrackListBody({{0, 6, {key(1)}, {}}}))},
        {"MANI channel 6 without keys", withChunk("----MANI----", TrackListBody({{0, 6, {}, {}}}))},
        {"MANI keys beyond the chunk", withChunk("----MANI----", TrackListBody({{0, 0, {key(1)}, 0x07000000u}}))},
        {"MANI material beyond the list", withChunk("----MANI----", TrackListBody({{1, 0, {key(1)}, {}}}))},
        {"MANI material negative", withChunk("----MANI----", TrackListBody({{-2, 0, {key(1)}, {}}}))},
        {"KEYL without its end", withChunk("----KEYL----", TrackListBody(FullScene().objectTracks, false))},
        {"KEYL end cut short", withChunk("----KEYL----", Bytes(fullKeylBody.begin(), fullKeylBody.end() - 2))},
        {"KEYL empty", withChunk("----KEYL----", Bytes())},
        {"KEYL keys beyond the chunk", withChunk("----KEYL----", TrackListBody({{0, 0, {key(1)}, 2u}}))},
        {"KEYL object beyond the list", withChunk("----KEYL----", TrackListBody({{8, 0, {key(1)}, {}}}))},
        {"KEYL object negative", withChunk("----KEYL----", TrackListBody({{-5, 0, {}, {}}}))},
        {"BDAT without its end", withChunk("----BDAT----", BdatBody(FullScene().skinWeights, false))},
        {"BDAT end cut short", withChunk("----BDAT----", Bytes(fullBdatBody.begin(), fullBdatBody.end() - 3))},
        {"BDAT vertices beyond the chunk",
         withChunk("----BDAT----", ByteSink().I32(0).U32(0x0AAAAAABu).I32(-1).bytes())},
        // References between records
        {"MATL sound name beyond the names", edit([](KubScene& s) { s.materials[0].soundName = 2; })},
        {"MATL link name beyond the names", edit([](KubScene& s) { s.materials[0].linkName = 7; })},
        {"MATL names without URLS", edit([](KubScene& s) { s.urls.clear(); })},
        {"light target beyond the objects", edit([](KubScene& s) { s.lights[0].target = 8; })},
        {"light target below -1", edit([](KubScene& s) { s.lights[0].target = -2; })},
        {"camera target beyond the objects", edit([](KubScene& s) { s.cameras[0].target = 100; })},
        {"clone of a light", edit([](KubScene& s) { s.cloneSources = {1}; })},
        {"clone beyond the objects", edit([](KubScene& s) { s.cloneSources = {8}; })},
        {"bone of a camera", edit([](KubScene& s) { s.bones[0].model = 2; })},
        {"bone vertex outside its model", edit([](KubScene& s) { s.bones[0].influences[0].vertex = 4; })},
        {"skin of the skin object", edit([](KubScene& s) { s.skins[0].model = 6; })},
        {"skin weights of a dummy", edit([](KubScene& s) { s.skinWeights[0].model = 7; })},
        {"skin weights of object -2", edit([](KubScene& s) { s.skinWeights[0].model = -2; })},
        {"skin slot beyond the objects", edit([](KubScene& s) { s.skinWeights[0].vertices[1].objects[2] = 8; })},
        {"skin slot below -1", edit([](KubScene& s) { s.skinWeights[0].vertices[1].objects[0] = -3; })},
        {"animated object beyond the objects", edit([](KubScene& s) { s.animGroups[1][1].object = 8; })},
        {"chain to a group beyond the groups", edit([](KubScene& s) { s.animGroups[0][0].word2 = 2; })},
        // Record lists shorter than the objects of their kind
        {"second model without a mesh", edit([](KubScene& s) { s.objects[7].kind = 0; })},
        {"light without a record", edit([](KubScene& s) { s.objects[7].kind = 2; })},
        {"camera without a record", edit([](KubScene& s) { s.objects[7].kind = 3; })},
        {"clone without a source", edit([](KubScene& s) { s.objects[7].kind = 5; })},
        {"billboard without a name", edit([](KubScene& s) { s.objects[7].kind = 7; })},
        {"bone without a record", edit([](KubScene& s) { s.objects[7].kind = 9; })},
        {"skin without a record", edit([](KubScene& s) { s.objects[7].kind = 10; })},
    };
    // EXPECT rather than ASSERT lets every case report, so one failing case does not hide the
    // rest.
    for (const auto& c : cases) {
        CKub kub;
        EXPECT_EQ(LoadBytes(kub, c.bytes), KUB_FAILED) << c.name;
        EXPECT_TRUE(NothingKept(kub)) << c.name;
    }
}

TEST(KubSceneChunks, ToleratedOddities)
{
    // Bodies longer than their records, a chained element naming no group while not chaining, empty lists.
    auto withChunk = [](const char* tag, Bytes body) {
        auto chunks = FullScene().Chunks();
        for (RawChunk& c : chunks)
            if (c.tag == tag) c.body = body;
        return JoinChunks(chunks);
    };
    Bytes longMaps = MapsBody(FullScene().maps);
    // Ten filler bytes after the last map record must be skipped; the map count alone decides how
    // much is read.
    longMaps.resize(longMaps.size() + 10, 0xEE);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"MAPS with trailing bytes", withChunk("----MAPS----", longMaps)},
        {"ANIM with no groups", withChunk("----ANIM----", ByteSink().U32(0).bytes())},
        {"next group unused by a once element", withChunk("----ANIM----", AnimBody({{{0, 0, 30, 0, 0xFFFFFFFFu, 0}}}))},
        {"BDAT holding only its end", withChunk("----BDAT----", BdatBody({}))},
        {"skin weights for fewer vertices than the model", withChunk("----BDAT----", BdatBody({{0, {{}}}}))},
        {"RTES with no routes", withChunk("----RTES----", ByteSink().U32(0).U32(5).U32(0).bytes())},
    };
    for (const auto& c : cases) {
        CKub kub;
        // Only the status is checked here: each oddity must load, whatever it stores.
        EXPECT_EQ(LoadBytes(kub, c.bytes), KUB_OK) << c.name;
    }
}
