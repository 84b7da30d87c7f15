// The OpenGL renderer: material colours with their brightness and gamma scale, the texture stages of a material
// part, bitmap upload and the thin wrappers of OpenGL state.
//
// Sections: material colours | texture names and upload | texture stages | state wrappers
#include "ThreeDLibGL.h"

#include "TextureManager.h"
#include "TextureUploadGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace
{

// Direct3D-numbered blend factors 1..11 in OpenGL.
const GLenum kBlendFactors[] = {GL_ZERO,
                                GL_ONE,
                                GL_SRC_COLOR,
                                GL_ONE_MINUS_SRC_COLOR,
                                GL_SRC_ALPHA,
                                GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA,
                                GL_DST_COLOR,
                                GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_ALPHA_SATURATE};
// Direct3D-numbered comparison functions 1..8 in OpenGL.
const GLenum kCompareFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// Maps a blend number in the table's order to its OpenGL factor, so 5 gives index 4, GL_SRC_ALPHA.
// Outside 1..11 it answers false and leaves factor as it was.
bool BlendFactor(int32_t value, GLenum& factor)
{
    if (value < 1 || value > 11) return false;
    factor = kBlendFactors[value - 1];
    return true;
}

// Maps a comparison number in the table's order to its OpenGL function, so 4 gives GL_LEQUAL.
// Outside 1..8 it answers false and leaves function untouched.
bool CompareFunction(int32_t value, GLenum& function)
{
    if (value < 1 || value > 8) return false;
    function = kCompareFunctions[value - 1];
    return true;
}

// Any nonzero value enables the capability, not just 1.
void Switch(GLenum capability, uint32_t on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

// ---- Material colours ---------------------------------------------------------------------------------------------

namespace
{

// Only red, green and blue are multiplied by the scale s; alpha goes through as given. With
// brightness 0.8 and gamma 1.25 the scale is 1.0, so the colour lands unchanged on both faces.
void SetMaterial(GLenum which, float s, float r, float g, float b, float a)
{
    const GLfloat colour[4] = {s * r, s * g, s * b, a};
    glMaterialfv(GL_FRONT_AND_BACK, which, colour);
}

} // namespace

// The global ambient light is set as given, without the brightness and gamma scale that the
// material colours get.
int32_t ThreeDLibGL::sceneAmbient(float red, float green, float blue, float alpha)
{
    const GLfloat colour[4] = {red, green, blue, alpha};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
    return 0;
}

// The unscaled diffuse colour is kept because the ghost, wireframe and immediate-mode paths build
// their own colours from it, and the buffer path takes its alpha.
int32_t ThreeDLibGL::materialDiffuse(float red, float green, float blue, float alpha)
{
    diffuse[0] = red;
    diffuse[1] = green;
    diffuse[2] = blue;
    diffuse[3] = alpha;
    // The scale is the one in force now. materialBrightness only stores the factor, so a new
    // brightness reaches OpenGL on the next material call.
    SetMaterial(GL_DIFFUSE, colourScale(), red, green, blue, alpha);
    return 0;
}

int32_t ThreeDLibGL::materialSpecular(float red, float green, float blue, float alpha)
{
    SetMaterial(GL_SPECULAR, colourScale(), red, green, blue, alpha);
    return 0;
}

int32_t ThreeDLibGL::materialEmissive(float red, float green, float blue, float alpha)
{
    SetMaterial(GL_EMISSION, colourScale(), red, green, blue, alpha);
    return 0;
}

int32_t ThreeDLibGL::materialAmbient(float red, float green, float blue, float alpha)
{
    SetMaterial(GL_AMBIENT, colourScale(), red, green, blue, alpha);
    return 0;
}

// NaN becomes 0, 12.7 becomes 12 and -3 becomes 0.
int32_t ThreeDLibGL::materialGloss(float exponent)
{
    // A whole exponent, truncated; nothing below 0.
    const float whole = std::isnan(exponent) ? 0.0f : std::clamp(std::trunc(exponent), 0.0f, 1.0e9f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, whole);
    return 0;
}

// callList reads this value. Above 32 it draws the surfaces, below 66 it draws a wireframe, and
// above 65 with style 1 it draws a ghost.
int32_t ThreeDLibGL::materialQuality(float value)
{
    quality = value;
    return 0;
}

// Only stored here. colourScale clamps it to 0..1 when it is used.
int32_t ThreeDLibGL::materialBrightness(float factor)
{
    brightness = factor;
    return 0;
}

// ---- Texture names and upload -------------------------------------------------------------------------------------

void ThreeDLibGL::genTextures(int32_t count, uint32_t* names)
{
    // A count of zero or below, or a null array, does nothing. Otherwise setCurrent(0) runs before
    // the names are made.
    if (count <= 0 || !names) return;
    setCurrent(0);
    glGenTextures(count, names);
}

void ThreeDLibGL::deleteTextures(int32_t count, const uint32_t* names)
{
    // Same guards and call order as genTextures.
    if (count <= 0 || !names) return;
    setCurrent(0);
    glDeleteTextures(count, names);
}

// Works on whatever texture is bound now. A bitmap with pixels is uploaded; otherwise an empty 0x0
// level in the caps texture format is defined.
int32_t ThreeDLibGL::texImage(CBitmap* bitmap, uint32_t linear)
{
    if (bitmap && bitmap->pixels)
        UploadBoundTexture(*bitmap, false);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, caps[tdlCapsTextureFormat], 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A nonzero linear flag gives GL_LINEAR for both minifying and magnifying, otherwise
    // GL_NEAREST. Neither filter needs mipmaps, so one level is enough.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return 0;
}

// ---- Texture stages -----------------------------------------------------------------------------------------------

void ThreeDLibGL::bindTexture(uint32_t name)
{
    // A nonzero name binds a single texture on the active unit. It also clears the other stage
    // names, so a later bindTexture(0) takes the plain branch.
    if (name) {
        baseTexture = name;
        bumpTexture = lightMapTexture = specularTexture = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glEnable(GL_TEXTURE_2D);
        return;
    }
    // Unbinding follows the stages that bindTextureEx set up. The light-map setup uses 2-D
    // textures on units 0 and 1. The bump setup uses a cube map on unit 0 and a 2-D map on unit 1,
    // and its combine RGB goes back to modulate.
    if (lightMapTexture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    } else if (bumpTexture) {
        glActiveTexture(GL_TEXTURE1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glDisable(GL_TEXTURE_CUBE_MAP);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    // After this every stage name is 0, whichever branch ran.
    baseTexture = bumpTexture = lightMapTexture = specularTexture = 0;
}

void ThreeDLibGL::bindTextureEx(uint32_t base, uint32_t lightMap, uint32_t bump, uint32_t specular)
{
    // All four names zero means the same as bindTexture(0).
    if (!base && !lightMap && !bump && !specular) {
        bindTexture(0);
        return;
    }
    baseTexture = base;
    lightMapTexture = lightMap;
    bumpTexture = bump;
    specularTexture = specular;
    // Without a light map or bump map only one texture is bound, and specular wins over base. With
    // base 5 and specular 9, name 9 is bound, and drawWithoutVBO then sends the specular
    // coordinates.
    if (!lightMap && !bump) {
        glBindTexture(GL_TEXTURE_2D, specular ? specular : base);
        glEnable(GL_TEXTURE_2D);
        return;
    }
    // A light map takes precedence. If both a light map and a bump map are given, the bump map is
    // stored but only the light-map stages are set up.
    if (!lightMap) {
        // Stage 0 looks the surface direction up in the normalisation map, stage 1 dots it with the bump map.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, normalizeCubeMap);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bump);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    // Stage 0 is touched only when there is a base texture. The light map on stage 1 always
    // modulates what comes before it.
    if (base) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, base);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightMap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    // Unit 0 is left active, so later single-unit calls land on the base stage.
    glActiveTexture(GL_TEXTURE0);
}

// ---- State wrappers -----------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::blendEnable(uint32_t on)
{
    Switch(GL_BLEND, on);
    return 0;
}

int32_t ThreeDLibGL::blendFunc(tdlBlend source, tdlBlend destination)
{
    GLenum s = 0, d = 0;
    // Both numbers must be valid, otherwise the blend function stays as it was.
    if (BlendFactor(source, s) && BlendFactor(destination, d)) glBlendFunc(s, d);
    return 0;
}

int32_t ThreeDLibGL::alphaTestEnable(uint32_t on)
{
    Switch(GL_ALPHA_TEST, on);
    return 0;
}

int32_t ThreeDLibGL::alphaFunc(tdlCmpFunc function, int32_t reference)
{
    GLenum f = 0;
    // The reference is a 0..255 byte value scaled to 0..1, so 128 becomes about 0.502. An invalid
    // function number leaves the alpha test unchanged.
    if (CompareFunction(function, f)) glAlphaFunc(f, float(reference) / 255.0f);
    return 0;
}

int32_t ThreeDLibGL::depthTestEnable(uint32_t on)
{
    Switch(GL_DEPTH_TEST, on);
    return 0;
}

int32_t ThreeDLibGL::depthFunc(tdlCmpFunc function)
{
    GLenum f = 0;
    // A number outside 1..8 is handed to OpenGL as a raw enum, so an OpenGL constant such as
    // GL_LEQUAL passes straight through.
    glDepthFunc(CompareFunction(function, f) ? f : GLenum(function));
    return 0;
}

int32_t ThreeDLibGL::depthMask(uint32_t on)
{
    // Only the low byte counts, so 0x100 turns depth writes off.
    glDepthMask((on & 0xFF) ? GL_TRUE : GL_FALSE);
    return 0;
}

int32_t ThreeDLibGL::lightEnable(uint32_t on)
{
    Switch(GL_LIGHTING, on);
    return 0;
}

// The capability is a raw OpenGL enum with no mapping.
int32_t ThreeDLibGL::enable(uint32_t capability)
{
    glEnable(capability);
    return 0;
}

int32_t ThreeDLibGL::disable(uint32_t capability)
{
    glDisable(capability);
    return 0;
}

// Coordinate, parameter and value go to glTexGeni unchanged.
int32_t ThreeDLibGL::texgen(uint32_t coordinate, uint32_t parameterName, int32_t value)
{
    glTexGeni(coordinate, parameterName, value);
    return 0;
}
