// kubhost: the browser stand-in's command line, loading the module of the plug-in bundle it was built with.
#include "HostRun.h"
#include "PluginLibrary.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    kubhost::HostOptions options;
    std::string error;
    const kubhost::ScriptPlaces places{KUB_SAMPLE_SITE, KUB_HOST_SITES};
    if (!kubhost::ParseCommandLine(args, options, error, places)) {
        std::cerr << "kubhost: " << error << "\n" << kubhost::UsageText();
        return kubhost::kRunBadArguments;
    }
    if (options.help) {
        std::cout << kubhost::UsageText();
        return kubhost::kRunOk;
    }
    return kubhost::RunHost(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), options, std::cout, std::cerr);
}
