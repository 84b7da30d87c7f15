// The bridge's clipboard: data put there is what the platform's clipboard holds, replaced by the next put, and what
// the host writes to a file.
#include "CocoaBridge.h"

#include "Clipboard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CocoaClipboard, PutReplacesWhatWasThereAndCanBeWrittenOut)
{
    ClearClipboard();
    const std::string path = ::testing::TempDir() + "/clipboard.bin";
    EXPECT_FALSE(WriteClipboardToFile(path)) << "nothing on the clipboard";

    const std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 0, 1, 2, 0xFF};
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    ASSERT_TRUE(CocPutClipboardData("image/tiff", tiff.data(), tiff.size()));
    EXPECT_EQ(ClipboardType(), "image/tiff");
    EXPECT_EQ(ClipboardData(), tiff);
    const int changes = ClipboardChangeCount();
    ASSERT_TRUE(CocPutClipboardData("image/png", png.data(), png.size()));
    EXPECT_EQ(ClipboardChangeCount(), changes + 1);
    EXPECT_EQ(ClipboardType(), "image/png");
    EXPECT_EQ(ClipboardData(), png) << "the earlier data is gone";
    ASSERT_TRUE(WriteClipboardToFile(path));
    EXPECT_EQ(ReadFile(path), png);
    EXPECT_FALSE(WriteClipboardToFile(::testing::TempDir() + "/no/such/folder/x.bin"));

    // Refused puts change nothing.
    EXPECT_FALSE(CocPutClipboardData(nullptr, png.data(), png.size()));
    EXPECT_FALSE(CocPutClipboardData("", png.data(), png.size()));
    EXPECT_FALSE(CocPutClipboardData("image/png", nullptr, 4));
    EXPECT_EQ(ClipboardData(), png);
    EXPECT_EQ(ClipboardChangeCount(), changes + 1);
    std::remove(path.c_str());
}

} // namespace
