// The backdrop: one image laid flat under the scene, named by a URL or path or carried inline as base64 data.

#include "QenPlyr.h"

#include <cstdint>
#include <string>

#include "MaterialParts.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"

namespace
{

void EnableBackdropButtons(CQenPlyr& p, bool on)
{
    if (!(p.overlay.extraui & 0x80)) return;
    p.controlPanel.SetEnabled(12, on);
    p.controlPanel.SetEnabled(13, on);
}

Texture* InlineBackdrop(CQenPlyr& p, const std::string& data)
{
    uint8_t* bytes = nullptr;
    int32_t length = 0;
    TextureManager::GetRawBitsFromBase64(data.c_str(), &bytes, &length);
    Texture* texture = p.textures.Add();
    if (texture && bytes && length > 0)
        p.textures.CreateFromBuffer(texture, bytes, static_cast<size_t>(length), (p.display.renderinghint & 8) != 0);
    delete[] bytes;
    return texture;
}

} // namespace

void CQenPlyr::SetBackDrop()
{
    std::string& source = sceneDraw.backdropFile;
    if (source.empty()) {
        sceneDraw.backdropTexture = nullptr;
        EnableBackdropButtons(*this, false);
        return;
    }
    Texture* texture = nullptr;
    const size_t inlineAt = source.find("base64,");
    if (inlineAt != std::string::npos) {
        texture = InlineBackdrop(*this, source.substr(inlineAt + 7));
    } else {
        const std::string title = IsRelativeString(source) ? MakeAbsolutePathString(load.sceneDirectory, source) : source;
        texture = title.empty() ? nullptr : textures.Add(title.c_str(), false);
        if (!texture) return;
        source = title;
        if (!texture->loaded) {
            if (load.localLoad) {
                if (ReadsLocalFiles(*this)) textures.Create(texture, (display.renderinghint & 8) != 0);
            } else if (downloader && !downloader->IsBusy()) {
                texture->loaded = true;
                DownloadFile(source, DownloadBackdrop);
            }
        }
    }
    sceneDraw.backdropTexture = texture;
    EnableBackdropButtons(*this, true);
}

void CQenPlyr::ScriptSetBackDrop(const char* image, float cx, float cy, float sx, float sy, float ry)
{
    sceneDraw.backdropFile = image ? image : "";
    sceneDraw.backdropRect[0] = cx;
    sceneDraw.backdropRect[1] = cy;
    sceneDraw.backdropScale[0] = sx;
    sceneDraw.backdropScale[1] = sy;
    sceneDraw.backdropAngle = ry;
    SetBackDrop();
}
