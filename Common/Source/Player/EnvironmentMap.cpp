// The textures of a scene that belong to no object (environment map, particle sprite, guide picture, handle and
// camera icons, bump-mapping cube map), the control panel's set-up from extraui, and the splash image.
#include "QenPlyr.h"

#include "PathUtil.h"
#include "ThreeDLib.h"

#include <cstring>
#include <string>

namespace
{

// Control-panel pictures of the object handles, after the animated drop arrow in controllerTextures.
constexpr const char* kHandleImages[7] = {"rotate.png",     "gear.png",     "copy.png",    "delete.png",
                                          "horizontal.png", "vertical.png", "exchange.png"};
// A scene file's environment-map name field holds at most this many characters; a full field names nothing.
constexpr size_t kFullEnvironmentName = 255;

bool HalfSize(const CQenPlyr& p)
{
    return (p.display.renderinghint & 8) != 0;
}

// The panel's pages, options and button states from the player's settings.
void SetUpControlPanel(CQenPlyr& p)
{
    ControlPanel& panel = p.controlPanel;
    panel.CreateControlPanel();
    if (p.overlay.extraui & 0x20) {
        panel.SetUseOverview(true);
    } else if (!(p.camera.cameraMode && p.camera.topView)) {
        panel.SetState(1, 1);
        panel.SetView(1);
    }
    if (p.overlay.extraui & 0x80) {
        if (p.display.backdropToggle == -1) p.display.backdropToggle = 1;
        panel.SetUseBackDropUI(true);
        panel.SetEnabled(12, false);
        panel.SetEnabled(13, false);
        panel.SetState(12, p.display.showbackdrop);
        panel.SetState(13, p.display.backdropToggle);
    }
    if (p.host.fullScreen) panel.SetState(4, 1);
    if (p.display.gridShown) panel.SetState(5, 1);
    panel.SetVersion(p.docs.orvversion);
    if (p.overlay.extraui & 0x10) {
        panel.SetUseUndoRedo(true);
        p.operations.enabled = true; // the one place that switches undo on
        const int available = p.operations.isenable();
        panel.SetEnabled(9, (available & 1) != 0);
        panel.SetEnabled(10, (available & 2) != 0);
    }
    panel.SetState(8, 1 - p.display.hidewallmode);
}

} // namespace

void CQenPlyr::LoadEnvironmentMap(const char* name)
{
    const bool half = HalfSize(*this);
    const size_t length = name ? strnlen(name, kFullEnvironmentName + 1) : 0;
    const std::string path = length == 0 || length >= kFullEnvironmentName
                                 ? std::string()
                                 : MakeAbsolutePathString(load.sceneDirectory, std::string(name, length));
    if (path.empty()) {
        sceneDraw.envTexture = textures.Add(BuiltinBumpRef);
        textures.Create(sceneDraw.envTexture, half);
    } else {
        // A remote map gets its pixels through the download chain.
        sceneDraw.envTexture = textures.Add(path.c_str(), false);
        if (!sceneDraw.envTexture->loaded && load.localLoad) textures.Create(sceneDraw.envTexture, half);
    }

    sceneDraw.particleTexture = textures.Add(BuiltinParticle);
    textures.Create(sceneDraw.particleTexture, half);
    sceneDraw.defaultGuideImage = sceneDraw.guideImage = textures.Add(BuiltinGuide);
    textures.Create(sceneDraw.defaultGuideImage, half);

    if (renderer && renderer->hasBump()) {
        sceneDraw.normalizeCubeMap = textures.Add(BuiltinNormalizeMap);
        sceneDraw.normalizeCubeMap->CreateNormalizeMap();
        renderer->normalizemap(sceneDraw.normalizeCubeMap->CurrentName());
    }

    // The handle drawing resumes the arrow's animation while it shows.
    sceneDraw.controllerTextures[0] = textures.Add(BuiltinDropArrow);
    textures.Create(sceneDraw.controllerTextures[0], false);
    sceneDraw.controllerTextures[0]->stopped = true;
    for (int i = 0; i < 7; ++i) {
        sceneDraw.controllerTextures[i + 1] = textures.Add(kHandleImages[i], true);
        textures.Create(sceneDraw.controllerTextures[i + 1], false);
    }
    sceneDraw.camIconTexture = textures.Add("camicon.png", true);
    textures.Create(sceneDraw.camIconTexture, false);
    sceneDraw.anchorTexture = textures.Add("anchor.png", true);
    textures.Create(sceneDraw.anchorTexture, false);

    if (overlay.extraui & 4) SetUpControlPanel(*this);
    PrepareImposeSize();
}

void CQenPlyr::SetSplash()
{
    if (renderer) renderer->setCurrent(0);
    Texture* splash = textures.Add(BuiltinSplash);
    if (!splash->loaded) textures.Create(splash, HalfSize(*this));
    if (renderer) renderer->splash(splash->CurrentName());
}
