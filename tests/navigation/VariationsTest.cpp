// Variations from the page: which object an entry reaches, materials, scale and size, metadata, one undo step for
// the whole text, and texts or entries of the wrong shape.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EditScene.h"

namespace
{

constexpr int kUndoAll = 4 | 16 | 64;

struct VariationScene : EditScene {
    explicit VariationScene(int extraui = kUndoAll) : EditScene(3, extraui)
    {
        for (int i = 0; i < 3; ++i)
            GiveParts(i, 1);
    }
    kubAttribute& Part(int slot) { return Model(slot)->attributes[0]; }
};

TEST(Variations, EntryColoursTheSelectionAndItsLinkedCopies)
{
    VariationScene s(kUndoAll | 8);
    for (int i = 0; i < 3; ++i)
        s.p.scene.files[size_t(i)].fileName = "furn_sofa.kub";
    s.Model(0)->groupId = s.Model(1)->groupId = 2;
    s.p.edit.selected = s.Model(0);
    s.p.ApplyVariation(R"([{"atr":"part0","mat":[{"ind":0,"val":16711680}]}])");
    EXPECT_FLOAT_EQ(s.Part(0).colour[1], 0.0f);
    EXPECT_FLOAT_EQ(s.Part(1).colour[1], 0.0f) << "linked copy";
    EXPECT_FLOAT_EQ(s.Part(2).colour[1], 1.0f) << "not in the group";
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
}

TEST(Variations, ObjectOutsideTheTableReachesEveryModel)
{
    VariationScene s;
    s.p.ApplyVariation(R"([{"obj":99,"atr":"part0","mat":[{"ind":4,"val":50}],"scl":[3,3,3]}])");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s.Part(i).colour[3], 0.5f) << i;
        EXPECT_FLOAT_EQ(s.Model(i)->offsetScale.x, 1.0f) << "no object: no scale";
    }
}

TEST(Variations, ScaleWinsOverSizeAndSizeOfAFlatPieceKeepsScaleOne)
{
    VariationScene s;
    s.p.ApplyVariation(R"([{"obj":0,"scl":[2,3,4],"siz":[10,10,10]}])");
    EXPECT_FLOAT_EQ(s.Model(0)->offsetScale.y, 3.0f);

    s.Model(1)->boxMin.y = s.Model(1)->boxMax.y = 0; // flat
    s.p.ApplyVariation(R"([{"obj":1,"siz":[4,7,1]}])");
    const _D3DVECTOR scale = s.Model(1)->offsetScale;
    EXPECT_FLOAT_EQ(scale.x, 2.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f) << "no divide by zero";
    EXPECT_FLOAT_EQ(scale.z, 0.5f);

    s.p.ApplyVariation(R"([{"obj":2,"scl":[2,2]},{"obj":2,"scl":[2,"x",2]}])");
    EXPECT_FLOAT_EQ(s.Model(2)->offsetScale.x, 1.0f) << "fewer than three numbers are ignored";
}

TEST(Variations, OneUndoRevertsTheWholeText)
{
    VariationScene s;
    s.p.edit.selected = s.Model(0);
    s.p.ApplyVariation(R"([{"atr":"part0","mat":[{"ind":0,"val":255},{"ind":9,"val":30}],"scl":[2,2,2],
                           "meta":"blue sofa","ameta":"cushion"},{"obj":1,"atr":"part0","mat":[{"ind":4,"val":20}]}])");
    ASSERT_EQ(s.p.operations.undoStack.size(), 1u);
    EXPECT_EQ(s.p.scene.files[0].metadata, "blue sofa");
    EXPECT_EQ(s.Part(0).metadata, "cushion");
    s.p.Undo();
    EXPECT_FLOAT_EQ(s.Part(0).colour[0], 1.0f);
    EXPECT_FLOAT_EQ(s.Part(0).brightness, 1.0f);
    EXPECT_FLOAT_EQ(s.Model(0)->offsetScale.x, 1.0f);
    EXPECT_EQ(s.p.scene.files[0].metadata, "");
    EXPECT_EQ(s.Part(0).metadata, "");
    EXPECT_FLOAT_EQ(s.Part(1).colour[3], 1.0f);
}

TEST(Variations, TextsAndEntriesOfTheWrongShape)
{
    struct Case {
        const char* name;
        const char* text;
        int redraw;
    } const cases[] = {
        {"not JSON", "[{", 0},
        {"null", "", 0},
        {"object root", R"({"atr":"part0","mat":[{"ind":0,"val":0}]})", 0},
        {"empty array", "[]", 1},
        {"entry not an object", R"([1,"x",[{"atr":"part0"}]])", 1},
        {"no selection and no obj", R"([{"atr":"part0","mat":[{"ind":0,"val":0}]}])", 1},
        {"kind of the wrong type", R"([{"obj":0,"atr":"part0","mat":[{"ind":"0","val":0},{"val":0},7]}])", 1},
        {"map items of the wrong type", R"([{"obj":0,"atr":"part0","map":[{"ind":0,"img":5},{"img":"a.png"}]}])", 1},
        {"atr of the wrong type", R"([{"obj":0,"atr":5,"mat":[{"ind":0,"val":0}]}])", 1},
        {"ani of the wrong type", R"([{"obj":0,"ani":["1",null,{}],"rem":"yes","meta":3}])", 1},
    };
    for (const Case& c : cases) {
        VariationScene s;
        s.p.ApplyVariation(*c.text || c.redraw ? c.text : nullptr);
        EXPECT_EQ(s.p.draw.redrawRequest, c.redraw) << c.name;
        EXPECT_TRUE(s.p.operations.undoStack.empty()) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(s.Part(i).colour[0], 1.0f) << c.name;
    }
}

TEST(Variations, NumbersBeyondRangeAreClamped)
{
    VariationScene s;
    s.p.ApplyVariation(R"([{"obj":0,"atr":"part0","mat":[{"ind":4,"val":1e300},{"ind":9,"val":-1e300}]},
                           {"obj":-1e300,"atr":"part0","mat":[{"ind":1e300,"val":0}]}])");
    EXPECT_FLOAT_EQ(s.Part(0).colour[3], 0.0f);
    EXPECT_FLOAT_EQ(s.Part(0).brightness, 0.0f);
}

} // namespace
