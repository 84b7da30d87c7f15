// The built bundle through the browser stand-in: the peer module beside the plug-in, the plug-in's peer variables
// for an older browser and for a scripting one, the references and the detached peer at destruction, a peer held
// past the module's shutdown, and every method giving the same page values on both scripting roads.
#include "Bundle.h"
#include "HostPage.h"
#include "HostRun.h"
#include "HostRuntime.h"
#include "MethodTable.h"
#include "PeerCalls.h"
#include "PluginLibrary.h"
#include "nsINPMacKub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using kubhost::HostPage;
using kubhost::PageSetup;

namespace
{

// Folder inside the built bundle where the tests expect both the plug-in library and the peer
// module.
const std::string kMacOS = std::string(KUB_PLUGIN_BUNDLE) + "/Contents/MacOS";

// Settings the instances save when they go are kept in a folder of the test's own, emptied between runs.
std::string PrefsFolder()
{
    // The lambda runs once per process. mkdtemp makes a fresh folder and XDG_CONFIG_HOME is
    // pointed at it, so saved settings land there; if mkdtemp fails, /tmp serves for both. Each
    // suite calls this before the module loads so the variable is already set.
    static std::string folder = [] {
        char name[] = "/tmp/kubpeerprefsXXXXXX";
        const char* made = mkdtemp(name);
        setenv("XDG_CONFIG_HOME", made ? made : "/tmp", 1);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void ForgetPrefs()
{
    // The error_code overloads let a missing folder or a failed removal pass without throwing.
    // Only the folder's contents go; the folder itself stays for the next run.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(PrefsFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// olderBrowser is passed as options.peer, the switch the tests below use to get a browser that
// asks for an interface peer instead of a scripting object. A failed MakePageSetup is only a
// non-fatal failure and the setup is still returned, so the later Embed is where the test stops.
PageSetup SampleSetup(bool olderBrowser)
{
    kubhost::HostOptions options;
    options.site = KUB_SAMPLE_SITE;
    options.base = "http://kub.test/";
    options.scene = std::string(KUB_SAMPLE_SITE) + "/room.kub";
    options.width = 240;
    options.height = 180;
    options.peer = olderBrowser;
    PageSetup setup;
    std::string error;
    EXPECT_TRUE(kubhost::MakePageSetup(options, setup, error)) << error;
    return setup;
}

class PeerPluginTest : public ::testing::Test
{
protected:
    // The plug-in is loaded once for all tests of the suite. An ASSERT in a static setup marks
    // every test failed rather than running them against an unloaded library.
    static void SetUpTestSuite()
    {
        PrefsFolder();
        library = new kubhost::PluginLibrary;
        std::string error;
        ASSERT_TRUE(library->Load(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), error)) << error;
    }
    static void TearDownTestSuite()
    {
        // Deleting the library unloads the plug-in before the saved settings are cleared.
        delete library;
        library = nullptr;
        ForgetPrefs();
    }

    // The page's peer of an embedded instance, with one reference of the page's.
    static nsINPMacKub* PeerOf(HostPage& page)
    {
        kubhost::PagePeer peer;
        std::string error;
        EXPECT_TRUE(peer.Obtain(page.Instance(), library->Funcs(), error)) << error;
        // Null when Obtain failed; callers stop on ASSERT_NE.
        nsINPMacKub* found = peer.Interface();
        if (found) found->AddRef(); // outlives the holder
        return found;
    }

    // Shared by every test of the suite from SetUpTestSuite to TearDownTestSuite.
    static kubhost::PluginLibrary* library;
};

kubhost::PluginLibrary* PeerPluginTest::library = nullptr;

TEST_F(PeerPluginTest, TheBundleHoldsThePeerModuleBesideThePlugin)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(kMacOS + "/KubPlugin.so"));
    EXPECT_TRUE(std::filesystem::is_regular_file(kMacOS + "/ScriptPeer.bundle"));
}

TEST_F(PeerPluginTest, AScriptingBrowserGetsTheRecordAndNoPeer)
{
    HostPage page(*library, SampleSetup(false));
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    // Both out-values start null, so a successful call that writes nothing can be told apart from
    // one that hands out an ID or an object.
    void* iid = nullptr;
    void* supports = nullptr;
    EXPECT_EQ(library->Funcs().getvalue(page.Instance(), NPPVpluginScriptableIID, &iid), NPERR_NO_ERROR);
    EXPECT_EQ(library->Funcs().getvalue(page.Instance(), NPPVpluginScriptableInstance, &supports), NPERR_NO_ERROR);
    EXPECT_EQ(iid, nullptr);
    EXPECT_EQ(supports, nullptr);
}

TEST_F(PeerPluginTest, AnOlderBrowserGetsAPlainRecordAndOneCountedPeer)
{
    HostPage page(*library, SampleSetup(true));
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    NPP instance = page.Instance();
    const NPPluginFuncs& funcs = library->Funcs();

    // Preset to null so a written value shows up.
    NPObject* object = nullptr;
    EXPECT_EQ(funcs.getvalue(instance, NPPVpluginScriptableNPObject, &object), NPERR_NO_ERROR);
    EXPECT_EQ(object, nullptr) << "a plain record is no scripting object";

    nsID* iid = nullptr;
    ASSERT_EQ(funcs.getvalue(instance, NPPVpluginScriptableIID, &iid), NPERR_NO_ERROR);
    ASSERT_NE(iid, nullptr);
    EXPECT_TRUE(iid->Equals(kIScriptableIID));
    kubhost::runtime::MemFree(iid); // the block is the browser's

    nsISupports* first = nullptr;
    nsISupports* second = nullptr;
    ASSERT_EQ(funcs.getvalue(instance, NPPVpluginScriptableInstance, &first), NPERR_NO_ERROR);
    ASSERT_EQ(funcs.getvalue(instance, NPPVpluginScriptableInstance, &second), NPERR_NO_ERROR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Each getvalue call adds one reference and returns the same pointer. The three Releases take
    // back the test's own and the browser's two, leaving only the instance's reference for
    // Destroy.
    EXPECT_EQ(first->AddRef(), 4u) << "the instance's reference and two of the browser's";
    EXPECT_EQ(first->Release(), 3u);
    EXPECT_EQ(first->Release(), 2u);
    EXPECT_EQ(first->Release(), 1u);
    page.Destroy(); // drops the instance's reference, freeing the peer
}

TEST_F(PeerPluginTest, PeerTextsComeFromTheBrowsersAllocator)
{
    HostPage page(*library, SampleSetup(true));
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    nsINPMacKub* peer = PeerOf(page);
    ASSERT_NE(peer, nullptr);
    // Static because a captureless lambda is needed to fit the table's plain function-pointer
    // slot.
    static int blocks = 0;
    NPNetscapeFuncs* table = kubhost::BrowserFunctionTable();
    const auto memalloc = table->memalloc;
    table->memalloc = [](uint32_t size) {
        ++blocks;
        return kubhost::runtime::MemAlloc(size);
    };
    char* version = nullptr;
    peer->GetVersion(&version);
    // Restored before any assertion, so a failing ASSERT below cannot leave the counting function
    // in the table for later tests.
    table->memalloc = memalloc;
    // One block means GetVersion allocated its text through the browser's table exactly once.
    EXPECT_EQ(blocks, 1);
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version), "");
    kubhost::runtime::MemFree(version);
    peer->Release();
}

TEST_F(PeerPluginTest, ADestroyedInstanceLeavesItsPeerDetached)
{
    HostPage page(*library, SampleSetup(true));
    std::string error;
    ASSERT_TRUE(page.Embed(error)) << error;
    ASSERT_TRUE(page.WaitFor("onload", 300));
    nsINPMacKub* peer = PeerOf(page);
    ASSERT_NE(peer, nullptr);
    float x = 0.0f;
    peer->CameraPositionX(&x);
    EXPECT_EQ(x, 200.0f) << "attached, the peer reaches the player";
    page.Destroy();

    // Each value is preset to something nonzero before the call, so the 0, unit-scale and empty
    // results prove the detached peer wrote them rather than leaving the input alone.
    x = 5.0f;
    peer->CameraPositionX(&x);
    EXPECT_EQ(x, 0.0f);
    int undone = 5;
    peer->Undo(&undone);
    EXPECT_EQ(undone, 0);
    float area = 5.0f;
    peer->GetArea("wall", 0, &area);
    EXPECT_EQ(area, 0.0f);
    char* scale = nullptr;
    peer->GetObjectScale(&scale);
    ASSERT_NE(scale, nullptr);
    EXPECT_STREQ(scale, "1.000000,1.000000,1.000000");
    kubhost::runtime::MemFree(scale);
    char* version = nullptr;
    peer->GetVersion(&version);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "");
    kubhost::runtime::MemFree(version);
    // A count of 0 shows the destroyed instance had already given up its own reference.
    EXPECT_EQ(peer->Release(), 0u) << "the browser's reference was the last";
}

TEST_F(PeerPluginTest, APeerHeldPastTheModulesShutdownStaysSafe)
{
    nsINPMacKub* peer = nullptr;
    {
        HostPage page(*library, SampleSetup(true));
        std::string error;
        ASSERT_TRUE(page.Embed(error)) << error;
        // The page leaves scope at the end of the block, destroying the instance while the test
        // still holds the peer.
        peer = PeerOf(page);
        ASSERT_NE(peer, nullptr);
    }
    library->Unload(); // NP_Shutdown unloads the peer module
    // A non-null handle shows the peer module is still loaded after the plug-in's shutdown; the
    // handle is given back at once.
    void* module = LoadedModule(kMacOS, "ScriptPeer.bundle");
    EXPECT_NE(module, nullptr) << "the peer module stays while the browser holds a peer";
    UnloadModule(module);
    float x = 5.0f;
    peer->CameraPositionX(&x);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(peer->Release(), 0u);
    std::string error;
    // Reloading restores the state SetUpTestSuite set up, so later tests and TearDownTestSuite's
    // delete find a loaded library.
    ASSERT_TRUE(library->Load(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), error)) << error;
}

// ---- Every method on both roads ----

struct Outcome {
    // True when page.Call succeeded; then text holds the result, otherwise the error.
    bool ok = false;
    std::string text; // the result as the page prints it, or the error
};

// The call a page makes of a method: every text empty, every integer 0, every flag 1, every number 1.
std::string CallText(const kub_method::MethodInfo& m)
{
    // Example: a method X taking Text, Integer and Flag yields "X('', 0, 1)".
    std::string text = std::string(m.name) + "(";
    for (int k = 0; k < m.argCount; ++k) {
        if (k) text += ", ";
        switch (m.args[k]) {
        case kub_method::ArgKind::Text:
        case kub_method::ArgKind::OptionalText:
            text += "''";
            break;
        case kub_method::ArgKind::Flag:
        case kub_method::ArgKind::Number:
            text += "1";
            break;
        case kub_method::ArgKind::Integer:
        case kub_method::ArgKind::Unused:
            text += "0";
            break;
        }
    }
    return text + ")";
}

// The sample interior with its first object selected, then every method in table order.
std::vector<Outcome> CallEveryMethod(kubhost::PluginLibrary& library, bool olderBrowser)
{
    ForgetPrefs();
    // Sized to the method count and indexed by m.index, so an early return still yields one entry
    // per method, all with ok false, and the comparison test reports each method instead of
    // indexing past a short vector.
    std::vector<Outcome> outcomes(kub_method::kMethodCount);
    HostPage page(library, SampleSetup(olderBrowser));
    std::string error, result;
    if (!page.Embed(error) || !page.WaitFor("onload", 300)) return outcomes;
    // Selects the first object so object methods have a target; this call's result is not checked.
    page.Call("SetSelObj(0)", result, error);
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        Outcome& o = outcomes[size_t(m.index)];
        o.ok = page.Call(CallText(m), o.text, error);
        if (!o.ok) o.text = error;
    }
    page.Destroy();
    return outcomes;
}

class PeerRoadsTest : public ::testing::TestWithParam<int>
{
protected:
    // Both roads run once, on one library, before any parameter runs: the scripting object first,
    // then the peer, each from emptied settings. The local library unloads when setup returns;
    // each test only compares stored outcomes.
    static void SetUpTestSuite()
    {
        PrefsFolder();
        kubhost::PluginLibrary library;
        std::string error;
        ASSERT_TRUE(library.Load(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), error)) << error;
        throughObject = CallEveryMethod(library, false);
        throughPeer = CallEveryMethod(library, true);
        ForgetPrefs();
    }

    static std::vector<Outcome> throughObject, throughPeer;
};

std::vector<Outcome> PeerRoadsTest::throughObject, PeerRoadsTest::throughPeer;

TEST_P(PeerRoadsTest, TheMethodGivesThePageTheSameValueThroughThePeer)
{
    const kub_method::MethodInfo& m = kub_method::kMethods[GetParam()];
    // Guards the indexing below; CallEveryMethod sizes both vectors the same way.
    ASSERT_EQ(throughObject.size(), size_t(kub_method::kMethodCount));
    const Outcome& object = throughObject[size_t(m.index)];
    const Outcome& peer = throughPeer[size_t(m.index)];
    EXPECT_TRUE(object.ok) << CallText(m) << " on the scripting object: " << object.text;
    EXPECT_TRUE(peer.ok) << CallText(m) << " through the peer: " << peer.text;
    EXPECT_EQ(object.text, peer.text) << CallText(m);
}

// One test per table entry, the range end being exclusive, each named after its method so a
// failure names the method directly.
INSTANTIATE_TEST_SUITE_P(EveryMethod, PeerRoadsTest, ::testing::Range(0, kub_method::kMethodCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kub_method::kMethods[info.param].name);
                         });

} // namespace
