// Offscreen OpenGL for tests: the OpenGL renderer initialised on a small drawable of the Cocoa bridge, with its
// multisampled frame buffers on or off, pixel probes on the presented frame, and a drain of OpenGL's error flags.
//
// The fixtures' bodies are in this header; PixelImage is plain data (OffscreenGL.cpp).
#pragma once

#include "Attribute.h"
#include "CocoaBridge.h"
#include "PluginWindow.h"
#include "ThreeDLibGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An RGBA image with rows bottom-up, as OpenGL reads them; x from the left, y from the bottom.
class PixelImage
{
public:
    PixelImage() = default;
    PixelImage(int32_t width, int32_t height, const uint8_t* rgba);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    // The pixel; transparent black outside the image.
    Rgba At(int32_t x, int32_t y) const;
    // Pixels of the rectangle [x0, x1) x [y0, y1) (cut to the image) for which test holds.
    int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::function<bool(Rgba)>& test) const;
    // Pixels whose channels differ from other's by more than tolerance; every pixel when the sizes differ.
    int32_t Differences(const PixelImage& other, int32_t tolerance) const;

private:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

// Whether each of r, g, b lies within tolerance of the wanted value.
bool NearColour(Rgba pixel, uint8_t r, uint8_t g, uint8_t b, int32_t tolerance = 2);
std::string Describe(Rgba pixel);

// A renderer on a driver that reports OpenGL 2.1 without frame buffer objects: it draws into the window directly.
class ThreeDLibGLWithoutFramebuffers : public ThreeDLibGL
{
protected:
    void readCapabilityTexts(std::string& version, std::string& extensions) override
    {
        ThreeDLibGL::readCapabilityTexts(version, extensions);
        version = "2.1";
        std::string kept, word;
        for (size_t at = 0; at <= extensions.size(); ++at) {
            if (at < extensions.size() && extensions[at] != ' ') {
                word += extensions[at];
                continue;
            }
            if (!word.empty() && word.find("framebuffer") == std::string::npos &&
                word.find("packed_depth_stencil") == std::string::npos)
                kept += word + ' ';
            word.clear();
        }
        extensions = kept;
    }
};

// A window of the layer model on that layer handle whose frame fills the whole width x height element.
inline PluginWindow LayerWindow(void* layer, int32_t width, int32_t height)
{
    PluginWindow w;
    w.window = layer;
    w.width = uint32_t(width);
    w.height = uint32_t(height);
    w.legacyModel = 0;
    w.drawing = tagRECT{0, 0, width, height};
    return w;
}

class OffscreenGL
{
public:
    // Initialises a renderer of width x height; multisampled chooses whether it makes its multisampled frame
    // buffers. initResult holds init's answer.
    OffscreenGL(int32_t width, int32_t height, bool multisampled)
    {
        record = LayerWindow(&layerStandIn, width, height);
        renderer.reset(multisampled ? new ThreeDLibGL : new ThreeDLibGLWithoutFramebuffers);
        initResult = renderer->init(&record);
        if (initResult == 0) renderer->setCurrent(0);
    }

    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    ThreeDLibGL& gl() { return *renderer; }

    // Resolves and presents the frame, then reads it from the drawable as the layer would. OpenGL errors of the
    // frame are collected in frameErrors.
    PixelImage Present()
    {
        renderer->resolve();
        renderer->swap();
        frameErrors += Errors();
        return Drawable();
    }

    // The drawable's pixels as last presented.
    PixelImage Drawable()
    {
        void* view = renderer->getDC();
        int32_t w = 0, h = 0;
        CocGetDrawableSize(view, &w, &h);
        return PixelImage(w, h, CocGetDrawablePixels(view));
    }

    // Every error OpenGL has flagged since the last call, as hexadecimal codes; empty when none.
    static std::string Errors()
    {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const GLenum e = glGetError();
            if (e == GL_NO_ERROR) break;
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x ", e);
            text += code;
        }
        return text;
    }

    PluginWindow record;
    int32_t initResult = -1;
    std::string frameErrors; // what Present found, frame after frame

private:
    int layerStandIn = 0;
    std::unique_ptr<ThreeDLibGL> renderer;
};

// A test run once with multisampled frame buffers and once drawing into the window directly (its parameter). Every
// test ends with no OpenGL error outstanding.
class OffscreenGLTest : public ::testing::TestWithParam<bool>
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(OffscreenGL::Errors(), "") << "OpenGL errors";
        ExpectCleanFrames();
    }
    bool Multisampled() const { return GetParam(); }
    void ExpectCleanFrames()
    {
        if (fx) {
            EXPECT_EQ(fx->frameErrors, "") << "OpenGL errors of presented frames";
        }
    }

    // A renderer of that size, current, with the identity view; the one made before goes first (its done leaves
    // no context current). False when init failed.
    bool Make(int32_t width, int32_t height)
    {
        ExpectCleanFrames();
        fx.reset();
        fx = std::make_unique<OffscreenGL>(width, height, GetParam());
        if (fx->initResult != 0) return false;
        gl().setView(&IDENTITYMATRIX._11);
        return true;
    }
    ThreeDLibGL& gl() { return fx->gl(); }

    std::unique_ptr<OffscreenGL> fx;
};

inline std::string FramebufferName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Multisampled" : "Direct";
}

#define INSTANTIATE_FRAMEBUFFER_SUITE(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Framebuffers, suite, ::testing::Values(true, false), FramebufferName)

// A triangle list for drawing tests: quads facing the eye (which looks along +z from the origin), with corner
// normals, face normals and every set of texture coordinates running 0..1 over each quad.
class TestMesh
{
public:
    // A quad at depth z from (x0, y0) to (x1, y1), wound clockwise on the screen; colour is its pre-lit colour.
    void AddQuad(float x0, float y0, float x1, float y1, float z, Rgba colour = {255, 255, 255, 255})
    {
        const uint32_t first = uint32_t(vertices.size());
        vertices.push_back({x0, y0, z});
        vertices.push_back({x0, y1, z});
        vertices.push_back({x1, y1, z});
        vertices.push_back({x1, y0, z});
        const TDLUV uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const int* tri : {kFirst, kSecond}) {
            const float face[3] = {0, 0, -1}; // one component per corner
            for (int i = 0; i < 3; ++i) {
                INDEX c;
                c.vertex = first + uint32_t(tri[i]);
                c.normal = {0, 0, -1};
                c.faceNormalComponent = face[i];
                c.baseUV = c.lightMapUV = c.specularUV = c.bumpUV = uv[tri[i]];
                c.colour[0] = colour.r;
                c.colour[1] = colour.g;
                c.colour[2] = colour.b;
                c.colour[3] = colour.a;
                corners.push_back(c);
            }
        }
    }

    // The display list of everything added (made on the first call; add nothing afterwards).
    DISPLAYLIST& List(bool preLit = false)
    {
        if (!list) {
            auto copy = std::make_unique<INDEX[]>(corners.size());
            if (!corners.empty()) std::memcpy(copy.get(), corners.data(), corners.size() * sizeof(INDEX));
            list = std::make_unique<DISPLAYLIST>(uint32_t(vertices.size()), vertices.data(), uint32_t(corners.size()),
                                                 std::move(copy), preLit ? 1u : 0u);
        }
        return *list;
    }

    std::vector<_D3DVECTOR> vertices;
    std::vector<INDEX> corners;

private:
    static constexpr int kFirst[3] = {0, 1, 2};
    static constexpr int kSecond[3] = {0, 2, 3};
    std::unique_ptr<DISPLAYLIST> list;
};

// One white directional light shining from the eye along +z; no other light.
inline void LightFromEye()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const GLfloat direction[4] = {0, 0, -1, 0};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glEnable(GL_LIGHT0);
    glPopMatrix();
}

// A texture of width x height RGBA pixels (rows bottom-up) with nearest filters; it stays bound.
inline uint32_t MakeTexture(int32_t width, int32_t height, const std::vector<uint8_t>& rgba)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}
