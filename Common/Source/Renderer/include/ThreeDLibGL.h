// The OpenGL renderer: the one implementation of ThreeDLib, on fixed-function OpenGL with a context from the Cocoa
// bridge shown through the plug-in's layer. Its operations live in one file per job: set-up, capabilities and
// contexts (ThreeDLibGL.cpp), transforms and picking (ThreeDLibGLTransform.cpp), materials and state
// (ThreeDLibGLMaterial.cpp), mesh drawing (ThreeDLibGLMesh.cpp), background, overlays and off-screen rendering
// (ThreeDLibGLOverlay.cpp).
//
// The renderer owns the texture, frame buffer and renderbuffer names in its fields and the hint pixels; the
// background, splash and normalisation textures and the stage names belong to the texture cache and the player.
#pragma once

#include "MathTypes.h"
#include "TextureUploadGL.h"
#include "ThreeDLib.h"

#include <cstdint>
#include <string>
#include <vector>

struct INDEX;
struct DISPLAYLIST;

// A drawable's width and height in pixels.
struct DrawableSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The drawable for a drawing rectangle of width x height: the rectangle scaled down evenly (rounded) until neither
// side passes limit, so the stretched frame keeps its proportions; a side above 0 stays at least 1, and sides below
// 0 read as 0.
DrawableSize ChooseDrawableSize(int32_t width, int32_t height, int32_t limit);

// The leading decimal number of an OpenGL version text as a float; 0 for null or no number.
float GLVersionNumber(const char* version);
// The capability table from the version and extension texts (null reads as empty); entry 3 stays as it is.
void ComputeCapabilities(const char* version, const char* extensions, int32_t caps[ThreeDLib::tdlCapsCount]);
// 1 when name occurs as a whole word (blank-separated) in the extension list, else 0; 0 for an empty name or one
// holding a blank.
int32_t HasExtensionWord(const char* list, const char* name);
// The same against the current context's extension string.
int32_t isExtensionSupported(const char* name);

// 1 when the edge from corner k is shown: a crease or border mark, or a triangle facing the eye whose neighbour
// across the edge faces away (a silhouette). A neighbour of -1 is a border. k and the neighbours index corners.
int32_t CheckEdge(uint32_t k, const INDEX* corners, const _D3DVECTOR* vertices, const _D3DVECTOR& eye);

class ThreeDLibGL : public ThreeDLib
{
public:
    ThreeDLibGL();
    ~ThreeDLibGL() override;
    ThreeDLibGL(const ThreeDLibGL&) = delete;
    ThreeDLibGL& operator=(const ThreeDLibGL&) = delete;

    // ---- Context and window (set-up) ----
    int32_t init(const PluginWindow* window) override;
    void updateWindow(const PluginWindow* window) override;
    int32_t rebuild() override { return 0; }
    void reset() override;
    int32_t done() override;

    // ---- Background, splash and frame ----
    void background(float red, float green, float blue) override;
    void background(uint32_t textureName) override { backgroundTexture = textureName; }
    int32_t isbkimage() override;
    void splash(uint32_t textureName) override { splashTexture = textureName; }
    void event() override;
    int32_t clear(uint32_t flags) override;
    int32_t swap() override;
    float getMinZ() override;
    float getMaxZ() override;

    // ---- Matrices and projection ----
    int32_t matrixMode(tdlMatrixMode mode) override;
    int32_t loadMatrix(const float* matrix) override;
    int32_t multMatrix(const float* matrix) override;
    int32_t loadIdentity() override;
    int32_t pushMatrix() override;
    int32_t popMatrix() override;
    int32_t setView(const float* matrix) override;
    int32_t setWorld(const float* matrix) override;
    int32_t setProjection(const float*) override { return 0; }
    int32_t getProjection(float* matrix) override;
    int32_t setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    int32_t setViewAngle(float degrees) override;
    void setPers(float& angle, float& aspect, float& nearZ, float& farZ) override;
    void getPers(float& angle, float& aspect, float& nearZ, float& farZ) override;
    void setZoom(float factor) override;
    void setPrjMode(long mode) override;
    long getPrjMode() override { return prjMode; }
    void setFloorCeiling(float floorY, float ceilingY) override;
    void setReference(float distance) override { reference = distance; }
    int32_t getMaxLights() override { return maxLights; }

    // ---- Materials ----
    int32_t sceneAmbient(float red, float green, float blue, float alpha) override;
    int32_t materialDiffuse(float red, float green, float blue, float alpha) override;
    int32_t materialSpecular(float red, float green, float blue, float alpha) override;
    int32_t materialEmissive(float red, float green, float blue, float alpha) override;
    int32_t materialAmbient(float red, float green, float blue, float alpha) override;
    int32_t materialGloss(float exponent) override;
    int32_t materialPower(float exponent) override { return materialGloss(exponent); }
    int32_t materialQuality(float value) override;
    int32_t materialBrightness(float factor) override;

    // ---- Textures and OpenGL state ----
    void genTextures(int32_t count, uint32_t* names) override;
    void deleteTextures(int32_t count, const uint32_t* names) override;
    void bindTexture(uint32_t name) override;
    void bindTextureEx(uint32_t base, uint32_t lightMap, uint32_t bump, uint32_t specular) override;
    // Uploads the bitmap's RGBA bytes (the texture cache's pixel order) into the bound texture, unchanged.
    int32_t texImage(CBitmap* bitmap, uint32_t linear) override;
    int32_t getMaxTexSize() override { return maxTexSize; }
    int32_t blendEnable(uint32_t on) override;
    int32_t blendFunc(tdlBlend source, tdlBlend destination) override; // nothing for values outside tdlBlend
    int32_t alphaTestEnable(uint32_t on) override;
    int32_t alphaFunc(tdlCmpFunc function, int32_t reference) override; // nothing for values outside tdlCmpFunc
    int32_t depthTestEnable(uint32_t on) override;
    int32_t depthFunc(tdlCmpFunc function) override;
    int32_t depthMask(uint32_t on) override;
    int32_t lightEnable(uint32_t on) override;

    // ---- Mesh drawing ----
    int32_t callList(void* displayList, uint32_t renderMode, uint32_t pass, int32_t style) override;
    int32_t drawWithoutVBO(void* displayList, uint32_t renderMode, uint32_t pass) override;
    int32_t drawWithVBO(void* displayList, uint32_t renderMode, uint32_t pass) override;
    void deleteVBO(void* displayList, uint32_t mask) override;
    int32_t line(float x1, float y1, float x2, float y2, uint32_t argb, float width) override;

    // ---- Picking and projection ----
    void checkSelection() override;
    bool pick(int32_t x, int32_t y, void* displayList, float* depth, uint32_t wide) override;
    void project(float* x, float* y, float* z) override;
    void unProject(float* x, float* y, float* z) override;

    // ---- Drawables and plain OpenGL state ----
    void setDC(void* drawable) override;
    void* getDC() override;
    int32_t releaseDC(void*) override { return 0; }
    int32_t enable(uint32_t capability) override;
    int32_t disable(uint32_t capability) override;
    int32_t texgen(uint32_t coordinate, uint32_t parameterName, int32_t value) override;
    int32_t accum(uint32_t operation, float value) override;
    int32_t clearAccum(float red, float green, float blue, float alpha) override;
    int32_t jitter(float dx, float dy) override;

    // ---- Contexts ----
    int32_t setContext(void* context) override;
    void* getContext() override { return context; }
    int32_t setCurrent(int32_t target) override;
    void* getCurrent() override;
    int32_t updateContext() override { return 0; } // a Carbon-model operation; there is no such context here
    int32_t setBufferPos(int32_t x, int32_t y, int32_t width, int32_t height) override;

    // ---- Capabilities and settings ----
    int32_t getCaps(tdlCaps index) override;
    int32_t isGeneric() override { return generic; }
    int32_t isSSAA() override { return multisampleFormat; }
    int32_t getBPP() override { return bitsPerPixel; }
    void enableAntialias(int32_t on) override;
    void setGamma(float factor) override { gamma = factor; }
    float getGamma() override { return gamma; }
    int32_t isFullScreen() override { return fullScreenFlag; }
    void setTurbo(uint32_t on) override { turbo = on ? 1 : 0; }
    int32_t getTurbo() override { return turbo; }
    int32_t isVBO() override { return caps[tdlCapsVBO]; }
    void setHAL(uint32_t on) override { hal = on ? 1 : 0; }
    int32_t getHAL() override { return hal; }
    void setSelection(uint32_t on) override { selection = on ? 1 : 0; }
    int32_t getSelection() override { return selection; }
    void setEdgeDraw(uint32_t on) override { edgeDraw = on ? 1 : 0; }
    void setEdgeColor(float red, float green, float blue) override;

    // ---- Mini-map, off-screen rendering and background rectangle ----
    uint32_t isLayout() override { return layoutTexture; }
    void makeLayout(float centerX, float centerY, float centerZ, float extent) override;
    void showLayout() override;
    // Nothing for a null buffer or callback or a size below 1.
    void renderToMemory(int32_t width, int32_t height, uint8_t* rgba, TileCallback callback, void* userData) override;
    void sethdbguv(float uLow, float vLow, float uHigh, float vHigh) override;

    // ---- Bump mapping, stereo and the rest ----
    int32_t hasBump() override { return caps[tdlCapsDot3]; }
    void normalizemap(uint32_t textureName) override { normalizeCubeMap = textureName; }
    bool hasStereoPixelFormat(void* drawable) override;
    void setQuadBuffer(uint32_t on) override { quadBuffer = on ? 1 : 0; }
    int32_t hasEdgeClamp() override { return caps[tdlCapsEdgeClamp]; }
    int32_t isRadeon() override { return radeon; }
    void initsize(const uint8_t* rgba) override;
    void startsize(const uint8_t* rgba) override;
    void endsize() override;
    int32_t isMSAA() override { return msaa; }
    void resolve() override;
    std::shared_ptr<GpuNameDeleter> gpuNameDeleter() override { return nameDeleter; }
    void holdFramebuffers(int32_t hold) override { framebuffersHeld = hold != 0; }

    // ================================ Fields, in declaration order ================================
    void* context = nullptr;                    // the Cocoa bridge's context
    const PluginWindow* windowRecord = nullptr; // the window given to init
    float projection[16] = {};                  // OpenGL order
    float view[16] = {};
    float world[16] = {};
    uint32_t backgroundTexture = 0;
    float clearColor[3] = {0, 0, 0};
    float diffuse[4] = {1, 1, 1, 1}; // as last given to materialDiffuse, unscaled
    uint32_t splashTexture = 0;
    uint32_t eventTexture = 0;
    uint32_t alphaTextures[256] = {}; // entry i: one white pixel with alpha i
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    float viewAngle = 63.43f;
    float nearPlane = 1.0f;
    float farPlane = 6000.0f;
    float zoom = 1.0f;
    long prjMode = 0;
    float floorLevel = 0.0f;
    float ceilingLevel = 100.0f;
    float reference = 100.0f;
    int32_t caps[tdlCapsCount] = {0, 0, 0, 0x8058 /* RGBA8 */, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t maxLights = 0;
    int32_t generic = 0;
    int32_t maxTexSize = 0;
    int32_t multisampleFormat = 0;
    int32_t bitsPerPixel = 0;
    float gamma = 1.0f;
    uint32_t baseTexture = 0;
    uint32_t bumpTexture = 0;
    uint32_t normalizeCubeMap = 0;
    uint32_t lightMapTexture = 0;
    uint32_t specularTexture = 0;
    int32_t fullScreenFlag = 0;
    int32_t turbo = 1;
    std::vector<uint8_t> hintPixels; // 512 x 32 RGBA, bottom row first; empty before init
    int32_t hal = 1;
    float quality = 100.0f;
    int32_t edgeDraw = 0;
    float edgeColor[3] = {0, 0, 0};
    uint32_t layoutTexture = 0;
    float layoutCentre[3] = {0, 0, 0};
    float layoutExtent = 0.0f;
    int32_t projectionLocked = 0;
    float backgroundUV[4] = {0, 0, 1, 1};
    int32_t savedBufferRect[4] = {0, 0, 0, 0};
    int32_t selection = 1;
    float brightness = 1.0f;
    int32_t quadBuffer = 0;
    int32_t radeon = 0;
    uint32_t sizeTexture = 0;
    int32_t msaa = 0;
    uint32_t resolveFramebuffer = 0, resolveTexture = 0, resolveDepth = 0;
    uint32_t msaaFramebuffer = 0, msaaColor = 0, msaaDepthStencil = 0;
    int32_t resolveWidth = 0;
    int32_t resolveHeight = 0;
    // msaa is chosen but its frame buffers are not made yet: allocating and clearing them is a large share of a
    // player's start, and a page may show nothing for a while. pendingWidth x pendingHeight: what they must hold.
    bool framebuffersPending = false;
    // Pending buffers stay unmade while held: nothing the player draws before its scene needs them.
    bool framebuffersHeld = false;
    int32_t pendingWidth = 0, pendingHeight = 0;
    int32_t drawableLimit = kMaxDrawableSide; // kMaxDrawableSide, or less where the context's limits are lower
    // Deletes names of scene records in this context; closed when the context goes.
    std::shared_ptr<GpuNameDeleter> nameDeleter;
    // The texture cache's uploads into this context.
    TextureUploadGL textureUpload{[this] { return getContext(); }};

    // Largest side of the drawable and of the frame buffers that follow it. The page's element size must not decide
    // how much memory a frame takes: a larger element gets a smaller drawable, which the layer stretches over it.
    static constexpr int32_t kMaxDrawableSide = 4096;
    static constexpr int32_t kHintWidth = 512;
    static constexpr int32_t kHintHeight = 32;
    static constexpr int32_t kTileWidth = 640;
    static constexpr int32_t kTileHeight = 480;

protected:
    // The version and extension texts the capability rules read: the current context's. A test stands in another
    // driver's texts here.
    virtual void readCapabilityTexts(std::string& version, std::string& extensions);

private:
    // Set-up (ThreeDLibGL.cpp)
    bool layerModel() const;
    // The side no drawable may pass in the current context: kMaxDrawableSide, the viewport's, the texture's and the
    // renderbuffer's limits.
    int32_t readDrawableLimit();
    void setDefaultState();
    void readCapabilities(float& version);
    void makeFramebuffers();
    // Creates the frame buffers makeFramebuffers chose, at the largest size asked for so far, when they are still to
    // be made: the first binding of the drawing target that is not held does it, not init.
    void createPendingFramebuffers();
    // setCurrent, which makes pending frame buffers only when make is set: what draws nothing needs none.
    int32_t bindTarget(int32_t target, bool make);
    bool sizeFramebuffers(int32_t width, int32_t height);
    void deleteFramebuffers();
    void growFramebuffers(int32_t width, int32_t height);
    void makeHintPixels();
    void deleteOwnTextures();
    uint32_t resolveTarget() const;

    // Read-backs: a multisampled frame buffer bound for reading is first blitted into the resolve frame buffer
    // over the rectangle, which is then read. Answers whether the multisampled one must be bound again afterwards.
    bool beginReadBack(uint32_t mask, int32_t x, int32_t y, int32_t width, int32_t height);
    void endReadBack(bool rebind);
    // Both matrices pushed and loaded with the identity, and popped again (the modelview left selected).
    static void pushIdentityMatrices();
    static void popMatrices();
    // Tightly packed client reads (pushed and popped around each read-back).
    static void pushPlainPacking();
    static void popPacking();
    // Size of the frame buffer bound for drawing.
    void framebufferSize(int32_t& width, int32_t& height);

    // Transforms (ThreeDLibGLTransform.cpp)
    void computeProjection(float jx, float jy);
    // Loads a frustum (perspective) or box with the zoom and the mirrored z; kept in projection when keep is set.
    // Degenerate bounds leave the projection as it was.
    void applyProjection(double left, double right, double bottom, double top, bool perspective, bool keep);
    void loadModelView();
    float depthExtreme(bool largest);
    // Reads a rectangle of the bound frame buffer with plain packing, through the resolve frame buffer when the
    // multisampled one is bound (mask: the buffer blitted there first).
    void readPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* out,
                    uint32_t mask);

    // Mesh drawing (ThreeDLibGLMesh.cpp)
    float colourScale() const;
    void drawOutline(const DISPLAYLIST& list, bool rendering);
    void drawGhost(const DISPLAYLIST& list);
    void drawWireframe(const DISPLAYLIST& list);
    void drawEdges(const DISPLAYLIST& list);
    int32_t buildBuffers(DISPLAYLIST& list, bool preLit);
    void drawBuffers(const DISPLAYLIST& list, bool select, bool preLit);

    // Overlays (ThreeDLibGLOverlay.cpp)
    void drawSplashAndHint();
    void drawBackgroundImage();
};
