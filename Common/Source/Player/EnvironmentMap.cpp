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
    return (p.renderinghint & 8) != 0;
}

// The panel's pages, options and button states from the player's settings.
void SetUpControlPanel(CQenPlyr& p)
{
    ControlPanel& panel = p.controlPanel;
    panel.CreateControlPanel();
    if (p.extraui & 0x20) {
        panel.SetUseOverview(true);
    } else if (!(p.cameraMode && p.topView)) {
        panel.SetState(1, 1);
        panel.SetView(1);
    }
    if (p.extraui & 0x80) {
        if (p.backdropToggle == -1) p.backdropToggle = 1;
        panel.SetUseBackDropUI(true);
        panel.SetEnabled(12, false);
        panel.SetEnabled(13, false);
        panel.SetState(12, p.showbackdrop);
        panel.SetState(13, p.backdropToggle);
    }
    if (p.fullScreen) panel.SetState(4, 1);
    if (p.gridShown) panel.SetState(5, 1);
    panel.SetVersion(p.orvversion);
    if (p.extraui & 0x10) {
        panel.SetUseUndoRedo(true);
        p.operations.enabled = true; // the one place that switches undo on
        const int available = p.operations.isenable();
        panel.SetEnabled(9, (available & 1) != 0);
        panel.SetEnabled(10, (available & 2) != 0);
    }
    panel.SetState(8, 1 - p.hidewallmode);
}

} // namespace

void CQenPlyr::LoadEnvironmentMap(const char* name)
{
    const bool half = HalfSize(*this);
    const size_t length = name ? strnlen(name, kFullEnvironmentName + 1) : 0;
    const std::string path = length == 0 || length >= kFullEnvironmentName
                                 ? std::string()
                                 : MakeAbsolutePathString(sceneDirectory, std::string(name, length));
    if (path.empty()) {
        envTexture = textures.Add(BuiltinBumpRef);
        textures.Create(envTexture, half);
    } else {
        // A remote map gets its pixels through the download chain.
        envTexture = textures.Add(path.c_str(), false);
        if (!envTexture->loaded && localLoad) textures.Create(envTexture, half);
    }

    particleTexture = textures.Add(BuiltinParticle);
    textures.Create(particleTexture, half);
    defaultGuideImage = guideImage = textures.Add(BuiltinGuide);
    textures.Create(defaultGuideImage, half);

    if (renderer && renderer->hasBump()) {
        normalizeCubeMap = textures.Add(BuiltinNormalizeMap);
        normalizeCubeMap->CreateNormalizeMap();
        renderer->normalizemap(normalizeCubeMap->CurrentName());
    }

    // The handle drawing resumes the arrow's animation while it shows.
    controllerTextures[0] = textures.Add(BuiltinDropArrow);
    textures.Create(controllerTextures[0], false);
    controllerTextures[0]->stopped = true;
    for (int i = 0; i < 7; ++i) {
        controllerTextures[i + 1] = textures.Add(kHandleImages[i], true);
        textures.Create(controllerTextures[i + 1], false);
    }
    camIconTexture = textures.Add("camicon.png", true);
    textures.Create(camIconTexture, false);
    anchorTexture = textures.Add("anchor.png", true);
    textures.Create(anchorTexture, false);

    if (extraui & 4) SetUpControlPanel(*this);
    PrepareImposeSize();
}

void CQenPlyr::SetSplash()
{
    if (renderer) renderer->setCurrent(0);
    Texture* splash = textures.Add(BuiltinSplash);
    if (!splash->loaded) textures.Create(splash, HalfSize(*this));
    if (renderer) renderer->splash(splash->CurrentName());
}
