// The OpenGL renderer: clearing with the background colour, image or splash and hint; presenting; the event-banner
// and size-label textures; accumulation; the mini-map; rendering the scene into memory in tiles.
//
// Sections: background and clearing | presenting and accumulation | banner and label textures | mini-map |
// off-screen rendering
#include "ThreeDLibGL.h"

#include "CocoaBridge.h"
#include "KubMath.h"
#include "PluginWindow.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Every overlay quad lies just in front of the far plane, so the scene drawn afterwards covers it.
constexpr float kOverlayDepth = 0.999999f;

// A textured quad in normalised coordinates: the corners from the lower left clockwise, with (u0, v0) at the lower
// left and (u1, v1) at the upper right.
void TexturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    // The corners go lower left, upper left, upper right, lower right, each at the same overlay
    // depth; the callers convert pixels by dividing twice the pixel offset by the viewport size,
    // so a span of 2 covers the whole viewport.
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex3f(x0, y0, kOverlayDepth);
    glTexCoord2f(u0, v1);
    glVertex3f(x0, y1, kOverlayDepth);
    glTexCoord2f(u1, v1);
    glVertex3f(x1, y1, kOverlayDepth);
    glTexCoord2f(u1, v0);
    glVertex3f(x1, y0, kOverlayDepth);
    glEnd();
}

// Acts on the texture bound at the time of the call; modulate multiplies each texel by the current
// colour, which is why every caller sets the colour to opaque white before drawing a textured
// quad.
void SetFilters(GLint filter)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Both sizes are clamped to at least 1, so the callers' pixel-to-normalised divisions never divide
// by zero, even for an empty viewport.
void ViewportSize(float& width, float& height)
{
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    width = float(std::max(vp[2], 1));
    height = float(std::max(vp[3], 1));
}

// Copies sixteen floats into a matrix and inverts it; on the view matrix this gives the camera's
// placement, whose third row showLayout reads as the heading and whose fourth row it reads as the
// position.
_D3DMATRIX InverseOf(const float* m)
{
    _D3DMATRIX matrix, inverse;
    std::memcpy(&matrix, m, sizeof matrix);
    InvertMatrix(inverse, matrix);
    return inverse;
}

// A size label is 256 x 32 RGBA pixels, so the buffer passed to initsize or startsize holds 256 *
// 32 * 4 = 32768 bytes.
constexpr int32_t kLabelWidth = 256;
constexpr int32_t kLabelHeight = 32;
// The mini-map is a 128 x 128 copy of the lower-left corner of the colour buffer.
constexpr int32_t kLayoutSide = 128;

} // namespace

// ---- Background and clearing --------------------------------------------------------------------------------------

void ThreeDLibGL::background(float red, float green, float blue)
{
    // The colour is kept as well as set, so clear can restore it after clearing with the splash's
    // own colour.
    clearColor[0] = red;
    clearColor[1] = green;
    clearColor[2] = blue;
    glClearColor(red, green, blue, 1);
}

int32_t ThreeDLibGL::isbkimage()
{
    // A non-zero name is not enough: glIsTexture also checks that it names a texture in the
    // current context.
    return backgroundTexture && glIsTexture(backgroundTexture) ? 1 : 0;
}

void ThreeDLibGL::sethdbguv(float uLow, float vLow, float uHigh, float vHigh)
{
    // The sub-rectangle of the background texture that fills the viewport; renderToMemory narrows
    // it to one slice for each tile.
    backgroundUV[0] = uLow;
    backgroundUV[1] = vLow;
    backgroundUV[2] = uHigh;
    backgroundUV[3] = vHigh;
}

void ThreeDLibGL::reset()
{
    // The background texture name is only forgotten, while the layout texture is deleted, with the
    // context made current first because deletion acts on the current context.
    backgroundTexture = 0;
    if (!layoutTexture) return;
    if (context) CocSetCurrentContext(context);
    glDeleteTextures(1, &layoutTexture);
    layoutTexture = 0;
}

int32_t ThreeDLibGL::clear(uint32_t flags)
{
    // Colour and stencil are always cleared; flag bit 1 adds depth and bit 4 adds accumulation, so
    // flags 5 clears all four buffers.
    GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (flags & 1) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & 4) mask |= GL_ACCUM_BUFFER_BIT;
    // With no splash the buffers are cleared here; if there is no background image either, nothing
    // more is drawn. With a splash the clear waits, because it uses a different colour.
    if (!splashTexture) {
        glClear(mask);
        if (!backgroundTexture) return 0;
    }
    // Lighting is turned off so it does not shade the flat quads, and it is turned on again once
    // they are drawn.
    glDisable(GL_LIGHTING);
    pushIdentityMatrices();
    if (splashTexture) {
        glClearColor(212.0f / 255.0f, 207.0f / 255.0f, 201.0f / 255.0f, 1);
        glClear(mask);
        // The stored background colour goes back at once, so later clears use it again.
        glClearColor(clearColor[0], clearColor[1], clearColor[2], 1);
        drawSplashAndHint();
    } else {
        drawBackgroundImage();
    }
    glDisable(GL_TEXTURE_2D);
    popMatrices();
    glEnable(GL_LIGHTING);
    return 0;
}

void ThreeDLibGL::drawSplashAndHint()
{
    float w = 1, h = 1;
    ViewportSize(w, h);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, splashTexture);
    // 160 x 120 pixels in the middle.
    TexturedQuad(-160 / w, -120 / h, 160 / w, 120 / h, 0, 0, 1, 1);
    // The hint below the splash is optional; an empty pixel buffer leaves only the splash.
    if (hintPixels.empty()) return;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The hint pixels are uploaded into the default texture each time it is drawn. The client
    // pixel-store state is saved, reset to tightly packed rows while hintPixels is read as
    // kHintWidth x kHintHeight RGBA, and then restored.
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kHintWidth, kHintHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, hintPixels.data());
    glPopClientAttrib();
    SetFilters(GL_NEAREST);
    // 512 x 32 pixels, centred, from 44 to 76 pixels below the middle (16 below the splash).
    TexturedQuad(-float(kHintWidth) / w, -2 * 76 / h, float(kHintWidth) / w, -2 * 44 / h, 0, 0, 1, 1);
    glDisable(GL_BLEND);
}

void ThreeDLibGL::drawBackgroundImage()
{
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, backgroundTexture);
    // Covers the whole viewport with the part of the image that backgroundUV selects.
    TexturedQuad(-1, -1, 1, 1, backgroundUV[0], backgroundUV[1], backgroundUV[2], backgroundUV[3]);
}

// ---- Presenting and accumulation ----------------------------------------------------------------------------------

int32_t ThreeDLibGL::swap()
{
    if (!context) return 0;
    // In the layer model the window's layer is invalidated before the buffers are swapped.
    if (layerModel()) CocInvalidateLayer(windowRecord->window);
    CocSwapBuffers(context);
    return 0;
}

int32_t ThreeDLibGL::accum(uint32_t operation, float value)
{
    glFlush();
    // The operation and value go straight to glAccum, so operation must be a GL accumulation
    // operation and value is its factor.
    glAccum(operation, value);
    return 0;
}

int32_t ThreeDLibGL::clearAccum(float red, float green, float blue, float alpha)
{
    glClearAccum(red, green, blue, alpha);
    return 0;
}

// ---- Banner and label textures ------------------------------------------------------------------------------------

void ThreeDLibGL::event()
{
    // Makes the context current, creates the banner texture on first use and leaves it bound, so
    // the uploads that follow go into it; nearest filtering keeps its pixels sharp.
    if (!setCurrent(0)) return;
    if (!eventTexture) glGenTextures(1, &eventTexture);
    glBindTexture(GL_TEXTURE_2D, eventTexture);
    SetFilters(GL_NEAREST);
}

void ThreeDLibGL::initsize(const uint8_t* rgba)
{
    // Does nothing until the size texture exists; otherwise it allocates its full 256 x 32 storage
    // from rgba.
    if (!sizeTexture) return;
    glBindTexture(GL_TEXTURE_2D, sizeTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kLabelWidth, kLabelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetFilters(GL_LINEAR);
}

void ThreeDLibGL::startsize(const uint8_t* rgba)
{
    if (!rgba) return;
    // With an existing texture, the pixels are replaced in place and its storage is reused.
    // Otherwise they are uploaded into whatever texture is bound at the time.
    if (sizeTexture) {
        glBindTexture(GL_TEXTURE_2D, sizeTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLabelWidth, kLabelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kLabelWidth, kLabelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetFilters(GL_LINEAR);
}

void ThreeDLibGL::endsize()
{
    if (sizeTexture) glBindTexture(GL_TEXTURE_2D, 0);
}

// ---- Mini-map -----------------------------------------------------------------------------------------------------

void ThreeDLibGL::makeLayout(float centerX, float centerY, float centerZ, float extent)
{
    // The centre and extent are stored even when no context can be made current.
    layoutCentre[0] = centerX;
    layoutCentre[1] = centerY;
    layoutCentre[2] = centerZ;
    layoutExtent = extent;
    if (!setCurrent(0)) return;
    // A map made before goes, or its texture would outlive every reference to it.
    if (layoutTexture) glDeleteTextures(1, &layoutTexture);
    glGenTextures(1, &layoutTexture);
    glBindTexture(GL_TEXTURE_2D, layoutTexture);
    SetFilters(GL_LINEAR);
    // The copy is framed by beginReadBack and endReadBack, and the flag from the first is handed
    // unchanged to the second.
    const bool rebind = beginReadBack(GL_COLOR_BUFFER_BIT, 0, 0, kLayoutSide, kLayoutSide);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, kLayoutSide, kLayoutSide, 0);
    endReadBack(rebind);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ThreeDLibGL::showLayout()
{
    if (!layoutTexture) return;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    const float w = float(std::max(vp[2], 1)), h = float(std::max(vp[3], 1));
    // The map's side is a third of the smaller viewport dimension, using integer division. For an
    // 800 x 600 viewport, side is 200, sx is 0.5 and sy is about 0.667, so the map covers x from
    // -1 to -0.5 and y from 0.333 to 1.
    const float side = float(std::min(vp[2], vp[3]) / 3);
    const float sx = side * 2 / w, sy = side * 2 / h;

    pushIdentityMatrices();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    // With depth testing off, the map and the marker draw over the scene whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, layoutTexture);
    TexturedQuad(-1, 1 - sy, -1 + sx, 1, 0, 0, 1, 1);
    glDisable(GL_TEXTURE_2D);

    // The camera's place and heading, relative to the mapped area.
    const _D3DMATRIX camera = InverseOf(view);
    _D3DVECTOR heading{camera._31, camera._32, camera._33};
    VectorNormalize(heading);
    // The camera's offset from the mapped centre is divided by the extent: relX of 1 moves the
    // marker from the map's centre (sx / 2 - 1) to its right edge (sx - 1), and relZ of 1 moves it
    // to the top edge.
    const float relX = (camera._41 - layoutCentre[0]) / layoutExtent;
    const float relZ = (camera._43 - layoutCentre[2]) / layoutExtent;
    glTranslatef((sx / 2 - 1) + (sx / 2) * relX, (1 - sy / 2) + (sy / 2) * relZ, 0);
    // One marker unit is 5 pixels, so the arrow's tip at (0, 2) lies 10 pixels from its centre.
    glScalef(5 * 2 / w, 5 * 2 / h, 1);
    // Turns the arrow, which points up in +y, toward the heading in the x-z plane. A heading of
    // (0, 0, 1) gives 0 degrees; a heading of (1, 0, 0) gives atan2(-1, 0) = -90 degrees, which
    // turns the tip to (2, 0), on the right.
    glRotatef(float(std::atan2(-heading.x, heading.z) * 180.0 / 3.141592653589793), 0, 0, 1);
    glColor4f(0, 1, 0, 1);
    glBegin(GL_POLYGON);
    glVertex3f(0, 2, 0);
    glVertex3f(1.2f, -1, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(-1.2f, -1, 0);
    glEnd();

    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    popMatrices();
}

// ---- Off-screen rendering -----------------------------------------------------------------------------------------

void ThreeDLibGL::renderToMemory(int32_t width, int32_t height, uint8_t* rgba, TileCallback callback, void* userData)
{
    // rgba must hold width * height * 4 bytes. Rows are stored bottom-first, as glReadPixels reads
    // them.
    if (!rgba || !callback || width < 1 || height < 1 || !context) return;
    const float uLow = backgroundUV[0], vLow = backgroundUV[1];
    // The background UV per output pixel, so each tile shows its own slice of the image. With UV
    // 0..1 and width 1000, du is 0.001, and a tile with x0 512 and tw 488 gets u from 0.512 to
    // 1.0.
    const float du = (backgroundUV[2] - uLow) / float(width);
    const float dv = (backgroundUV[3] - vLow) / float(height);

    void* savedDrawable = getDC();
    // If the drawable does not change after the window is created, there is no tile window and
    // nothing is rendered.
    CocCreateRTWindow(context, 0, 0, kTileWidth, kTileHeight);
    if (getDC() == savedDrawable) return; // no window to draw the tiles in
    // While the projection is locked, computeProjection returns at once, so viewport or angle
    // changes made during the callback do not replace the tile projections.
    projectionLocked = 1;
    // The tiles are the scene, drawn as a frame would draw it.
    framebuffersHeld = false;
    setCurrent(0);
    if (msaa) {
        growFramebuffers(kTileWidth, kTileHeight);
        setCurrent(0);
    }
    GLint savedViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
    // Only the angle and the near plane are used; the aspect comes from width and height instead.
    getPers(angle, aspect, nearZ, farZ);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    // The whole image's extent at the near plane (perspective) or at the floor (parallel): the screen's field.
    const bool perspective = getPrjMode() == 0;
    const double halfAngle = double(angle) / 2 * 3.141592653589793 / 180.0;
    // For example, with an angle of 60 and a near plane of 1, H = 2 * tan(30 degrees), about
    // 1.155; for a 1600 x 1200 image, W is about 1.540. In parallel mode H grows with the camera's
    // height above floorLevel.
    const double H = perspective ? 2 * double(nearZ) * std::tan(halfAngle)
                                 : 2 * std::tan(halfAngle) * (double(InverseOf(view)._42) - floorLevel);
    const double W = double(width) * H / double(height);

    // Tiles run from the bottom left, row by row; the last row and column are cut to what remains,
    // so th = min(height - y0, kTileHeight).
    for (int32_t y0 = 0; y0 < height; y0 += kTileHeight) {
        const int32_t th = std::min(height - y0, kTileHeight);
        for (int32_t x0 = 0; x0 < width; x0 += kTileWidth) {
            const int32_t tw = std::min(width - x0, kTileWidth);
            glViewport(0, 0, tw, th);
            sethdbguv(uLow + du * float(x0), vLow + dv * float(y0), uLow + du * float(x0 + tw),
                      vLow + dv * float(y0 + th));
            const double left = double(x0) / width, right = double(x0 + tw) / width;
            const double bottom = double(y0) / height, top = double(y0 + th) / height;
            if (perspective) // under the mirrored z these bounds pick the tile's own part
                applyProjection((0.5 - right) * W, (0.5 - left) * W, (0.5 - top) * H, (0.5 - bottom) * H, true, false);
            else
                applyProjection((left - 0.5) * W, (right - 0.5) * W, (bottom - 0.5) * H, (top - 0.5) * H, false, false);
            callback(userData, 1, 0);
            // The callback draws the scene for the tile; glFinish waits until the drawing is
            // complete before the pixels are read.
            glFinish();
            const bool rebind = beginReadBack(GL_COLOR_BUFFER_BIT, 0, 0, tw, th);
            pushPlainPacking();
            // Each row is read on its own and written at its place in the full image, x0 pixels
            // into row y0 + r, because the image is wider than a tile.
            for (int32_t r = 0; r < th; ++r)
                glReadPixels(0, r, tw, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             rgba + ((size_t(y0) + size_t(r)) * size_t(width) + size_t(x0)) * 4);
            popPacking();
            endReadBack(rebind);
        }
    }

    // Restores the projection, the viewport, the lock, the current context and the drawable in
    // turn, and deletes the tile window.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    projectionLocked = 0;
    setCurrent(0);
    CocDeleteRTWindow(context);
    setDC(savedDrawable);
}
