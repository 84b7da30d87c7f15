// The texture cache's uploads on OpenGL: texture names with their filters, RGBA uploads (mipmaps built by GLU),
// scaling to the context's limit, cube maps and read-backs.
#include "TextureUploadGL.h"

#include "GLContextScope.h"
#include "TextureManager.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <new>

namespace
{

// Tightly packed rows in both directions, whatever the caller left set.
class PlainPixelStore
{
public:
    PlainPixelStore()
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    }
    ~PlainPixelStore() { glPopClientAttrib(); }
    PlainPixelStore(const PlainPixelStore&) = delete;
    PlainPixelStore& operator=(const PlainPixelStore&) = delete;
};

} // namespace

bool UploadBoundTexture(const CBitmap& bitmap, bool mipmap)
{
    if (!bitmap.pixels || bitmap.width < 1 || bitmap.height < 1) return false;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    limit = std::max(limit, 64);
    const GLint width = std::min<GLint>(bitmap.width, limit);
    const GLint height = std::min<GLint>(bitmap.height, limit);

    PlainPixelStore store;
    const uint8_t* pixels = bitmap.pixels;
    std::unique_ptr<uint8_t[]> scaled;
    if (width != bitmap.width || height != bitmap.height) {
        scaled.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
        if (!scaled) return false;
        if (gluScaleImage(GL_RGBA, bitmap.width, bitmap.height, GL_UNSIGNED_BYTE, bitmap.pixels, width, height,
                          GL_UNSIGNED_BYTE, scaled.get()) != 0)
            return false;
        pixels = scaled.get();
    }
    if (mipmap)
        return gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels) == 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

uint32_t TextureUploadGL::Create(bool mipmap, bool linear, bool clamp)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GLint minifying = GL_NEAREST;
    if (mipmap && linear)
        minifying = GL_LINEAR_MIPMAP_LINEAR;
    else if (linear)
        minifying = GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minifying);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return name;
}

void TextureUploadGL::Upload(uint32_t name, const CBitmap& bitmap, bool mipmap)
{
    if (!name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    UploadBoundTexture(bitmap, mipmap);
}

void TextureUploadGL::Delete(uint32_t name)
{
    if (!name) return;
    void* context = ownerContext ? ownerContext() : nullptr;
    if (ownerContext && !context) return;
    GLContextScope scope(context);
    glDeleteTextures(1, &name);
}

bool TextureUploadGL::ReadBack(uint32_t name, int32_t width, int32_t height, uint8_t* rgba)
{
    if (!name || !rgba || width < 1 || height < 1) return false;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint levelWidth = 0, levelHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
    const bool fits = levelWidth == width && levelHeight == height;
    if (fits) {
        PlainPixelStore store;
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return fits;
}

uint32_t TextureUploadGL::CreateCubeMap(int32_t side, const uint8_t* const* faces)
{
    if (!faces || side < 1) return 0;
    for (int i = 0; i < 6; ++i)
        if (!faces[i]) return 0;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &limit);
    if (side > limit) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    PlainPixelStore store;
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     faces[i]);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return name;
}
