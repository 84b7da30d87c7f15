// The peer module on its own, beside a stand-in plug-in module that exports only a few scripting functions: the
// exports, references and queries, class information, the methods' conversions, the presets of unbound functions
// and of a detached peer, and the modules kept loaded while a peer lives.
#include "Bundle.h"
#include "ScriptPeerExports.h"
#include "nsINPMacKub.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

const std::string kFolder = std::string(KUB_FAKE_BUNDLE) + "/Contents/MacOS";

class PeerModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        standIn = LoadModule(kFolder, kPluginModuleName);
        peerModule = LoadModule(kFolder, kScriptPeerModuleName);
        ASSERT_NE(standIn, nullptr);
        ASSERT_NE(peerModule, nullptr);
    }
    static void TearDownTestSuite()
    {
        UnloadModule(peerModule);
        UnloadModule(standIn);
    }

    template <typename F> static F Export(void* module, const char* name)
    {
        return reinterpret_cast<F>(ModuleFunction(module, name));
    }
    static nsINPMacKub* NewPeer(void* player)
    {
        auto get = Export<MOZ_GetScriptablePeerFunc>(peerModule, "MOZ_GetScriptablePeer");
        return static_cast<nsINPMacKub*>(get(nullptr, player));
    }
    static int Blocks() { return Export<int (*)()>(standIn, "StandInBlocks")(); }

    static void* standIn;
    static void* peerModule;
    int player = 0; // any non-null handle: the stand-in's functions only look whether there is one
};

void* PeerModuleTest::standIn = nullptr;
void* PeerModuleTest::peerModule = nullptr;

// ---- Exports ----

TEST_F(PeerModuleTest, IdentifierComesOutInItsByteOrder)
{
    EXPECT_EQ(Export<MOZ_SizeofnsIIDFunc>(peerModule, "MOZ_SizeofnsIID")(), 16);
    unsigned char buffer[16] = {};
    void* out = nullptr;
    Export<MOZ_SetnsIIDFunc>(peerModule, "MOZ_SetnsIID")(&out, buffer);
    EXPECT_EQ(out, buffer);
    const unsigned char expected[16] = {0x16, 0xc3, 0x47, 0xd6, 0xd3, 0x2e, 0x8f, 0x43,
                                        0xad, 0x56, 0x8c, 0x9c, 0x50, 0x45, 0xcf, 0xf9};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(buffer[k], expected[k]) << "byte " << k;
}

TEST_F(PeerModuleTest, TwoPeersAreDistinctEachStartingAtZero)
{
    nsINPMacKub* first = NewPeer(&player);
    nsINPMacKub* second = NewPeer(&player);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->AddRef(), 1u);
    EXPECT_EQ(second->AddRef(), 1u);
    EXPECT_EQ(first->Release(), 0u) << "the last reference frees the peer";
    EXPECT_EQ(second->Release(), 0u);
}

TEST_F(PeerModuleTest, NullPeersAreIgnoredAndSetnsISupportHandsThePeerOn)
{
    Export<MOZ_AddRefFunc>(peerModule, "MOZ_AddRef")(nullptr);
    Export<MOZ_ReleaseFunc>(peerModule, "MOZ_Release")(nullptr);
    nsINPMacKub* peer = NewPeer(&player);
    void* out = nullptr;
    Export<MOZ_SetnsISupportFunc>(peerModule, "MOZ_SetnsISupport")(&out, peer);
    EXPECT_EQ(out, peer);
    Export<MOZ_AddRefFunc>(peerModule, "MOZ_AddRef")(peer);
    EXPECT_EQ(peer->Release(), 0u);
}

TEST_F(PeerModuleTest, WithoutThePluginModuleBesideItThereIsNoPeer)
{
    // A copy of the peer module in a folder of its own: nothing named like the plug-in is loaded beside it.
    char folder[] = "/tmp/kubpeerXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::filesystem::copy_file(kFolder + "/" + kScriptPeerModuleName,
                               std::string(folder) + "/" + kScriptPeerModuleName);
    void* lonely = LoadModule(folder, kScriptPeerModuleName);
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(Export<MOZ_GetScriptablePeerFunc>(lonely, "MOZ_GetScriptablePeer")(nullptr, &player), nullptr);
    UnloadModule(lonely);
    std::filesystem::remove_all(folder);
}

// ---- Queries and references ----

TEST_F(PeerModuleTest, QueryInterfaceAnswersItsThreeInterfacesAndCountsEachAnswer)
{
    nsINPMacKub* peer = NewPeer(&player);
    peer->AddRef();
    const nsID other = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    struct Case {
        const char* name;
        nsID iid;
        nsresult result;
        bool self; // the answer is the peer's own address
    } cases[] = {
        {"nsINPMacKub", kIScriptableIID, NS_OK, true},
        {"nsIClassInfo", kIClassInfoIID, NS_OK, false},
        {"nsISupports", kISupportsIID, NS_OK, true},
        {"another interface", other, NS_NOINTERFACE, false},
    };
    uint32_t count = 1;
    for (const Case& c : cases) {
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(peer->QueryInterface(c.iid, &out), c.result) << c.name;
        if (c.result != NS_OK) {
            EXPECT_EQ(out, reinterpret_cast<void*>(0x1)) << c.name << ": the out pointer keeps its value";
            continue;
        }
        ++count;
        EXPECT_EQ(out == peer, c.self) << c.name;
        if (!c.self) {
            // The class-information part answers for the whole peer.
            auto* info = static_cast<nsIClassInfo*>(out);
            void* back = nullptr;
            EXPECT_EQ(info->QueryInterface(kIScriptableIID, &back), NS_OK);
            EXPECT_EQ(back, peer);
            ++count;
        }
    }
    EXPECT_EQ(peer->QueryInterface(kIScriptableIID, nullptr), NS_ERROR_NULL_POINTER);
    EXPECT_EQ(peer->AddRef(), count + 1) << "each successful query added one reference";
    for (uint32_t k = count + 1; k > 0; --k)
        EXPECT_EQ(peer->Release(), k - 1);
}

TEST_F(PeerModuleTest, ClassInformationGivesFlagsAndLanguageOnly)
{
    nsINPMacKub* peer = NewPeer(&player);
    void* out = nullptr;
    ASSERT_EQ(peer->QueryInterface(kIClassInfoIID, &out), NS_OK);
    auto* info = static_cast<nsIClassInfo*>(out);
    unsigned int flags = 0, language = 0;
    EXPECT_EQ(info->GetFlags(&flags), NS_OK);
    EXPECT_EQ(flags, 24u);
    EXPECT_EQ(info->GetImplementationLanguage(&language), NS_OK);
    EXPECT_EQ(language, 1u);
    nsID* classID = reinterpret_cast<nsID*>(0x2);
    EXPECT_EQ(info->GetClassID(&classID), NS_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(classID, reinterpret_cast<nsID*>(0x2));
    char* text = reinterpret_cast<char*>(0x3);
    EXPECT_EQ(info->GetContractID(&text), NS_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(info->GetClassDescription(&text), NS_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(text, reinterpret_cast<char*>(0x3));
    unsigned int count = 9;
    nsID** array = nullptr;
    EXPECT_EQ(info->GetInterfaces(&count, &array), NS_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(count, 9u);
    nsISupports* helper = nullptr;
    EXPECT_EQ(info->GetHelperForLanguage(1, &helper), NS_ERROR_NOT_IMPLEMENTED);
    nsID id{};
    EXPECT_EQ(info->GetClassIDNoAlloc(&id), NS_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(info->Release(), 0u) << "the query's reference was the only one";
}

// ---- Methods ----

TEST_F(PeerModuleTest, MethodsConvertAroundTheBoundFunctions)
{
    nsINPMacKub* peer = NewPeer(&player);
    peer->AddRef();
    float y = 0.0f;
    EXPECT_EQ(peer->CameraPositionY(&y), NS_OK);
    EXPECT_EQ(y, 2.0f);
    int lock = 7;
    peer->GetObjectLock(&lock);
    EXPECT_EQ(lock, 1);
    peer->SetObjectVisibility("chair", 256);
    EXPECT_EQ(Export<unsigned (*)()>(standIn, "StandInLastFlag")(), 0u) << "only the low byte is handed on";
    peer->SetObjectVisibility("chair", 257);
    EXPECT_EQ(Export<unsigned (*)()>(standIn, "StandInLastFlag")(), 1u);

    // Texts come from the browser's allocator, which frees them.
    const int before = Blocks();
    char* version = nullptr;
    peer->GetVersion(&version);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "stand-in 1.0");
    char* info = nullptr;
    peer->GetSceneInfo(&info);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info, "scene");
    // The widest scene box: six values in full, the smallest corner first.
    char* box = nullptr;
    peer->GetSceneBox(&box);
    ASSERT_NE(box, nullptr);
    const std::string wide = "340282346638528859811704183484516925440.000";
    EXPECT_EQ(std::string(box), wide + "," + wide + "," + wide + ",-" + wide + ",-" + wide + ",-" + wide);
    EXPECT_EQ(Blocks(), before + 3);
    std::free(version);
    std::free(info);
    std::free(box);
    EXPECT_EQ(peer->Release(), 0u);
}

TEST_F(PeerModuleTest, UnboundFunctionsAreNeverCalledAndLeaveThePresets)
{
    nsINPMacKub* peer = NewPeer(&player);
    peer->AddRef();
    float value = 7.0f;
    peer->CameraRotationX(&value); // sfGetCameraRotation is not exported by the stand-in
    EXPECT_EQ(value, 0.0f);
    peer->GetSceneScale(&value);
    EXPECT_EQ(value, 1.0f);
    int flag = 7;
    peer->GetObjectCollision(&flag);
    EXPECT_EQ(flag, 0);
    int undone = 7;
    peer->Undo(&undone);
    EXPECT_EQ(undone, 7) << "a pass-through out value keeps the browser's value";
    struct TextCase {
        const char* name;
        nsresult (nsINPMacKub::*method)(char**);
        const char* expected;
    } texts[] = {
        {"GetObjectScale", &nsINPMacKub::GetObjectScale, "1.000000,1.000000,1.000000"},
        {"GetObjectSize", &nsINPMacKub::GetObjectSize, "0.000,0.000,0.000"},
        {"GetSelAttr", &nsINPMacKub::GetSelAttr, ""},
    };
    for (const TextCase& c : texts) {
        char* text = nullptr;
        EXPECT_EQ((peer->*c.method)(&text), NS_OK) << c.name;
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_STREQ(text, c.expected) << c.name;
        std::free(text);
    }
    char* kept = reinterpret_cast<char*>(0x4);
    peer->GetMetaData(&kept);
    EXPECT_EQ(kept, reinterpret_cast<char*>(0x4)) << "an allocating getter with nothing bound leaves the pointer";
    EXPECT_EQ(peer->HTML5Test("data"), NS_OK);
    EXPECT_EQ(peer->Release(), 0u);
}

TEST_F(PeerModuleTest, DetachedPeerAnswersThePresets)
{
    nsINPMacKub* peer = NewPeer(&player);
    peer->AddRef(); // the instance's
    peer->AddRef(); // the browser's
    Export<MOZ_ReleaseFunc>(peerModule, "MOZ_Release")(peer);
    float y = 9.0f;
    peer->CameraPositionY(&y);
    EXPECT_EQ(y, 0.0f);
    int lock = 9;
    peer->GetObjectLock(&lock);
    EXPECT_EQ(lock, 0);
    char* version = nullptr;
    peer->GetVersion(&version);
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "");
    std::free(version);
    char* scale = nullptr;
    peer->GetObjectScale(&scale);
    ASSERT_NE(scale, nullptr);
    EXPECT_STREQ(scale, "1.000000,1.000000,1.000000");
    std::free(scale);
    char* info = reinterpret_cast<char*>(0x5);
    peer->GetSceneInfo(&info);
    EXPECT_EQ(info, reinterpret_cast<char*>(0x5));
    EXPECT_EQ(peer->Release(), 0u) << "the browser's reference was the last";
}

// ---- Keeping the modules loaded ----

TEST_F(PeerModuleTest, ModulesStayLoadedWhileAPeerLives)
{
    nsINPMacKub* peer = NewPeer(&player);
    peer->AddRef();
    // Everyone else lets go of both modules, as a browser that unloads the plug-in while holding the peer.
    UnloadModule(standIn);
    UnloadModule(peerModule);
    void* plugin = LoadedModule(kFolder, kPluginModuleName);
    EXPECT_NE(plugin, nullptr) << "the peer holds the plug-in module it calls into";
    UnloadModule(plugin);
    float y = 0.0f;
    peer->CameraPositionY(&y);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(peer->Release(), 0u);
    plugin = LoadedModule(kFolder, kPluginModuleName);
    EXPECT_EQ(plugin, nullptr) << "the last peer gave the plug-in module back";
    UnloadModule(plugin);
    peerModule = LoadedModule(kFolder, kScriptPeerModuleName);
    EXPECT_NE(peerModule, nullptr) << "the peer module stays for the process once it made a peer";
    standIn = LoadModule(kFolder, kPluginModuleName);
    ASSERT_NE(standIn, nullptr);
}

} // namespace
