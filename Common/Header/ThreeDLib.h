// The abstract renderer the player draws, picks and projects through. It holds no data: a table of operations in a
// fixed order (the two destructors, then the operations below in this order). The one implementation is the OpenGL
// renderer; the player deletes it through the virtual destructor when it is done.
//
// Conventions: integers are 32 bits; flags are read as zero or non-zero; angles are degrees; colours are float
// channels 0..1 unless stated. A matrix argument points to 16 floats in _D3DMATRIX order (row by row, row vectors).
// A display list is the untyped DISPLAYLIST of one material part. Status results are 0 for success, -1 for failure;
// only init, callList, drawWithVBO and pick report failure.
#pragma once

#include <cstdint>
#include <memory>

struct CBitmap;
struct PluginWindow;
class GpuNameDeleter;

class ThreeDLib
{
public:
    // Argument of matrixMode: 1 selects the modelview matrix, any other value the projection matrix.
    enum tdlMatrixMode : int32_t {
        tdlModelView = 1,
        tdlProjection = 2,
    };

    // Blend factors, numbered as the Direct3D blend factors.
    enum tdlBlend : int32_t {
        tdlBlendZero = 1,
        tdlBlendOne = 2,
        tdlBlendSrcColor = 3,
        tdlBlendInvSrcColor = 4,
        tdlBlendSrcAlpha = 5,
        tdlBlendInvSrcAlpha = 6,
        tdlBlendDestAlpha = 7,
        tdlBlendInvDestAlpha = 8,
        tdlBlendDestColor = 9,
        tdlBlendInvDestColor = 10,
        tdlBlendSrcAlphaSat = 11,
    };

    // Comparison functions, numbered as the Direct3D comparison functions.
    enum tdlCmpFunc : int32_t {
        tdlCmpNever = 1,
        tdlCmpLess = 2,
        tdlCmpEqual = 3,
        tdlCmpLessEqual = 4,
        tdlCmpGreater = 5,
        tdlCmpNotEqual = 6,
        tdlCmpGreaterEqual = 7,
        tdlCmpAlways = 8,
    };

    // Index into the capability table that init fills; every entry but tdlCapsTextureFormat is a flag.
    enum tdlCaps : int32_t {
        tdlCapsSeparateSpecular = 0,
        tdlCapsSecondaryColor = 1,
        tdlCapsBGRA = 2,
        tdlCapsTextureFormat = 3, // internal format of uploaded textures (an OpenGL format value)
        tdlCapsMultitexture = 4,
        tdlCapsTextureCombine = 5,
        tdlCapsCubeMap = 6,
        tdlCapsReflectionMap = 7,
        tdlCapsDot3 = 8,
        tdlCapsVBO = 9,
        tdlCapsFBOPackedDepthStencil = 10,
        tdlCapsEdgeClamp = 11,
        tdlCapsMultisampleBlit = 12,
        tdlCapsNonPowerOfTwo = 13,
        tdlCapsTextureRectangle = 14,
        tdlCapsCount = 15,
    };

    // Accumulation callback of renderToMemory: (user data, 1, 0) once per tile with the tile's projection loaded.
    using TileCallback = void (*)(void* userData, int32_t phase, int32_t reserved);

    virtual ~ThreeDLib() = default;

    // Context and window.
    // The window is kept (it must outlive the renderer's use); the frame fills its drawing rectangle.
    virtual int32_t init(const PluginWindow* window) = 0;      // 0, or -1 when no context could be made
    virtual void updateWindow(const PluginWindow* window) = 0; // follows a new size of the drawing rectangle
    virtual int32_t rebuild() = 0;
    virtual void reset() = 0; // forgets the background image, deletes the mini-map texture
    virtual int32_t done() = 0;

    // Background, splash and frame.
    virtual void background(float red, float green, float blue) = 0;
    virtual void background(uint32_t textureName) = 0; // 0 for none
    virtual int32_t isbkimage() = 0;
    virtual void splash(uint32_t textureName) = 0; // 0 for none
    virtual void event() = 0;
    virtual int32_t clear(uint32_t flags) = 0;
    virtual int32_t swap() = 0;
    virtual float getMinZ() = 0;
    virtual float getMaxZ() = 0;

    // Matrices and projection.
    virtual int32_t matrixMode(tdlMatrixMode mode) = 0;
    virtual int32_t loadMatrix(const float* matrix) = 0;
    virtual int32_t multMatrix(const float* matrix) = 0;
    virtual int32_t loadIdentity() = 0;
    virtual int32_t pushMatrix() = 0;
    virtual int32_t popMatrix() = 0;
    virtual int32_t setView(const float* matrix) = 0;
    virtual int32_t setWorld(const float* matrix) = 0;
    virtual int32_t setProjection(const float* matrix) = 0;
    virtual int32_t getProjection(float* matrix) = 0;
    virtual int32_t setViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = 0;
    virtual int32_t setViewAngle(float degrees) = 0;
    virtual void setPers(float& angle, float& aspect, float& nearZ, float& farZ) = 0;
    virtual void getPers(float& angle, float& aspect, float& nearZ, float& farZ) = 0;
    virtual void setZoom(float factor) = 0;
    virtual void setPrjMode(long mode) = 0; // 0 perspective, other values parallel
    virtual long getPrjMode() = 0;
    virtual void setFloorCeiling(float floorY, float ceilingY) = 0;
    virtual void setReference(float distance) = 0;
    virtual int32_t getMaxLights() = 0;

    // Materials.
    virtual int32_t sceneAmbient(float red, float green, float blue, float alpha) = 0;
    virtual int32_t materialDiffuse(float red, float green, float blue, float alpha) = 0;
    virtual int32_t materialSpecular(float red, float green, float blue, float alpha) = 0;
    virtual int32_t materialEmissive(float red, float green, float blue, float alpha) = 0;
    virtual int32_t materialAmbient(float red, float green, float blue, float alpha) = 0;
    virtual int32_t materialGloss(float exponent) = 0;
    virtual int32_t materialPower(float exponent) = 0;
    virtual int32_t materialQuality(float quality) = 0; // 0..100
    virtual int32_t materialBrightness(float factor) = 0;

    // Textures and OpenGL state.
    virtual void genTextures(int32_t count, uint32_t* names) = 0;
    virtual void deleteTextures(int32_t count, const uint32_t* names) = 0;
    virtual void bindTexture(uint32_t name) = 0; // 0 unbinds every stage
    virtual void bindTextureEx(uint32_t base, uint32_t lightMap, uint32_t bump, uint32_t specular) = 0;
    virtual int32_t texImage(CBitmap* bitmap, uint32_t linear) = 0;
    virtual int32_t getMaxTexSize() = 0;
    virtual int32_t blendEnable(uint32_t on) = 0;
    virtual int32_t blendFunc(tdlBlend source, tdlBlend destination) = 0;
    virtual int32_t alphaTestEnable(uint32_t on) = 0;
    virtual int32_t alphaFunc(tdlCmpFunc function, int32_t reference) = 0; // reference 0..255
    virtual int32_t depthTestEnable(uint32_t on) = 0;
    virtual int32_t depthFunc(tdlCmpFunc function) = 0;
    virtual int32_t depthMask(uint32_t on) = 0;
    virtual int32_t lightEnable(uint32_t on) = 0;

    // Mesh drawing.
    virtual int32_t callList(void* displayList, uint32_t renderMode, uint32_t pass, int32_t style) = 0;
    virtual int32_t drawWithoutVBO(void* displayList, uint32_t renderMode, uint32_t pass) = 0;
    virtual int32_t drawWithVBO(void* displayList, uint32_t renderMode, uint32_t pass) = 0;
    virtual void deleteVBO(void* displayList, uint32_t mask) = 0; // nothing for null
    virtual int32_t line(float x1, float y1, float x2, float y2, uint32_t argb, float width) = 0;

    // Picking and projection.
    virtual void checkSelection() = 0;
    virtual bool pick(int32_t x, int32_t y, void* displayList, float* depth, uint32_t wide) = 0; // false: no hit
    virtual void project(float* x, float* y, float* z) = 0;
    virtual void unProject(float* x, float* y, float* z) = 0;

    // Drawables and plain OpenGL state.
    virtual void setDC(void* drawable) = 0;
    virtual void* getDC() = 0;
    virtual int32_t releaseDC(void* drawable) = 0;
    virtual int32_t enable(uint32_t capability) = 0;
    virtual int32_t disable(uint32_t capability) = 0;
    virtual int32_t texgen(uint32_t coordinate, uint32_t parameterName, int32_t value) = 0;
    virtual int32_t accum(uint32_t operation, float value) = 0;
    virtual int32_t clearAccum(float red, float green, float blue, float alpha) = 0;
    virtual int32_t jitter(float dx, float dy) = 0;

    // Contexts.
    virtual int32_t setContext(void* context) = 0;
    virtual void* getContext() = 0;
    virtual int32_t setCurrent(int32_t target) = 0; // 0 when the context cannot be made current
    virtual void* getCurrent() = 0;
    virtual int32_t updateContext() = 0;
    virtual int32_t setBufferPos(int32_t x, int32_t y, int32_t width, int32_t height) = 0;

    // Capabilities and settings.
    virtual int32_t getCaps(tdlCaps index) = 0;
    virtual int32_t isGeneric() = 0;
    virtual int32_t isSSAA() = 0;
    virtual int32_t getBPP() = 0;
    virtual void enableAntialias(int32_t passes) = 0;
    virtual void setGamma(float factor) = 0;
    virtual float getGamma() = 0;
    virtual int32_t isFullScreen() = 0;
    virtual void setTurbo(uint32_t on) = 0;
    virtual int32_t getTurbo() = 0;
    virtual int32_t isVBO() = 0;
    virtual void setHAL(uint32_t on) = 0;
    virtual int32_t getHAL() = 0;
    virtual void setSelection(uint32_t on) = 0;
    virtual int32_t getSelection() = 0;
    virtual void setEdgeDraw(uint32_t on) = 0;
    virtual void setEdgeColor(float red, float green, float blue) = 0;

    // Mini-map, off-screen rendering and background rectangle.
    virtual uint32_t isLayout() = 0; // the mini-map texture name, 0 for none
    virtual void makeLayout(float centerX, float centerY, float centerZ, float extent) = 0;
    virtual void showLayout() = 0;
    virtual void renderToMemory(int32_t width, int32_t height, uint8_t* rgba, TileCallback callback,
                                void* userData) = 0;
    virtual void sethdbguv(float uLow, float vLow, float uHigh, float vHigh) = 0;

    // Bump mapping, stereo and the rest.
    virtual int32_t hasBump() = 0;
    virtual void normalizemap(uint32_t textureName) = 0;
    virtual bool hasStereoPixelFormat(void* drawable) = 0;
    virtual void setQuadBuffer(uint32_t on) = 0;
    virtual int32_t hasEdgeClamp() = 0;
    virtual int32_t isRadeon() = 0;
    virtual void initsize(const uint8_t* rgba) = 0;  // 256 x 32 RGBA pixels
    virtual void startsize(const uint8_t* rgba) = 0; // 256 x 32 RGBA pixels
    virtual void endsize() = 0;
    virtual int32_t isMSAA() = 0;
    virtual void resolve() = 0;

    // GL names of scene records: what deletes the names made in this renderer's context, for each record that holds
    // one to keep; null without a context.
    virtual std::shared_ptr<GpuNameDeleter> gpuNameDeleter() = 0;
};
