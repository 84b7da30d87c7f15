// The browser stand-in's readers of outside text: script files with their call expressions and "# args:" lines,
// and the URLs a module asks for (looked up from a remote and a local page without a site on disk).
#include "HostRun.h"
#include "HostScript.h"
#include "ScriptCall.h"
#include "SiteMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kubhost::Step> steps;
    std::string error;
    kubhost::ParseScript(text, steps, error);
    for (const kubhost::Step& step : steps) {
        kubhost::ScriptCall call;
        if (step.kind == kubhost::Step::Call && kubhost::ParseScriptCall(step.text, call, error))
            for (const auto& arg : call.args)
                kubhost::ToVariant(arg);
    }
    std::vector<std::string> words;
    static const kubhost::ScriptPlaces places{"/sample", "/sites"};
    kubhost::ScriptArgWords(kubhost::ScriptArgsLine(text), places, words, error);
    kubhost::ScriptArgWords(text, places, words, error);
    static const kubhost::SiteMap remote("/nonexistent-site", "http://kub.test/", "http://kub.test/index.html");
    static const kubhost::SiteMap local("/nonexistent-site", "http://kub.test/", "file:///nonexistent/index.html");
    remote.Lookup(text);
    local.Lookup(remote.Resolve(text));
    kubhost::SiteMap::LocalPathOfFileUrl(text);
    return 0;
}
