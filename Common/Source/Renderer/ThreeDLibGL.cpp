// The OpenGL renderer: construction, init and done, the default state, the capability table, the multisampled and
// resolve frame buffers, contexts and drawables, and the small settings.
//
// Sections: capability rules | construction and life | window and contexts | frame buffers and read-backs |
// settings
#include "ThreeDLibGL.h"

#include "Attribute.h"
#include "CocoaBridge.h"
#include "GLContextScope.h"
#include "GLMatrices.h"
#include "PluginWindow.h"
#include "WinShims.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace
{

const char kHintEnglish[] = "Press Opt+Ctrl+Shift+J to Configure";
// "Opt+Ctrl+Shift+J", then in Shift-JIS: pressing it opens the settings screen.
const char kHintJapanese[] = "Opt+Ctrl+Shift+J \x82\xf0\x89\x9f\x82\xb7\x82\xc6\x90\xdd\x92\xe8\x89\xe6\x96\xca\x82\xaa"
                             "\x8a\x4a\x82\xab\x82\xdc\x82\xb7";

int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The drawing rectangle's width and height.
DrawableSize DrawingSize(const PluginWindow& w)
{
    return {ClampToInt32(int64_t(w.drawing.right) - w.drawing.left),
            ClampToInt32(int64_t(w.drawing.bottom) - w.drawing.top)};
}

// The band of the element below the drawing rectangle, which the layer's first sublayer covers.
int32_t BandBelowDrawing(const PluginWindow& w)
{
    return ClampToInt32(int64_t(w.height) - w.drawing.bottom);
}

// Gives the layer the element's frame and shows the context's drawable in it.
void AttachToLayer(const PluginWindow& w, void* context)
{
    CocSetLayerFrame(w.window, 0, 0, float(w.width), float(w.height), BandBelowDrawing(w));
    CocInitLayerContext(w.window, context);
}

} // namespace

// ---- Capability rules ---------------------------------------------------------------------------------------------

float GLVersionNumber(const char* version)
{
    if (!version) return 0.0f;
    const char* end = version;
    while (*end && ((*end >= '0' && *end <= '9') || *end == '.'))
        ++end;
    float value = 0.0f;
    if (std::from_chars(version, end, value, std::chars_format::fixed).ec != std::errc()) return 0.0f;
    return value;
}

void ComputeCapabilities(const char* version, const char* extensions, int32_t caps[ThreeDLib::tdlCapsCount])
{
    const float v = GLVersionNumber(version);
    const char* list = extensions ? extensions : "";
    // The driver's list is searched for plain substrings, as the rules name them.
    auto has = [list](const char* name) { return std::strstr(list, name) != nullptr; };

    caps[ThreeDLib::tdlCapsSeparateSpecular] =
        v > 1.1f || has("GL_EXT_separate_specular_color") || has("GL_EXT_secondary_color");
    caps[ThreeDLib::tdlCapsSecondaryColor] = v > 1.3f || has("GL_EXT_secondary_color");
    caps[ThreeDLib::tdlCapsBGRA] = v > 1.1f || has("GL_EXT_bgra");
    caps[ThreeDLib::tdlCapsMultitexture] = v > 1.2f || has("GL_ARB_multitexture");
    caps[ThreeDLib::tdlCapsTextureCombine] = v > 1.2f || has("GL_ARB_texture_env_combine");
    caps[ThreeDLib::tdlCapsCubeMap] = v > 1.2f || has("GL_ARB_texture_cube_map") || has("GL_EXT_texture_cube_map");
    caps[ThreeDLib::tdlCapsReflectionMap] =
        v > 1.2f || caps[ThreeDLib::tdlCapsCubeMap] || has("GL_NV_texgen_reflection");
    caps[ThreeDLib::tdlCapsDot3] =
        v > 1.2f || (caps[ThreeDLib::tdlCapsMultitexture] && caps[ThreeDLib::tdlCapsTextureCombine] &&
                     caps[ThreeDLib::tdlCapsCubeMap] && has("GL_ARB_texture_env_dot3"));
    caps[ThreeDLib::tdlCapsVBO] = v > 1.4f || has("GL_ARB_vertex_buffer_object");
    caps[ThreeDLib::tdlCapsFBOPackedDepthStencil] =
        v > 2.1f || (has("GL_EXT_framebuffer_object") && has("GL_EXT_packed_depth_stencil")) ||
        has("GL_ARB_framebuffer_object");
    caps[ThreeDLib::tdlCapsEdgeClamp] =
        v > 1.1f || has("GL_EXT_texture_edge_clamp") || has("GL_SGIS_texture_edge_clamp");
    caps[ThreeDLib::tdlCapsMultisampleBlit] =
        v > 2.1f || (has("GL_EXT_framebuffer_multisample") && has("GL_EXT_framebuffer_blit")) ||
        has("GL_ARB_framebuffer_object");
    caps[ThreeDLib::tdlCapsNonPowerOfTwo] = v > 1.5f || has("GL_ARB_texture_non_power_of_two");
    caps[ThreeDLib::tdlCapsTextureRectangle] = v > 3.0f || has("GL_ARB_texture_rectangle");
}

int32_t HasExtensionWord(const char* list, const char* name)
{
    if (!list || !name || !*name || std::strchr(name, ' ')) return 0;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return 1;
    }
    return 0;
}

int32_t isExtensionSupported(const char* name)
{
    return HasExtensionWord(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

void ThreeDLibGL::readCapabilityTexts(std::string& version, std::string& extensions)
{
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* e = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    version = v ? v : "";
    extensions = e ? e : "";
}

void ThreeDLibGL::readCapabilities(float& version)
{
    std::string versionText, extensionText;
    readCapabilityTexts(versionText, extensionText);
    version = GLVersionNumber(versionText.c_str());
    ComputeCapabilities(versionText.c_str(), extensionText.c_str(), caps);
}

// ---- Construction and life ----------------------------------------------------------------------------------------

ThreeDLibGL::ThreeDLibGL() = default;

ThreeDLibGL::~ThreeDLibGL()
{
    ThreeDLibGL::done();
}

bool ThreeDLibGL::layerModel() const
{
    return windowRecord && windowRecord->legacyModel == 0;
}

int32_t ThreeDLibGL::init(const PluginWindow* window)
{
    if (!window || context) return -1;
    const DrawableSize drawing = DrawingSize(*window);
    DrawableSize size = ChooseDrawableSize(drawing.width, drawing.height, kMaxDrawableSide);
    viewWidth = size.width;
    viewHeight = size.height;
    // The Carbon model draws through AGL on a QuickDraw port, which this system does not have; a rectangle of
    // negative size has no drawable.
    if (window->legacyModel != 0 || drawing.width < 0 || drawing.height < 0) return -1;

    multisampleFormat = 1;
    CocInitGL(0, 0, float(viewWidth), float(viewHeight), &hal, &multisampleFormat, &quadBuffer, &context);
    if (!context) return -1;
    CocSetCurrentContext(context);
    drawableLimit = readDrawableLimit();
    size = ChooseDrawableSize(drawing.width, drawing.height, drawableLimit);
    if (size.width != viewWidth || size.height != viewHeight) {
        CocUpdateDrawable(context, 0, 0, float(size.width), float(size.height));
        viewWidth = size.width;
        viewHeight = size.height;
    }
    nameDeleter = std::make_shared<GpuNameDeleter>([this](GpuNameKind kind, uint32_t id) {
        GLContextScope scope(context);
        if (kind == GpuNameKind::Buffer)
            glDeleteBuffers(1, &id);
        else
            glDeleteLists(id, 1);
    });
    AttachToLayer(*window, context);
    windowRecord = window;

    setViewport(0, 0, viewWidth, viewHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::memcpy(view, &IDENTITYMATRIX, sizeof view);
    std::memcpy(world, &IDENTITYMATRIX, sizeof world);
    setDefaultState();

    float version = 0.0f;
    readCapabilities(version);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    if (caps[tdlCapsSeparateSpecular]) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    radeon = vendor && std::strstr(vendor, "ATI") ? 1 : 0;
    if (version > 1.0f) glGenTextures(1, &sizeTexture);

    makeFramebuffers();
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexSize);
    maxTexSize = std::max(maxTexSize, 64);

    if (caps[tdlCapsVBO]) {
        glGenTextures(256, alphaTextures);
        for (int i = 0; i < 256; ++i) {
            const uint8_t pixel[4] = {255, 255, 255, uint8_t(i)};
            glBindTexture(GL_TEXTURE_2D, alphaTextures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    makeHintPixels();
    if (selection) checkSelection();
    return 0;
}

void ThreeDLibGL::setDefaultState()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    if (multisampleFormat) glEnable(GL_MULTISAMPLE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sceneAmbient(1, 1, 1, 1);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glClearAccum(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ThreeDLibGL::makeHintPixels()
{
    hintPixels.assign(size_t(kHintWidth) * kHintHeight * 4, 0);
    uint8_t* plane = hintPixels.data();
    if (void* bitmap = CocCreateBitmapWithBitmapDataPlanes(&plane, kHintWidth, kHintHeight)) {
        CocBeginDrawToBitmap(bitmap);
        CocDrawText(0, 0, kHintWidth, kHintHeight, IsJapanese() ? kHintJapanese : kHintEnglish, 0, 0, 0, 1, 14, 1, 0, 1,
                    0);
        CocEndDrawToBitmap();
        CocRelease(bitmap);
    }
    // The bitmap's first row is its top one; OpenGL wants the bottom one first.
    const size_t row = size_t(kHintWidth) * 4;
    for (int32_t top = 0, bottom = kHintHeight - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(hintPixels.begin() + top * row, hintPixels.begin() + (top + 1) * row,
                         hintPixels.begin() + bottom * row);
}

void ThreeDLibGL::deleteOwnTextures()
{
    auto drop = [](uint32_t& name) {
        if (name) glDeleteTextures(1, &name);
        name = 0;
    };
    drop(eventTexture);
    if (alphaTextures[0]) glDeleteTextures(256, alphaTextures);
    std::fill(std::begin(alphaTextures), std::end(alphaTextures), 0u);
    drop(layoutTexture);
    drop(sizeTexture);
}

int32_t ThreeDLibGL::done()
{
    if (!context) return 0;
    // Our names mean other textures in another player's context.
    CocSetCurrentContext(context);
    deleteOwnTextures();
    if (msaa || framebuffersPending) deleteFramebuffers();
    if (layerModel()) CocReleaseLayerContext(windowRecord->window);
    CocSetCurrentContext(nullptr);
    // Names records still hold go with the context.
    if (nameDeleter) nameDeleter->Close();
    nameDeleter.reset();
    CocReleaseGL(context);
    windowRecord = nullptr;
    context = nullptr;
    return 0;
}

// ---- Window and contexts ------------------------------------------------------------------------------------------

DrawableSize ChooseDrawableSize(int32_t width, int32_t height, int32_t limit)
{
    const int64_t w = std::max(width, 0), h = std::max(height, 0), longest = std::max(w, h);
    limit = std::max(limit, 1);
    if (longest <= limit) return {int32_t(w), int32_t(h)};
    const auto scaled = [&](int64_t side) {
        return side == 0 ? 0 : int32_t(std::max<int64_t>(1, (side * limit + longest / 2) / longest));
    };
    return {scaled(w), scaled(h)};
}

int32_t ThreeDLibGL::readDrawableLimit()
{
    GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    while (glGetError() != GL_NO_ERROR) {
    }
    // A context without frame buffer objects has no renderbuffer limit, and no such buffers to size.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    if (glGetError() != GL_NO_ERROR) renderbuffer = 0;
    int32_t limit = kMaxDrawableSide;
    for (const GLint side : {viewport[0], viewport[1], texture, renderbuffer})
        if (side > 0) limit = std::min<int32_t>(limit, side);
    return limit;
}

void ThreeDLibGL::updateWindow(const PluginWindow* window)
{
    if (!window || !context) return;
    const DrawableSize drawing = DrawingSize(*window);
    const DrawableSize size = ChooseDrawableSize(drawing.width, drawing.height, drawableLimit);
    const int32_t width = size.width, height = size.height;
    if (window->legacyModel == 0) {
        CocUpdateDrawable(context, 0, 0, float(width), float(height));
        CocReleaseLayerContext(window->window);
        AttachToLayer(*window, context);
    }
    CocSetCurrentContext(context);
    growFramebuffers(width, height);
    setCurrent(0);
    setViewport(0, 0, width, height);
}

int32_t ThreeDLibGL::setCurrent(int32_t target)
{
    return bindTarget(target, true);
}

int32_t ThreeDLibGL::bindTarget(int32_t target, bool make)
{
    if (!context) return 0;
    CocSetCurrentContext(context);
    if (make) createPendingFramebuffers();
    if (msaa && !framebuffersPending)
        glBindFramebuffer(GL_FRAMEBUFFER, target == 0 ? msaaFramebuffer : resolveFramebuffer);
    return 1;
}

int32_t ThreeDLibGL::setContext(void* other)
{
    CocSetCurrentContext(other);
    if (other && other == context) createPendingFramebuffers();
    if (other && msaa) glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    return 1;
}

void* ThreeDLibGL::getCurrent()
{
    void* current = nullptr;
    CocGetCurrentContext(&current);
    return current;
}

void ThreeDLibGL::setDC(void* drawable)
{
    if (context) CocSetDrawable(context, drawable);
}

void* ThreeDLibGL::getDC()
{
    void* drawable = nullptr;
    if (context) CocGetDrawable(context, &drawable);
    return drawable;
}

int32_t ThreeDLibGL::setBufferPos(int32_t, int32_t, int32_t, int32_t)
{
    // Places the AGL buffer rectangle in the Carbon model; the layer always shows the whole drawable.
    return 0;
}

bool ThreeDLibGL::hasStereoPixelFormat(void*)
{
    // Asked of AGL, which this system does not have; its offscreen contexts have no stereo formats either.
    return false;
}

// ---- Frame buffers and read-backs ---------------------------------------------------------------------------------

uint32_t ThreeDLibGL::resolveTarget() const
{
    return caps[tdlCapsNonPowerOfTwo] ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE;
}

void ThreeDLibGL::makeFramebuffers()
{
    if (multisampleFormat || !caps[tdlCapsFBOPackedDepthStencil] || !caps[tdlCapsMultisampleBlit] ||
        !(caps[tdlCapsNonPowerOfTwo] || caps[tdlCapsTextureRectangle]))
        return;
    msaa = 1;
    framebuffersPending = true;
    pendingWidth = viewWidth;
    pendingHeight = viewHeight;
    // Init leaves the resolve target's texturing off, as it did when it made them.
    glDisable(resolveTarget());
}

void ThreeDLibGL::createPendingFramebuffers()
{
    // Set aside (msaa 0) they stay pending until the renderer draws multisampled again.
    if (!framebuffersPending || !msaa || framebuffersHeld) return;
    framebuffersPending = false;
    // Made in the middle of drawing: the bindings they touch are put back.
    const GLenum target = resolveTarget();
    GLint bound = 0, texture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE, &texture);
    glGenFramebuffers(1, &resolveFramebuffer);
    glGenTextures(1, &resolveTexture);
    glGenRenderbuffers(1, &resolveDepth);
    glGenFramebuffers(1, &msaaFramebuffer);
    glGenRenderbuffers(1, &msaaColor);
    glGenRenderbuffers(1, &msaaDepthStencil);

    glBindTexture(target, resolveTexture);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(target, 0);

    msaa = sizeFramebuffers(std::max(viewWidth, pendingWidth), std::max(viewHeight, pendingHeight)) ? 1 : 0;
    if (!msaa) deleteFramebuffers();
    glBindTexture(target, GLuint(texture));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

bool ThreeDLibGL::sizeFramebuffers(int32_t width, int32_t height)
{
    GLint maxRenderbuffer = 0, maxTexture = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(resolveTarget() == GL_TEXTURE_2D ? GL_MAX_TEXTURE_SIZE : GL_MAX_RECTANGLE_TEXTURE_SIZE, &maxTexture);
    const int32_t limit = std::max(1, std::min(maxRenderbuffer, maxTexture));
    resolveWidth = std::clamp(width, 1, limit);
    resolveHeight = std::clamp(height, 1, limit);

    const GLenum target = resolveTarget();
    glBindTexture(target, resolveTexture);
    glTexImage2D(target, 0, GL_RGBA8, resolveWidth, resolveHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(target, 0);
    // Packed depth and stencil, like the multisampled buffer's, so read-backs can blit both.
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, resolveWidth, resolveHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, resolveTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
    const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    GLint samples = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    if (glGetError() != GL_NO_ERROR || samples <= 0) samples = 8;
    samples = std::min(samples, 8);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, resolveWidth, resolveHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, resolveWidth, resolveHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepthStencil);
    const bool msaaComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return resolveComplete && msaaComplete;
}

void ThreeDLibGL::deleteFramebuffers()
{
    auto dropFramebuffer = [](uint32_t& name) {
        if (name) glDeleteFramebuffers(1, &name);
        name = 0;
    };
    auto dropRenderbuffer = [](uint32_t& name) {
        if (name) glDeleteRenderbuffers(1, &name);
        name = 0;
    };
    dropFramebuffer(msaaFramebuffer);
    dropRenderbuffer(msaaColor);
    dropRenderbuffer(msaaDepthStencil);
    dropFramebuffer(resolveFramebuffer);
    if (resolveTexture) glDeleteTextures(1, &resolveTexture);
    resolveTexture = 0;
    dropRenderbuffer(resolveDepth);
    msaa = 0;
    framebuffersPending = false;
}

void ThreeDLibGL::growFramebuffers(int32_t width, int32_t height)
{
    if (framebuffersPending) {
        pendingWidth = std::max(width, pendingWidth);
        pendingHeight = std::max(height, pendingHeight);
        return;
    }
    if (!msaa || (width <= resolveWidth && height <= resolveHeight)) return;
    if (!sizeFramebuffers(std::max(width, resolveWidth), std::max(height, resolveHeight))) deleteFramebuffers();
}

namespace
{

// Copies a rectangle between the bound read and draw frame buffers, unclipped by any scissor the frame left on.
void BlitRectangle(GLbitfield mask, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, mask, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

} // namespace

bool ThreeDLibGL::beginReadBack(uint32_t mask, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!msaa || framebuffersPending) return false;
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    if (uint32_t(reading) != msaaFramebuffer) return false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    BlitRectangle(mask, x, y, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    return true;
}

void ThreeDLibGL::endReadBack(bool rebind)
{
    if (rebind) glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
}

void ThreeDLibGL::pushIdentityMatrices()
{
    PushIdentityMatrices();
}

void ThreeDLibGL::popMatrices()
{
    PopMatrices();
}

void ThreeDLibGL::pushPlainPacking()
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
}

void ThreeDLibGL::popPacking()
{
    glPopClientAttrib();
}

void ThreeDLibGL::readPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type,
                             void* out, uint32_t mask)
{
    const bool rebind = beginReadBack(mask, x, y, width, height);
    pushPlainPacking();
    glReadPixels(x, y, width, height, format, type, out);
    popPacking();
    endReadBack(rebind);
}

void ThreeDLibGL::framebufferSize(int32_t& width, int32_t& height)
{
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if (drawing != 0 && (uint32_t(drawing) == msaaFramebuffer || uint32_t(drawing) == resolveFramebuffer)) {
        width = resolveWidth;
        height = resolveHeight;
    } else if (drawing == 0) {
        CocGetDrawableSize(getDC(), &width, &height);
    } else {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[0] + viewport[2];
        height = viewport[1] + viewport[3];
    }
}

void ThreeDLibGL::resolve()
{
    // Still pending, the frame was drawn into the window itself.
    if (!msaa || framebuffersPending) return;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    const int32_t x = vp[0], y = vp[1], w = vp[2], h = vp[3];
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    BlitRectangle(GL_COLOR_BUFFER_BIT, x, y, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pushIdentityMatrices();
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);

    const GLenum target = resolveTarget();
    // The 2-D target takes coordinates in 0..1, the rectangle target in pixels.
    const float su = target == GL_TEXTURE_2D ? 1.0f / float(resolveWidth) : 1.0f;
    const float sv = target == GL_TEXTURE_2D ? 1.0f / float(resolveHeight) : 1.0f;
    glBindTexture(target, resolveTexture);
    glEnable(target);
    glBegin(GL_QUADS);
    glTexCoord2f(float(x) * su, float(y) * sv);
    glVertex2f(-1, -1);
    glTexCoord2f(float(x) * su, float(y + h) * sv);
    glVertex2f(-1, 1);
    glTexCoord2f(float(x + w) * su, float(y + h) * sv);
    glVertex2f(1, 1);
    glTexCoord2f(float(x + w) * su, float(y) * sv);
    glVertex2f(1, -1);
    glEnd();
    glBindTexture(target, 0);
    glDisable(target);
    glEnable(GL_LIGHTING);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], 1);
    popMatrices();
}

// ---- Settings -----------------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::getCaps(tdlCaps index)
{
    return index >= 0 && index < tdlCapsCount ? caps[index] : 0;
}

void ThreeDLibGL::enableAntialias(int32_t on)
{
    if (!multisampleFormat) return;
    if (on)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
}

void ThreeDLibGL::setEdgeColor(float red, float green, float blue)
{
    edgeColor[0] = red;
    edgeColor[1] = green;
    edgeColor[2] = blue;
}
