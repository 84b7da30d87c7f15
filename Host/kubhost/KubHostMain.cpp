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
                  << "usage: kubhost [--size WxH] [--site DIR] [--base URL] [--page URL] [--attr NAME=VALUE]...\n"
                  << "               [--until EVENT] [--max-ticks N] [--call \"Method(arg, ...)\"]...\n"
                  << "               [--snapshot FILE.png] [--script FILE] [--print-dir DIR]\n"
                  << "               [--report-placeholders] SCENE-OR-URL\n"
                  << "  --page URL            the page's own address (about:blank, data:...)\n"
                  << "  --print-dir DIR       printed pages are written there as page-1.png, page-2.png, ...\n"
                  << "  --report-placeholders at the end, the methods whose calls reached an operation not built\n"
                  << "                        yet, and every such placeholder the run reached\n"
                  << "script steps (one a line): call Method(args) | tick [N] | wait EVENT [N] |\n"
                  << "  mouse down|up|click|move X Y ... | key down|up|press CODE ... | wheel DELTA [X Y] |\n"
                  << "  resize WxH | snapshot FILE.png | expect-js TEXT | expect-result TEXT |\n"
                  << "  panel choose PATH (answers the next open or save panel) | panel cancel |\n"
                  << "  clipboard FILE (writes the clipboard's data to FILE)\n";
        return kubhost::kRunBadArguments;
    }
    return kubhost::RunHost(kubhost::PluginLibrary::ModuleInBundle(KUB_PLUGIN_BUNDLE), options, std::cout, std::cerr);
}
