// Writes what the method table gives: the page authors' reference (docs), the exported functions' generated bodies
// (functions), the list of methods not built yet into README.md between its markers (readme), or the scriptable
// peer's interface, its methods and the browser stand-in's calls of them (peer-interface, peer-methods,
// host-peer-calls).

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "MethodDocs.h"
#include "PeerSource.h"
#include "ScriptFunctionsSource.h"

namespace
{

bool Write(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "kub_methodgen: cannot write %s\n", path);
    return static_cast<bool>(out);
}

// README.md with the text between its markers replaced by the generated list.
bool UpdateReadme(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = text.find(kub_method_docs::kReadmeListStart);
    const size_t end = text.find(kub_method_docs::kReadmeListEnd);
    if (!in || start == std::string::npos || end == std::string::npos || end < start) {
        std::fprintf(stderr, "kub_methodgen: %s has no markers of the generated list\n", path);
        return false;
    }
    const size_t from = start + std::strlen(kub_method_docs::kReadmeListStart);
    return Write(path, text.substr(0, from) + kub_method_docs::NotBuiltListMarkdown() + text.substr(end));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 3 ? argv[1] : "";
    if (what == "docs") return Write(argv[2], kub_method_docs::MethodReferenceMarkdown()) ? 0 : 1;
    if (what == "functions") return Write(argv[2], kub_method_source::ScriptFunctionsSource()) ? 0 : 1;
    if (what == "readme") return UpdateReadme(argv[2]) ? 0 : 1;
    if (what == "peer-interface") return Write(argv[2], kub_method_source::PeerInterfaceHeader()) ? 0 : 1;
    if (what == "peer-methods") return Write(argv[2], kub_method_source::PeerMethodsSource()) ? 0 : 1;
    if (what == "host-peer-calls") return Write(argv[2], kub_method_source::HostPeerCallsSource()) ? 0 : 1;
    std::fprintf(stderr, "usage: %s docs OUTPUT.md | functions OUTPUT.cpp | readme README.md | peer-interface OUTPUT.h |\n"
                 "       peer-methods OUTPUT.cpp | host-peer-calls OUTPUT.cpp\n", argv[0]);
    return 2;
}
