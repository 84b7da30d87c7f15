// Background colours and images in their two variants, and the backdrop from a name or from inline image data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditScene.h"
#include "TextureManager.h"

namespace
{

std::string BkImage(CQenPlyr& p, int32_t which)
{
    char text[kPropertyTextSize] = "stale";
    p.GetBkImage(which, text);
    return text;
}

int32_t BkColor(CQenPlyr& p, int32_t which)
{
    int32_t colour = -1;
    p.GetBkColor(which, &colour);
    return colour;
}

TEST(Background, ColourOfTheViewSetsBothAlternateOnlyItself)
{
    EditScene s(0);
    s.p.SetBkColor(0, 0x00336699);
    EXPECT_EQ(BkColor(s.p, 0), 0x336699);
    EXPECT_EQ(BkColor(s.p, 1), 0x336699);
    s.p.SetBkColor(1, 0x00FFFFFF);
    EXPECT_EQ(BkColor(s.p, 0), 0x336699);
    EXPECT_EQ(BkColor(s.p, 1), 0xFFFFFF);
}

TEST(Background, ImageNamesResolveAgainstTheSceneAndEmptyRemovesThem)
{
    EditScene s(0);
    s.p.load.sceneDirectory = "http://shop.example/scenes/";
    s.p.load.documentBase = "http://shop.example/page.html";
    s.p.SetBkImage(0, "sky/day.jpg");
    EXPECT_EQ(BkImage(s.p, 0), "http://shop.example/scenes/sky/day.jpg");
    EXPECT_EQ(BkImage(s.p, 1), "http://shop.example/scenes/sky/day.jpg");
    EXPECT_FALSE(s.p.sceneDraw.bkImage->loaded) << "nothing read from this machine";
    s.p.SetBkImage(1, "http://cdn.example/print.jpg");
    EXPECT_EQ(BkImage(s.p, 0), "http://shop.example/scenes/sky/day.jpg");
    EXPECT_EQ(BkImage(s.p, 1), "http://cdn.example/print.jpg");
    s.p.SetBkImage(0, "");
    EXPECT_EQ(BkImage(s.p, 0), "");
    EXPECT_EQ(BkImage(s.p, 1), "");
}

TEST(Background, BackdropFromNameInlineDataOrNothing)
{
    EditScene s(0);
    s.p.load.sceneDirectory = "http://shop.example/scenes/";
    s.p.load.documentBase = "http://shop.example/page.html";
    s.p.ScriptSetBackDrop("plan.png", 1, 2, 0.5f, 0.5f, 90);
    ASSERT_NE(s.p.sceneDraw.backdropTexture, nullptr);
    EXPECT_EQ(s.p.sceneDraw.backdropFile, "http://shop.example/scenes/plan.png");
    EXPECT_EQ(s.p.sceneDraw.backdropTexture->title, "http://shop.example/scenes/plan.png");
    EXPECT_FLOAT_EQ(s.p.sceneDraw.backdropRect[1], 2.0f);
    EXPECT_FLOAT_EQ(s.p.sceneDraw.backdropAngle, 90.0f);

    std::vector<uint8_t> pixels(8 * 8 * 4, 90);
    std::unique_ptr<char[]> data(TextureManager::SaveRawBitsToBase64("jpg", pixels.data(), 8, 8, 90, 0));
    ASSERT_NE(data, nullptr);
    s.p.ScriptSetBackDrop(("data:image/jpeg;base64," + std::string(data.get())).c_str(), 0, 0, 1, 1, 0);
    ASSERT_NE(s.p.sceneDraw.backdropTexture, nullptr);
    EXPECT_TRUE(s.p.sceneDraw.backdropTexture->loaded) << "decoded from the characters after \"base64,\"";

    s.p.ScriptSetBackDrop("data:image/jpeg;base64,@@@@", 0, 0, 1, 1, 0);
    ASSERT_NE(s.p.sceneDraw.backdropTexture, nullptr);
    EXPECT_FALSE(s.p.sceneDraw.backdropTexture->loaded) << "undecodable data gives an empty texture";

    s.p.ScriptSetBackDrop(nullptr, 0, 0, 1, 1, 0);
    EXPECT_EQ(s.p.sceneDraw.backdropTexture, nullptr);
}

} // namespace
