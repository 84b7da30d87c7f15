// The media module is loaded when the first movie needs it, and its absence is a clean failure: a movie then leaves
// its texture unloaded, as a damaged one does, and nothing of the budget is held.
#include "Bundle.h"
#include "FakeTextureUpload.h"
#include "ImageImportFiles.h"
#include "MediaModule.h"
#include "MovieImportFiles.h"
#include "TextureManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// The address of this function goes to BundleModulePath together with kMediaModuleName. The
// resulting path is both what ModuleLoaded probes and what the first test prints when the module
// is already present.
std::string ModulePath()
{
    return BundleModulePath(reinterpret_cast<const void*>(&ModulePath), kMediaModuleName);
}

bool ModuleLoaded()
{
    // RTLD_NOLOAD makes dlopen hand back a handle only when the library is already resident,
    // without loading it. The dlclose drops the reference that this successful probe added, so
    // asking never changes the answer for later checks.
    void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(MediaModule, TheFirstMovieLoadsTheModuleAndPlays)
{
    // This only holds while nothing earlier in the same process has read a movie, because that
    // read would already have opened the module.
    ASSERT_FALSE(ModuleLoaded()) << "nothing before the first movie loads " << ModulePath();
    FakeUploadCache f;
    f.cache.maxTextureSize = 64;
    Texture* still = f.cache.Add("still.bmp", false);
    // The 4 x 4, 24-bit BMP goes through the same CreateFromBuffer path as the movie below, so the
    // next check shows still images are decoded without the module.
    const auto bmp = WriteBmp(Filled(4, 4, Rgba8{10, 20, 30, 255}), 24);
    f.cache.CreateFromBuffer(still, bmp.data(), bmp.size(), false);
    EXPECT_TRUE(still->loaded);
    EXPECT_FALSE(ModuleLoaded()) << "a still image needs no movie reader";
    const moviefiles::Bytes movie = moviefiles::WriteM4v(16, 16, 4);
    ASSERT_FALSE(movie.empty());
    Texture* clip = f.cache.Add("clip.m4v", false);
    f.cache.CreateFromBuffer(clip, movie.data(), movie.size(), false);
    // Checked before clip->loaded, so even a failed decode still shows whether the first movie
    // opened the module.
    EXPECT_TRUE(ModuleLoaded());
    ASSERT_TRUE(clip->loaded);
    ASSERT_EQ(clip->pageCount, 4);
    EXPECT_EQ(clip->totalDuration, 4 * 40) << "25 frames a second";
    // With 40 ms pages, two ticks of 33 ms reach 66 ms, which is past the first page, so playback
    // is on page 1.
    EXPECT_EQ(clip->Play(2), 1) << "two ticks of 33 ms are past the first page's 40 ms";
    EXPECT_EQ(clip->currentPage, 1);
}

TEST(MediaModule, AModuleThatCannotBeUsedIsRefused)
{
    // A plain text file under the gtest temp directory; it gives OpenMediaModule something that
    // exists but is not a library.
    const std::string text = ::testing::TempDir() + "MediaModuleTest-not-a-module.so";
    std::ofstream(text) << "not a module";
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"no path", ""},
        {"a missing file", "/nonexistent/KubMedia.so"},
        {"a file that is not a module", text},
        {"a module without the entry", BundleModulePath(nullptr, "KubPlugin")},
    };
    // Each path must give nullptr. The last case uses a real module from the bundle that, by its
    // label, lacks the entry OpenMediaModule looks for.
    for (const auto& c : cases)
        EXPECT_EQ(OpenMediaModule(c.path), nullptr) << c.name;
    // Removed after every case has run; EXPECT_EQ does not stop the loop, so the file goes even
    // when a case fails.
    std::remove(text.c_str());
}

TEST(MediaModuleDeathTest, WithoutTheModuleAMovieLeavesItsTextureUnloaded)
{
    // A fresh process, so the module is looked for where the environment says.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The movie is written in the parent, and the lambda captures it by reference; only the
    // lambda's body runs in the child.
    const moviefiles::Bytes movie = moviefiles::WriteM4v(16, 16, 4);
    ASSERT_FALSE(movie.empty());
    // Exit codes 1 to 4 say which condition failed in the child, and 0 means all held. The empty
    // regex in EXPECT_EXIT accepts any stderr.
    auto loadWithoutModule = [&movie] {
        // Set inside the child, before its first movie load, with overwrite 1 so any value
        // inherited from the parent is replaced.
        setenv("KUB_MODULES_DIR", "/nonexistent", 1);
        FakeUploadCache f;
        f.cache.maxTextureSize = 64;
        Texture* clip = f.cache.Add("clip.m4v", false);
        f.cache.CreateFromBuffer(clip, movie.data(), movie.size(), false);
        if (clip->loaded) std::exit(1);
        if (!f.upload.CallsOf("Upload").empty()) std::exit(2);
        // The budget must read zero after the refusal, so nothing reserved for the movie may stay
        // taken.
        if (f.cache.pixels.taken != 0) std::exit(3);
        // A non-null MediaModule() here would mean a module was found even though the directory
        // does not exist.
        std::exit(MediaModule() ? 4 : 0);
    };
    EXPECT_EXIT(loadWithoutModule(), ::testing::ExitedWithCode(0), "");
}
