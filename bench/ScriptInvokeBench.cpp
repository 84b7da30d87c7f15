// A scripting method call through the class's invoke callback (identifier lookup, count test, conversions, result)
// against a direct call of the same exported function. Goal: the invoke path at most 2 microseconds a call.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include "BrowserFuncs.h"
#include "PluginObject.h"
#include "PlyrCtrl.h"
#include "ScriptFunctions.h"
#include "ScriptObject.h"

namespace
{

std::map<std::string, int> g_names;
void GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* identifiers)
{
    for (int32_t k = 0; k < count; ++k)
        identifiers[k] = &g_names[names[k]];
}
void* MemAlloc(uint32_t size)
{
    return std::malloc(size);
}

struct Instance {
    Instance()
    {
        funcs.size = sizeof funcs;
        funcs.memalloc = MemAlloc;
        funcs.getstringidentifiers = GetStringIdentifiers;
        SetBrowserFuncs(&funcs);
        record = static_cast<PluginObject*>(getPluginClass()->allocate(nullptr, getPluginClass()));
        record->_class = getPluginClass();
        record->referenceCount = 1;
        record->player = new CPlyrCtrl(0, 0);
    }
    ~Instance()
    {
        delete record->player;
        record->player = nullptr;
        record->referenceCount = 0;
        getPluginClass()->deallocate(record);
        SetBrowserFuncs(nullptr);
    }
    NPNetscapeFuncs funcs{};
    PluginObject* record = nullptr;
};

// A late row with a number argument given as text, so the lookup walks most of the table and converts.
void BM_InvokeSetInitCamParam(benchmark::State& state)
{
    Instance instance;
    NPIdentifier name = &g_names["SetInitCamParam"];
    NPVariant args[3];
    for (NPVariant& a : args) {
        a.type = NPVariantType_String;
        a.value.stringValue.UTF8Characters = "1.5";
        a.value.stringValue.UTF8Length = 3;
    }
    NPVariant result;
    for (auto _ : state) {
        bool ok = getPluginClass()->invoke(instance.record, name, args, 3, &result);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_InvokeSetInitCamParam);

void BM_DirectSetInitCamParam(benchmark::State& state)
{
    Instance instance;
    for (auto _ : state) {
        sfSetInitCamParam(instance.record->player, 1.5f, 1.5f, 1.5f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectSetInitCamParam);

// A text result: the version through the browser's allocator.
void BM_InvokeGetVersion(benchmark::State& state)
{
    Instance instance;
    NPIdentifier name = &g_names["GetVersion"];
    NPVariant result;
    for (auto _ : state) {
        getPluginClass()->invoke(instance.record, name, nullptr, 0, &result);
        std::free(const_cast<NPUTF8*>(result.value.stringValue.UTF8Characters));
    }
}
BENCHMARK(BM_InvokeGetVersion);

void BM_DirectGetVersion(benchmark::State& state)
{
    Instance instance;
    char buffer[256];
    for (auto _ : state) {
        sfGetVersion(instance.record->player, buffer);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_DirectGetVersion);

} // namespace
