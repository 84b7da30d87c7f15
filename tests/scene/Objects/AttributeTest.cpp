/*
 * Tests the part record kubAttribute, its DISPLAYLIST, the INDEX corner record and kubModel: their
 * defaults, INDEX's fixed word layout, how GPU names are handed back, and name matching in IsHit.
 * Each record releases its buffer or display-list ids through the GpuNameDeleter it was given, and
 * DeleterSpy records those calls in order. Names go back on destruction, on ReleaseBuffers, or on
 * SetLightCount. Destroying a part that shares another's display list frees nothing of it, and a
 * closed deleter drops names without calling back. TitleTable supplies the texture titles IsHit
 * reads.
 */
#include "Attribute.h"
#include "SceneObject.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Released = std::vector<std::pair<GpuNameKind, uint32_t>>;

// Stands in for a renderer's deleter: records every GL name released through it.
class DeleterSpy
{
public:
    // The lambda captures this, so the spy must outlive every record that holds its deleter; each
    // test declares the spy first so it is destroyed last.
    std::shared_ptr<GpuNameDeleter> deleter =
        std::make_shared<GpuNameDeleter>([this](GpuNameKind kind, uint32_t id) { released.emplace_back(kind, id); });
    Released released;
};

// Stands in for the texture cache: textures are opaque addresses with titles kept here.
class TitleTable : public TextureTitleReader
{
public:
    // An unknown texture yields nullptr, the no-title case that IsHit must handle.
    const char* Title(const Texture& t) const override
    {
        auto it = titles.find(&t);
        return it == titles.end() ? nullptr : it->second.c_str();
    }
    Texture* Add(const std::string& title)
    {
        // Each texture is a distinct one-byte allocation whose address serves here only as a map
        // key.
        storage.push_back(std::make_unique<char>());
        Texture* t = reinterpret_cast<Texture*>(storage.back().get());
        titles[t] = title;
        return t;
    }

private:
    std::vector<std::unique_ptr<char>> storage;
    std::map<const Texture*, std::string> titles;
};

std::unique_ptr<INDEX[]> Corners(uint32_t n)
{
    // An array of n default corners to hand to a DISPLAYLIST.
    return std::make_unique<INDEX[]>(n);
}

} // namespace

// ---- Records ------------------------------------------------------------------------------------------------------

TEST(Attribute, DefaultPart)
{
    kubAttribute a;
    EXPECT_FLOAT_EQ(a.colour[3], 1);
    EXPECT_EQ(a.power, 50u);
    EXPECT_FLOAT_EQ(a.quality, 100);
    EXPECT_FLOAT_EQ(a.brightness, 1);
    EXPECT_EQ(a.animationGroup, 0xffff);
    EXPECT_EQ(a.triggerMask, 1);
    EXPECT_EQ(a.sequence, -1);
    EXPECT_FLOAT_EQ(a.area, -1);
    EXPECT_EQ(a.planar, 1u);
    EXPECT_EQ(a.pickable, 1u);
    EXPECT_EQ(a.pairedPartIndex, -1);
    EXPECT_EQ(a.visible, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.lights[i], -1) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.changed[i], 0u) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(a.specular[i], 1) << i;
        EXPECT_FLOAT_EQ(a.ambient[i], 0) << i;
    }
    EXPECT_EQ(a.maps[0].amount, 100u);
    EXPECT_FLOAT_EQ(a.maps[3].repeatV, 1);
    EXPECT_FLOAT_EQ(a.maps[2].scale2, 1);
    EXPECT_EQ(a.name[0], 0);
    EXPECT_EQ(a.displayList, nullptr);

    DISPLAYLIST dl;
    EXPECT_EQ(dl.reserved, 0xFF);
    EXPECT_FLOAT_EQ(dl.bufferFactor, 1);
    for (uint32_t id : dl.buffers)
        EXPECT_EQ(id, 0u);
}

TEST(Attribute, CornerRecordKeepsItsSixteenWordLayout)
{
    struct Case {
        const char* name;
        size_t offset;
        size_t word;
    } cases[] = {
        {"vertex", offsetof(INDEX, vertex), 0},
        {"normal", offsetof(INDEX, normal), 1},
        {"face normal component", offsetof(INDEX, faceNormalComponent), 4},
        {"base uv", offsetof(INDEX, baseUV), 5},
        {"light-map uv", offsetof(INDEX, lightMapUV), 7},
        {"specular uv", offsetof(INDEX, specularUV), 9},
        {"bump uv", offsetof(INDEX, bumpUV), 11},
        {"colour", offsetof(INDEX, colour), 13},
        {"edge flags", offsetof(INDEX, edgeFlags), 14},
        {"neighbour", offsetof(INDEX, neighbour), 15},
    };
    // Each offset must equal its word index times 4. Normal spans words 1–3 and each uv pair spans
    // two words, so neighbour fills the sixteenth four-byte word.
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, c.word * 4) << c.name;
    INDEX corner;
    // A fresh corner has no neighbour, marked -1.
    EXPECT_EQ(corner.neighbour, -1);
}

// ---- Releasing GL names -------------------------------------------------------------------------------------------

TEST(Attribute, DisplayListReleasesExactlyItsNonZeroBuffers)
{
    DeleterSpy spy;
    {
        // The third argument is the corner count, matching Corners(3). Only the non-zero ids are
        // released when the list leaves scope, in slot order 0, 3, 7.
        DISPLAYLIST dl(3, nullptr, 3, Corners(3));
        dl.nameDeleter = spy.deleter;
        dl.buffers[0] = 11;
        dl.buffers[3] = 14;
        dl.buffers[7] = 18;
    }
    const Released expected = {{GpuNameKind::Buffer, 11}, {GpuNameKind::Buffer, 14}, {GpuNameKind::Buffer, 18}};
    EXPECT_EQ(spy.released, expected);
}

TEST(Attribute, ReleaseBuffersZeroesTheIds)
{
    DeleterSpy spy;
    DISPLAYLIST dl;
    dl.nameDeleter = spy.deleter;
    dl.buffers[1] = 5;
    // Releasing hands back id 5 and zeroes the slot, so a second call finds nothing and the
    // destructor cannot release it again.
    dl.ReleaseBuffers();
    EXPECT_EQ(dl.buffers[1], 0u);
    ASSERT_EQ(spy.released.size(), 1u);
    spy.released.clear();
    dl.ReleaseBuffers();
    EXPECT_TRUE(spy.released.empty()) << "a released name is not released twice";
}

TEST(Attribute, PartReleasesLightListsAsBuffersOrDisplayLists)
{
    struct Case {
        const char* name;
        uint32_t areBuffers;
        GpuNameKind kind;
    } cases[] = {{"display lists", 0, GpuNameKind::DisplayList}, {"buffers", 1, GpuNameKind::Buffer}};
    for (const Case& c : cases) {
        DeleterSpy spy;
        {
            kubAttribute part;
            part.lightListDeleter = spy.deleter;
            part.SetLightCount(3);
            // The flag chooses the kind of name: 0 releases the ids as display lists and 1 as
            // buffers. Entry 1 keeps id 0 and is skipped.
            part.lightListsAreBuffers = c.areBuffers;
            part.lightLists[0].id = 21;
            part.lightLists[2].id = 23;
            part.lightLists[2].vertexCount = 9;
        }
        const Released expected = {{c.kind, 21}, {c.kind, 23}};
        EXPECT_EQ(spy.released, expected) << c.name;
    }
}

TEST(Attribute, SetLightCountReleasesTheOldEntries)
{
    DeleterSpy spy;
    kubAttribute part;
    part.lightListDeleter = spy.deleter;
    part.SetLightCount(2);
    part.lightLists[1].id = 40;
    // Growing from 2 to 4 releases the old id 40 first, and all four new entries start at 0.
    part.SetLightCount(4);
    const Released expected = {{GpuNameKind::DisplayList, 40}};
    EXPECT_EQ(spy.released, expected);
    EXPECT_EQ(part.lightListCount, 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(part.lightLists[i].id, 0u) << i;
}

TEST(Attribute, PartOwnsItsDisplayListAndASharingPartLeavesItIntact)
{
    DeleterSpy spy;
    auto source = std::make_unique<kubAttribute>();
    source->displayList = std::make_shared<DISPLAYLIST>(3, nullptr, 6, Corners(6));
    source->displayList->nameDeleter = spy.deleter;
    source->displayList->buffers[0] = 7;
    {
        kubAttribute clonePart;
        clonePart.displayList = source->displayList;
        clonePart.sharedDisplayList = 1;
    }
    EXPECT_TRUE(spy.released.empty()) << "destroying the sharing part frees nothing";
    ASSERT_NE(source->displayList, nullptr);
    EXPECT_EQ(source->displayList->cornerCount, 6u);
    EXPECT_EQ(source->displayList->buffers[0], 7u);

    // Buffer 7 is released only when source, the part that owns the list, is destroyed.
    source.reset();
    const Released expected = {{GpuNameKind::Buffer, 7}};
    EXPECT_EQ(spy.released, expected);
}

TEST(Attribute, ModelPartsReleaseTheirNamesWhenTheModelDies)
{
    DeleterSpy spy;
    {
        kubModel model;
        model.attributeCount = 2;
        model.attributes = std::make_unique<kubAttribute[]>(2);
        // Sized before the loop, so that each part's lightLists[0] exists.
        model.SetLightCount(1);
        for (uint32_t i = 0; i < 2; ++i) {
            model.attributes[i].displayList = std::make_shared<DISPLAYLIST>(0, nullptr, 3, Corners(3));
            model.attributes[i].displayList->nameDeleter = spy.deleter;
            model.attributes[i].displayList->buffers[1] = 100 + i;
            model.attributes[i].lightListDeleter = spy.deleter;
            model.attributes[i].lightLists[0].id = 200 + i;
            model.attributes[i].edgeCount = 2;
            // The edge and normal arrays hold no GL names, so only display-list and light-list ids
            // reach the spy.
            model.attributes[i].edges = std::make_unique<EdgeRecord[]>(2);
            model.attributes[i].edgeFaceNormals = std::make_unique<EdgeFaceNormals[]>(2);
            model.attributes[i].bindNormals = std::make_unique<_D3DVECTOR[]>(3);
        }
    }
    // Parts go last to first, each releasing its shadow lists before its display list.
    const Released expected = {{GpuNameKind::DisplayList, 201},
                               {GpuNameKind::Buffer, 101},
                               {GpuNameKind::DisplayList, 200},
                               {GpuNameKind::Buffer, 100}};
    EXPECT_EQ(spy.released, expected);
}

TEST(Attribute, WithoutADeleterNamesAreDropped)
{
    // With no deleter set, the id is still zeroed and nothing is recorded.
    DISPLAYLIST dl;
    dl.buffers[2] = 9;
    dl.ReleaseBuffers();
    EXPECT_EQ(dl.buffers[2], 0u);
}

TEST(Attribute, EachRecordReleasesThroughItsOwnDeleterAndAClosedOneDropsNames)
{
    DeleterSpy first, second;
    auto one = std::make_unique<kubAttribute>();
    one->displayList = std::make_shared<DISPLAYLIST>(0, nullptr, 3, Corners(3));
    one->displayList->nameDeleter = first.deleter;
    one->displayList->buffers[0] = 1;
    auto other = std::make_unique<kubAttribute>();
    other->displayList = std::make_shared<DISPLAYLIST>(0, nullptr, 3, Corners(3));
    other->displayList->nameDeleter = second.deleter;
    other->displayList->buffers[0] = 1;
    other->lightListDeleter = second.deleter;
    other->SetLightCount(1);
    other->lightLists[0].id = 2;

    // Both records hold buffer id 1, but each goes through its own deleter, so only first's spy
    // sees this release.
    one.reset();
    const Released expected = {{GpuNameKind::Buffer, 1}};
    EXPECT_EQ(first.released, expected);
    EXPECT_TRUE(second.released.empty()) << "the other renderer's name 1 is not touched";

    // After Close, other's buffer 1 and light list 2 are dropped without reaching the callback.
    second.deleter->Close();
    other.reset();
    EXPECT_TRUE(second.released.empty()) << "names of a context that went are dropped";
}

// ---- IsHit --------------------------------------------------------------------------------------------------------

TEST(Attribute, IsHitModes)
{
    TitleTable titles;
    kubAttribute part;
    // Mode 0 matches the text case-sensitively against the file-name part of the base texture's
    // title, after the last '/' or '\'. Mode 1 matches the label, and the other modes never hit.
    part.textures[kubAttribute::TextureBase] = titles.Add("maps/wood/oak.jpg");
    part.label = "floor1";
    kubAttribute backslashed;
    backslashed.textures[kubAttribute::TextureBase] = titles.Add("C:\\maps\\tile.png");
    kubAttribute bare;
    bare.textures[kubAttribute::TextureBase] = titles.Add("plain.jpg");
    kubAttribute untextured;
    untextured.label = "oak.jpg";
    kubAttribute specularOnly;
    specularOnly.textures[kubAttribute::TextureSpecular] = titles.Add("oak.jpg");
    // "\x95\x5c" is a Shift-JIS character whose second byte is '\'; it is no separator.
    kubAttribute shiftJis;
    shiftJis.textures[kubAttribute::TextureBase] = titles.Add("maps\\\x95\x5c.jpg");

    struct Case {
        const char* name;
        const kubAttribute* part;
        const char* text;
        int mode;
        bool expected;
    } cases[] = {
        {"file name of the base texture", &part, "oak.jpg", 0, true},
        {"full path is not the file name", &part, "maps/wood/oak.jpg", 0, false},
        {"case matters", &part, "OAK.jpg", 0, false},
        {"backslash separates too", &backslashed, "tile.png", 0, true},
        {"a name without directories", &bare, "plain.jpg", 0, true},
        {"no base texture", &untextured, "oak.jpg", 0, false},
        {"only the base slot counts", &specularOnly, "oak.jpg", 0, false},
        {"Shift-JIS file name", &shiftJis, "\x95\x5c.jpg", 0, true},
        {"not the tail after a second byte", &shiftJis, ".jpg", 0, false},
        {"empty text in mode 0", &part, "", 0, false},
        {"null text in mode 1", &part, nullptr, 1, false},
        {"label in mode 1", &part, "floor1", 1, true},
        {"other label in mode 1", &part, "floor2", 1, false},
        {"texture name is not a label", &part, "oak.jpg", 1, false},
        {"mode 2 never hits", &part, "floor1", 2, false},
        {"mode -1 never hits", &part, "oak.jpg", -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part->IsHit(c.text, c.mode, titles), c.expected) << c.name;
}

TEST(Attribute, IsHitOnATextureWithoutATitleFindsNoTextureName)
{
    TitleTable titles;
    kubAttribute part;
    // The base slot points at an address the table does not know, so Title returns nullptr and
    // mode 0 has nothing to match.
    part.textures[kubAttribute::TextureBase] = reinterpret_cast<Texture*>(&part);
    EXPECT_FALSE(part.IsHit("anything", 0, titles));
}
