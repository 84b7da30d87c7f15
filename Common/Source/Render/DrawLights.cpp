// The scene's lights in the fixed-function GL lights: all of them once per frame, or per part from its own list.
// Lights are taken in table order; those beyond the GL lights are left out.
#include "QenPlyr.h"

#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>

namespace
{

void LoadLight(CQenPlyr& p, kubLight& light, GLenum gl)
{
    _D3DMATRIX world;
    p.GetWorldTransform(world, &light);
    p.renderer->setWorld(&world._11);
    glLightfv(gl, GL_DIFFUSE, light.colour);
    glLightfv(gl, GL_SPECULAR, light.specularColour);
    glLightfv(gl, GL_AMBIENT, light.ambientColour);
    const GLfloat along[4] = {0, 0, -1, 0};
    const GLfloat direction[3] = {0, 0, 1};
    glLightfv(gl, GL_POSITION, along);
    glLightfv(gl, GL_SPOT_DIRECTION, direction);
    glLightf(gl, GL_SPOT_EXPONENT, 0);
    glLightf(gl, GL_SPOT_CUTOFF, 180);
    glLightf(gl, GL_CONSTANT_ATTENUATION, 1);
    glLightf(gl, GL_LINEAR_ATTENUATION, 0);
    glLightf(gl, GL_QUADRATIC_ATTENUATION, 0);
    if (light.lightType == kubLight::LightSpot) {
        glLightf(gl, GL_SPOT_CUTOFF, light.spotCutoff);
        glLightf(gl, GL_SPOT_EXPONENT, light.spotExponent);
    }
    if (light.lightType == kubLight::LightSpot || light.lightType == kubLight::LightPoint) {
        const GLfloat at[4] = {0, 0, 0, 1};
        glLightfv(gl, GL_POSITION, at);
        glLightf(gl, GL_CONSTANT_ATTENUATION, light.constantAttenuation);
        glLightf(gl, GL_LINEAR_ATTENUATION, light.linearAttenuation);
        glLightf(gl, GL_QUADRATIC_ATTENUATION, light.quadraticAttenuation);
    }
    glEnable(gl);
}

// Loads the lights that use admits, in table order, into GL lights 0 .. n - 1 and switches the rest of those off.
template <class Admit> void LoadLights(CQenPlyr& p, Admit use)
{
    if (!p.renderer) return;
    const int32_t n = std::min<int64_t>(p.renderer->getMaxLights(), p.objects.Count(KUB_LIGHT));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int32_t set = 0;
    for (uint32_t slot = 0; slot < p.objects.Size() && set < n; ++slot) {
        kubObject* o = p.objects.objects[slot].get();
        if (!o || o->kind != KUB_LIGHT || !use(*o)) continue;
        LoadLight(p, static_cast<kubLight&>(*o), GLenum(GL_LIGHT0 + set));
        ++set;
    }
    for (int32_t i = set; i < n; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

void CQenPlyr::SetLights()
{
    LoadLights(*this, [](const kubObject&) { return true; });
}

void CQenPlyr::SetAttributeLights(kubAttribute& part)
{
    LoadLights(*this, [&part](const kubObject& light) {
        return !part.ownLights || std::find(std::begin(part.lights), std::end(part.lights),
                                            int32_t(light.objectIndex)) != std::end(part.lights);
    });
}
