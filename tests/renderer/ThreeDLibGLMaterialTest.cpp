// The OpenGL renderer's materials, texture stages, bitmap upload and state wrappers, read back from OpenGL.
#include "OffscreenGL.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Fixture for the material tests: each test gets a fresh 16 x 16 offscreen renderer, and
// ASSERT_TRUE stops the test before any GL call if it cannot be made.
class MaterialTest : public OffscreenGLTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Make(16, 16)); }
};

// Instantiates the parameterised tests; GetParam() is the framebuffer setting that OffscreenGL
// takes, as in TextureNamesAreMadeInTheRenderersContext below.
INSTANTIATE_FRAMEBUFFER_SUITE(MaterialTest);

// Reads one material property of a face back from the current GL state. The vector starts at -1 so
// that a component the query leaves unwritten shows as -1 rather than a plausible 0; for
// GL_SHININESS only element 0 is filled.
std::vector<float> Material(GLenum face, GLenum which)
{
    std::vector<float> v(4, -1);
    glGetMaterialfv(face, which, v.data());
    return v;
}

// ---- Material colours ---------------------------------------------------------------------------------------------

struct ColourCase {
    // Label printed with each failure.
    const char* name;
    // Set on the renderer before the setter runs, because the expected colour depends on both.
    float brightness, gamma;
    float in[4];
    // Expected GL colour: the input RGB times the clamped brightness and the gamma, with alpha
    // passed through. Example, first case: brightness 2 counts as 1, so 1 * 0.8 = 0.8, 0.5 * 0.8 =
    // 0.4, 0 stays 0, and alpha 0.5 is unchanged.
    float out[4];
};

TEST_P(MaterialTest, ColoursAreScaledByBrightnessAndGammaAlphaIsNot)
{
    // Brightness is clamped to 0..1: 2 acts like 1 and -1 gives black, while alpha is never
    // scaled.
    const ColourCase cases[] = {
        {"brightness above 1 counts as 1", 2.0f, 0.8f, {1, 0.5f, 0, 0.5f}, {0.8f, 0.4f, 0, 0.5f}},
        {"plain", 1.0f, 1.0f, {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
        {"half brightness", 0.5f, 1.0f, {1, 1, 1, 0.25f}, {0.5f, 0.5f, 0.5f, 0.25f}},
        {"negative brightness is black", -1.0f, 1.0f, {1, 1, 1, 0.75f}, {0, 0, 0, 0.75f}},
    };
    // Pairs the GL material enum with the member function that should write it, so that all four
    // setters run through the same cases.
    struct Setter {
        GLenum which;
        int32_t (ThreeDLibGL::*set)(float, float, float, float);
    } setters[] = {{GL_DIFFUSE, &ThreeDLibGL::materialDiffuse},
                   {GL_SPECULAR, &ThreeDLibGL::materialSpecular},
                   {GL_EMISSION, &ThreeDLibGL::materialEmissive},
                   {GL_AMBIENT, &ThreeDLibGL::materialAmbient}};
    for (const ColourCase& c : cases)
        for (const Setter& s : setters) {
            gl().materialBrightness(c.brightness);
            gl().setGamma(c.gamma);
            // Each setter returns 0 on success.
            EXPECT_EQ((gl().*s.set)(c.in[0], c.in[1], c.in[2], c.in[3]), 0);
            // Both faces are read back, so the setter must write GL_FRONT and GL_BACK alike.
            for (GLenum face : {GL_FRONT, GL_BACK}) {
                const std::vector<float> got = Material(face, s.which);
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(got[i], c.out[i], 1e-6f) << c.name << ", material 0x" << std::hex << s.which;
            }
        }
    // The last case left brightness at -1, so the GL diffuse colour is black here, yet the diffuse
    // field must still hold the raw input.
    gl().materialDiffuse(1, 0.5f, 0, 0.5f);
    EXPECT_EQ(std::vector<float>(gl().diffuse, gl().diffuse + 4), (std::vector<float>{1, 0.5f, 0, 0.5f}))
        << "the diffuse colour is kept unscaled";
}

// Shininess is cut to a whole number towards zero (12.9 gives 12), and negative values and NaN
// give 0. Gloss is read from the front face and power from the back face.
TEST_P(MaterialTest, ShininessIsAWholeNonNegativeExponent)
{
    const struct {
        float in, out;
    } cases[] = {{12.9f, 12}, {-3, 0}, {0, 0}, {100, 100}, {NAN, 0}};
    for (const auto& c : cases) {
        gl().materialGloss(c.in);
        EXPECT_EQ(Material(GL_FRONT, GL_SHININESS)[0], c.out) << c.in;
        gl().materialPower(c.in);
        EXPECT_EQ(Material(GL_BACK, GL_SHININESS)[0], c.out) << c.in;
    }
    // The scene ambient colour must reach GL_LIGHT_MODEL_AMBIENT; only its blue component is
    // compared.
    gl().sceneAmbient(0.1f, 0.2f, 0.3f, 0.4f);
    float ambient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_EQ(ambient[2], 0.3f);
}

// ---- State wrappers -----------------------------------------------------------------------------------------------

GLint Integer(GLenum name)
{
    // Starts at -1 so that a query that writes nothing cannot pass as a real 0 or GL_FALSE.
    GLint v = -1;
    glGetIntegerv(name, &v);
    return v;
}

// The renderer numbers blend factors from 1 to 11 in the order of factors[], and compare functions
// from 1 to 8 in the order of functions[], so number i maps to entry i - 1.
TEST_P(MaterialTest, BlendAlphaAndDepthFunctionsMapTheirNumbering)
{
    const GLenum factors[] = {GL_ZERO,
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
    for (int i = 1; i <= 11; ++i) {
        // Saturate is a source factor only; the destination keeps a legal one.
        gl().blendFunc(ThreeDLib::tdlBlend(i), ThreeDLib::tdlBlend(i == 11 ? 2 : i));
        EXPECT_EQ(Integer(GL_BLEND_SRC), GLint(factors[i - 1])) << i;
    }
    // The loop ended with i = 11 (saturate), so a source factor still equal to saturate shows that
    // 0 and 12 were ignored.
    gl().blendFunc(ThreeDLib::tdlBlend(0), ThreeDLib::tdlBlend(12));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA_SATURATE) << "values outside the numbering change nothing";

    const GLenum functions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    for (int i = 1; i <= 8; ++i) {
        // An alpha reference of 51 on a 0..255 scale is read back below as 51 / 255 = 0.2.
        gl().alphaFunc(ThreeDLib::tdlCmpFunc(i), 51);
        EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GLint(functions[i - 1])) << i;
        gl().depthFunc(ThreeDLib::tdlCmpFunc(i));
        EXPECT_EQ(Integer(GL_DEPTH_FUNC), GLint(functions[i - 1])) << i;
    }
    float reference = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    EXPECT_NEAR(reference, 0.2f, 1e-6f);
    // GL_GREATER lies far outside 1..8 and must be passed to OpenGL as it is.
    gl().depthFunc(ThreeDLib::tdlCmpFunc(GL_GREATER));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_GREATER) << "an OpenGL value goes through unchanged";
}

// Each switch treats any nonzero value as on: 7 must enable just as 1 would.
TEST_P(MaterialTest, SwitchesReachOpenGL)
{
    const struct {
        GLenum cap;
        int32_t (ThreeDLibGL::*set)(uint32_t);
    } switches[] = {{GL_BLEND, &ThreeDLibGL::blendEnable},
                    {GL_ALPHA_TEST, &ThreeDLibGL::alphaTestEnable},
                    {GL_DEPTH_TEST, &ThreeDLibGL::depthTestEnable},
                    {GL_LIGHTING, &ThreeDLibGL::lightEnable}};
    for (const auto& s : switches) {
        (gl().*s.set)(7);
        EXPECT_TRUE(glIsEnabled(s.cap)) << std::hex << s.cap;
        (gl().*s.set)(0);
        EXPECT_FALSE(glIsEnabled(s.cap)) << std::hex << s.cap;
    }
    gl().enable(GL_FOG);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    gl().disable(GL_FOG);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    // 256 has nothing in its low eight bits, so depth writes must turn off; 1 turns them back on.
    gl().depthMask(256);
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE) << "only the low eight bits count";
    gl().depthMask(1);
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    // texgen passes its three arguments straight to OpenGL; the mode is read back for the S
    // coordinate.
    gl().texgen(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
}

// ---- Texture stages -----------------------------------------------------------------------------------------------

// What a texture unit holds, as text: "2d N on|off env M combine C" and the cube-map binding.
std::string Unit(GLenum unit)
{
    // Selects the unit to query, because the binding, enable and environment queries all read the
    // active unit.
    glActiveTexture(unit);
    std::string text = "2d " + std::to_string(Integer(GL_TEXTURE_BINDING_2D)) +
                       (glIsEnabled(GL_TEXTURE_2D) ? " on" : " off") + ", cube " +
                       std::to_string(Integer(GL_TEXTURE_BINDING_CUBE_MAP)) +
                       (glIsEnabled(GL_TEXTURE_CUBE_MAP) ? " on" : " off");
    GLint env = 0, combine = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
    // The combine suffix appears only in GL_COMBINE mode: dot3 and replace name the combine
    // functions, and "combine" stands for any other combine function.
    if (env == GL_COMBINE)
        text += combine == GL_DOT3_RGB ? ", dot3" : combine == GL_REPLACE ? ", replace" : ", combine";
    // Puts unit 0 back so that the GL_ACTIVE_TEXTURE check in the test measures the renderer, not
    // this helper.
    glActiveTexture(GL_TEXTURE0);
    return text;
}

// Each binding is followed by an unbinding, and the texture units are compared as text after every
// step. In the bump step the base texture appears on neither unit: unit 0 holds the normalisation
// cube map with replace, and unit 1 holds the bump map with dot3. After that unbinding both units
// stay in combine mode, with a combine function that is neither dot3 nor replace.
TEST_P(MaterialTest, StageBindingsAndTheirUndoing)
{
    gl().normalizemap(1009); // names far from the renderer's own
    struct Step {
        const char* name;
        uint32_t base, lightMap, bump, specular;
        const char* unit0;
        const char* unit1;
    } steps[] = {
        {"one texture", 1005, 0, 0, 0, "2d 1005 on, cube 0 off", "2d 0 off, cube 0 off"},
        {"unbind", 0, 0, 0, 0, "2d 0 off, cube 0 off", "2d 0 off, cube 0 off"},
        {"specular alone", 0, 0, 0, 1007, "2d 1007 on, cube 0 off", "2d 0 off, cube 0 off"},
        {"unbind", 0, 0, 0, 0, "2d 0 off, cube 0 off", "2d 0 off, cube 0 off"},
        {"base and light map", 1003, 1004, 0, 0, "2d 1003 on, cube 0 off", "2d 1004 on, cube 0 off"},
        {"unbind", 0, 0, 0, 0, "2d 0 off, cube 0 off", "2d 0 off, cube 0 off"},
        {"bump", 1003, 0, 1006, 0, "2d 0 off, cube 1009 on, replace", "2d 1006 on, cube 0 off, dot3"},
        {"unbind", 0, 0, 0, 0, "2d 0 off, cube 0 off, combine", "2d 0 off, cube 0 off, combine"},
    };
    for (const Step& s : steps) {
        // bindTextureEx is used only when an extra stage is asked for, so that the plain
        // bindTexture path is tested too.
        if (s.lightMap || s.bump || s.specular)
            gl().bindTextureEx(s.base, s.lightMap, s.bump, s.specular);
        else
            gl().bindTexture(s.base);
        EXPECT_EQ(Unit(GL_TEXTURE0), s.unit0) << s.name;
        EXPECT_EQ(Unit(GL_TEXTURE1), s.unit1) << s.name;
        // Every binding must leave unit 0 active.
        EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0) << s.name;
    }
    // After the final unbinding all four remembered stage names must be zero.
    EXPECT_EQ(gl().baseTexture + gl().lightMapTexture + gl().bumpTexture + gl().specularTexture, 0u);
}

TEST_P(MaterialTest, BindingOneTextureAfterABumpForgetsTheBumpStages)
{
    gl().normalizemap(1009); // names far from the renderer's own
    // Sets up the dot3 bump stages on unit 1.
    gl().bindTextureEx(0, 0, 1006, 0);
    // A plain bind clears the remembered bump name but leaves unit 1 configured.
    gl().bindTexture(1005);
    EXPECT_EQ(gl().bumpTexture, 0u);
    EXPECT_EQ(Unit(GL_TEXTURE1), "2d 1006 on, cube 0 off, dot3") << "stage 1 stays set up";
    gl().bindTexture(0);
    EXPECT_EQ(Unit(GL_TEXTURE1), "2d 1006 on, cube 0 off, dot3") << "and the unbinding no longer knows it";
    // Clears by hand the unit 1 and cube-map state that the renderer no longer tracks and so will
    // not undo.
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_CUBE_MAP);
}

// ---- Texture names and upload -------------------------------------------------------------------------------------

TEST_P(MaterialTest, TexImageUploadsTheBitmapAsItIsAndLeavesItAlone)
{
    // The test makes and binds its own texture, because texImage uploads into whatever 2-D texture
    // is bound, and the result is read back from that binding.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Sixteen distinct bytes, so that any reordering of channels or rows shows in the read-back.
    uint8_t pixels[2 * 2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    CBitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    bitmap.pixels = pixels;
    // linear 0 must give GL_NEAREST minification and 1 must give GL_LINEAR.
    for (int32_t linear : {0, 1}) {
        EXPECT_EQ(gl().texImage(&bitmap, linear), 0);
        uint8_t back[16] = {};
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 16), std::vector<uint8_t>(pixels, pixels + 16));
        EXPECT_EQ(pixels[0], 10) << "the caller's bytes stay in their order";
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, linear ? GL_LINEAR : GL_NEAREST);
    }
    // A null bitmap is expected to leave a 0-wide image at level 0.
    gl().texImage(nullptr, 0);
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0) << "a null bitmap uploads an empty image";
    glDeleteTextures(1, &name);
}

TEST_P(MaterialTest, TextureNamesAreMadeInTheRenderersContext)
{
    // A second renderer in its own context, used to make the wrong context current before each
    // call.
    OffscreenGL other(8, 8, GetParam());
    ASSERT_EQ(other.initResult, 0);
    other.gl().setCurrent(0); // another player's context is current
    uint32_t names[3] = {};
    // genTextures must switch to the renderer's own context before it makes names; afterwards that
    // context is the current one.
    gl().genTextures(3, names);
    EXPECT_EQ(gl().getCurrent(), gl().getContext());
    for (uint32_t n : names) {
        // In OpenGL a name from glGenTextures becomes a texture object only once it has been
        // bound, so each name is bound before glIsTexture is checked.
        glBindTexture(GL_TEXTURE_2D, n);
        EXPECT_TRUE(glIsTexture(n)) << n;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Makes the other context current again, so that deleteTextures also has to switch back.
    other.gl().setCurrent(0);
    gl().deleteTextures(3, names);
    EXPECT_EQ(gl().getCurrent(), gl().getContext());
    for (uint32_t n : names)
        EXPECT_FALSE(glIsTexture(n)) << n;
    // A negative count, a null array and a zero count are all expected to return without harm.
    gl().genTextures(-1, names);
    gl().genTextures(2, nullptr);
    gl().deleteTextures(0, names);
}

} // namespace
