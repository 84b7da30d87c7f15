// kubhost: the browser stand-in's command line, loading the module of the plug-in bundle it was built with.
#include "HostRun.h"
#include "PluginLibrary.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    kubhost::HostOptions options;
    std::string error;
    if (!kubhost::ParseCommandLine(args, options, error)) {
        std::cerr << "kubhost: " << error << "\n"
                  << "usage: kubhost [--size WxH] [--site DIR] [--base URL] [--attr NAME=VALUE]... [--until EVENT]\n"
                  << "               [--max-ticks N] [--call \"Method(arg, ...)\"]... [--snapshot FILE.png]\n"
                  << "               [--script FILE] SCENE-OR-URL\n";
        return kubhost::kRunBadArguments;
    }
    return kubhost::RunHost(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), options, std::cout, std::cerr);
}
