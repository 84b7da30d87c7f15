// The background behind the scene: a colour or an image, each in the variant the view shows and the alternate one
// that off-screen pictures put in its place.

#include "QenPlyr.h"

#include <string>

#include "Color.h"
#include "MaterialParts.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "ThreeDLib.h"

void CQenPlyr::SetBkColor(int32_t which, int32_t colour)
{
    if (renderer) renderer->setCurrent(0);
    display.fileBkColor = static_cast<uint32_t>(colour);
    if (which != 0) return;
    display.bkColor = static_cast<uint32_t>(colour);
    if (renderer) renderer->background(GetRed(display.bkColor), GetGreen(display.bkColor), GetBlue(display.bkColor));
}

namespace
{

// The cache's texture for a background image named by the page, loaded or asked for; null for no name.
Texture* BackgroundTexture(CQenPlyr& p, const char* url)
{
    if (!url || !*url) return nullptr;
    const std::string title = IsRelativeString(url) ? MakeAbsolutePathString(p.load.sceneDirectory, url) : url;
    if (title.empty()) return nullptr;
    Texture* texture = p.textures.Add(title.c_str(), false);
    if (!texture) return nullptr;
    const uint32_t hint = p.display.renderinghint;
    texture->linear = (hint & 0x400) == 0;
    texture->oneToOne = (hint & 0x800) && p.renderer && p.renderer->hasEdgeClamp();
    if (texture->loaded) return texture;
    if (p.load.localLoad) {
        if (ReadsLocalFiles(p)) p.textures.Create(texture, (hint & 0x8) != 0);
    } else if (p.downloader && !p.downloader->IsBusy()) {
        texture->loaded = true;
        p.DownloadFile(title, DownloadBkImage);
    }
    return texture;
}

} // namespace

void CQenPlyr::SetBkImage(int32_t which, const char* url)
{
    if (renderer) renderer->setCurrent(0);
    Texture* texture = BackgroundTexture(*this, url);
    sceneDraw.fileBkImage = texture;
    if (which != 0) return;
    sceneDraw.bkImage = texture;
    if (!renderer) return;
    renderer->background(texture ? texture->CurrentName() : 0u);
    if (texture && texture->oneToOne) {
        float uLow = 0, vLow = 0, uHigh = 1, vHigh = 1;
        CalcBgUV(texture, uLow, vLow, uHigh, vHigh);
        renderer->sethdbguv(uLow, vLow, uHigh, vHigh);
    }
}

void CQenPlyr::GetBkImage(int32_t which, char* text)
{
    const Texture* texture = which == 0 ? sceneDraw.bkImage : sceneDraw.fileBkImage;
    CopyToSlot(text, kPropertyTextSize, texture ? texture->title.c_str() : "");
}
