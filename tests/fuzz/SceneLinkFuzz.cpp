// Material links from scene files on arbitrary link texts: a scene file from another origin than the page never
// leaves a link that the browser would run as script or open as inline content.
#include "Kub.h"
#include "TestPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The scheme the browser reads at the start of a URL: leading blanks and controls skipped, tabs and line breaks
// dropped anywhere, letters in any case.
bool RunsInThePage(const std::string& url)
{
    std::string text;
    for (char c : url)
        if (c != '\t' && c != '\n' && c != '\r') text += char(std::tolower(static_cast<unsigned char>(c)));
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    for (const char* scheme : {"javascript:", "vbscript:", "data:"})
        if (text.compare(first, std::strlen(scheme), scheme) == 0) return true;
    return false;
}

struct Origins {
    const char* scene;
    const char* page;
    bool same;
};

constexpr Origins kOrigins[] = {
    {"http://page.example/scenes/", "http://page.example/index.html", true},
    {"http://other.example/scenes/", "http://page.example/index.html", false},
    {"http://page.example:81/scenes/", "http://page.example/index.html", false},
    {"https://page.example/scenes", "http://page.example/", false},
    {"/tmp/scenes", "http://page.example/", false},
    {"http://page.example/s", "file:///tmp/page.html", false},
    {"/tmp/scenes", "file:///tmp/page.html", true},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const Origins& o = kOrigins[data[0] % (sizeof kOrigins / sizeof kOrigins[0])];
    TestPlayer player;
    player.load.sceneDirectory = o.scene;
    player.SetDocumentBase(o.page);

    KUBMATERIAL m{};
    m.baseMap = m.bumpMap = m.environmentMap = m.lightMap = m.specularMap = KUB_NONE16;
    m.animGroup = KUB_NONE16;
    // The rest: the link, then after a zero byte the sound name; each field keeps its terminator.
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t textSize = size - 1;
    const size_t linkSize = strnlen(text, textSize);
    std::memcpy(m.linkUrl, text, std::min(linkSize, sizeof m.linkUrl - 1));
    if (linkSize + 1 < textSize)
        std::memcpy(m.soundName, text + linkSize + 1, std::min(textSize - linkSize - 1, sizeof m.soundName - 1));

    CKub kub;
    kubAttribute part;
    player.LoadPartMaterial(kub, m, part);
    if (!o.same && RunsInThePage(part.link)) std::abort();
    return 0;
}
