// What the built modules show: the plug-in exactly the three entry points, the exported scripting functions of the
// method table (plus sfDrawScene, which no method reaches) and the browser's allocator for its peer; the peer module
// exactly its six MOZ_ functions. Read from their dynamic symbol tables.

#include "MethodTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#if !defined(KUB_PLUGIN_MODULE) || !defined(KUB_PEER_MODULE)
#error "the test needs the built modules' paths"
#endif

namespace
{

// The defined dynamic symbols of a shared object, as nm lists them.
std::set<std::string> DefinedDynamicSymbols(const std::string& path, bool& ok)
{
    std::set<std::string> symbols;
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ok = pipe != nullptr;
    if (!pipe) return symbols;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) symbols.insert(name.substr(0, name.find('@')));
    }
    ok = pclose(pipe) == 0;
    return symbols;
}

TEST(Exports, ExactlyTheEntryPointsAndTheScriptingFunctions)
{
    std::set<std::string> expected = {"NP_Initialize", "NP_GetEntryPoints", "NP_Shutdown", "sfDrawScene",
                                      "KubBrowserMemAlloc"};
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        expected.insert(m.function);
    ASSERT_EQ(expected.size(), 3u + 223u + 1u) << "223 functions behind the 227 methods";

    bool ok = false;
    const std::set<std::string> found = DefinedDynamicSymbols(KUB_PLUGIN_MODULE, ok);
    ASSERT_TRUE(ok) << "nm could not read " << KUB_PLUGIN_MODULE;
    for (const std::string& name : expected)
        EXPECT_TRUE(found.count(name)) << name << " is not exported";
    for (const std::string& name : found)
        EXPECT_TRUE(expected.count(name)) << name << " is exported but is no entry point or scripting function";
}

TEST(Exports, ThePeerModuleShowsItsSixFunctionsOnly)
{
    const std::set<std::string> expected = {"MOZ_GetScriptablePeer", "MOZ_SizeofnsIID", "MOZ_SetnsIID",
                                            "MOZ_AddRef",            "MOZ_Release",     "MOZ_SetnsISupport"};
    bool ok = false;
    const std::set<std::string> found = DefinedDynamicSymbols(KUB_PEER_MODULE, ok);
    ASSERT_TRUE(ok) << "nm could not read " << KUB_PEER_MODULE;
    EXPECT_EQ(found, expected);
}

} // namespace
