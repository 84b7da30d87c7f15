// Whole files as memory handles: the bytes from the skip on, and no handle for what cannot be read.
#include "CocoaBridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

TEST(CocoaFiles, HandleHoldsTheBytesFromTheSkipOn)
{
    const std::string path = ::testing::TempDir() + "/handle.xml";
    std::ofstream(path, std::ios::binary) << std::string("<a>\0b</a>", 9);
    struct Case {
        const char* name;
        std::string url;
        int32_t skip;
        bool made;
        std::string bytes;
    } cases[] = {
        {"whole file", path, 0, true, std::string("<a>\0b</a>", 9)},
        {"file URL", "file://" + path, 3, true, std::string("\0b</a>", 6)},
        {"skip to the end", path, 9, true, ""},
        {"skip beyond the end", path, 10, false, ""},
        {"negative skip", path, -1, false, ""},
        {"missing file", path + ".missing", 0, false, ""},
        {"a folder", ::testing::TempDir(), 0, false, ""},
    };
    for (const Case& c : cases) {
        void* handle = CocCreateHandleWithURL(c.url.c_str(), c.skip);
        EXPECT_EQ(handle != nullptr, c.made) << c.name;
        size_t size = 99;
        const uint8_t* data = CocGetHandleData(handle, &size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), data ? size : 0), c.bytes) << c.name;
        if (!handle) {
            EXPECT_EQ(size, 0u) << c.name;
        }
        CocRelease(handle);
    }
    EXPECT_EQ(CocCreateHandleWithURL(nullptr, 0), nullptr);
    std::remove(path.c_str());
}

} // namespace
