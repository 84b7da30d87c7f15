// The OpenGL renderer: drawing a material part's display list, as surfaces from buffer objects or in immediate mode,
// and as outline, ghost, wireframe or edges by the material quality; the edge test and 2-D lines.
//
// Sections: helpers | callList and its line styles | immediate mode | buffer objects | lines
#include "ThreeDLibGL.h"

#include "Attribute.h"
#include "GLContextScope.h"
#include "KubMath.h"
#include "MeshTopology.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

// Upload marks of a display list, one per vertex stream; the two bump buffers share one.
enum Mark { MarkPositions = 0, MarkNormals, MarkBaseUV, MarkLightMapUV, MarkColours, MarkSpecularUV, MarkBump };

// A colour channel as a byte: truncated, and kept within 0..255 so a gamma above 1 saturates instead of wrapping.
uint8_t ColourByte(float v)
{
    // A NaN fails the greater-than test and gives 0. Values of 255 and up give 255, and 12.9
    // truncates to 12.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

// The one-pixel alpha texture for an alpha: alpha x 255 truncated, modulo 256 (never negative).
int AlphaIndex(float alpha)
{
    // 0.5 gives 127 and 1.0 gives 255. 1.5 gives 382, which wraps to 126. -0.1 gives -25, which
    // becomes 231.
    const float scaled = alpha * 255.0f;
    if (!std::isfinite(scaled)) return 0;
    const double whole = std::trunc(double(scaled));
    const int wrapped = int(std::fmod(whole, 256.0));
    return wrapped < 0 ? wrapped + 256 : wrapped;
}

const _D3DVECTOR& Position(const DISPLAYLIST& list, const INDEX& corner)
{
    return list.vertices[corner.vertex];
}

// Corners beyond the last full triangle are ignored, so 10 corners make 3 triangles.
uint32_t TriangleCount(const DISPLAYLIST& list)
{
    return list.cornerCount / 3;
}

void SendPosition(const DISPLAYLIST& list, const INDEX& corner)
{
    const _D3DVECTOR& p = Position(list, corner);
    glVertex3f(p.x, p.y, p.z);
}

// The current modelview matrix in the row-vector layout (the same 16 floats).
_D3DMATRIX CurrentModelView()
{
    _D3DMATRIX m;
    glGetFloatv(GL_MODELVIEW_MATRIX, &m._11);
    return m;
}

_D3DVECTOR FaceNormal(const INDEX* corners, uint32_t triangle)
{
    // A triangle's face normal is spread over its three corners: x sits in the first, y in the
    // second and z in the third.
    const INDEX* c = corners + size_t(triangle) * 3;
    return {c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent};
}

GLsizei DrawCount(const DISPLAYLIST& list)
{
    // The count is capped at the largest multiple of 3 that fits in a GLsizei. 10 corners draw 9.
    return GLsizei(std::min<uint32_t>(TriangleCount(list) * 3, uint32_t(INT32_MAX) / 3 * 3));
}

// Fills a buffer object from a temporary array of size bytes that fill writes. Pending errors are cleared first, so
// the mark says whether this upload worked; without memory for the array the mark stays unset.
void FillBuffer(uint32_t name, uint8_t& mark, size_t size, const std::function<void(uint8_t*)>& fill)
{
    // The mark is cleared first, so a failed allocation leaves it at 0.
    mark = 0;
    // A size of zero still allocates one byte, so an empty list does not count as out of memory.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!data) return;
    fill(data.get());
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), data.get(), GL_STATIC_DRAW);
    mark = glGetError() == GL_NO_ERROR ? 1 : 0;
    // The buffer is unbound again so later client arrays don't read from it by accident.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Builds a buffer while its name is 0: the name first, then the data. Answers the mark.
bool BuildBuffer(uint32_t& name, uint8_t& mark, size_t size, const std::function<void(uint8_t*)>& fill)
{
    // Once a name exists the buffer is never refilled, even after a failed upload. The mark then
    // stays 0 and the build keeps failing until deleteVBO clears the name.
    if (!name) {
        glGenBuffers(1, &name);
        FillBuffer(name, mark, size, fill);
    }
    return mark != 0;
}

// One pair of texture coordinates per corner, taken by member.
std::function<void(uint8_t*)> FillUV(const DISPLAYLIST& list, TDLUV INDEX::*member)
{
    // The lambda holds the list by reference, so it has to run while the list is alive. Each
    // corner gives 8 bytes, its u,v pair of floats.
    return [&list, member](uint8_t* out) {
        for (uint32_t k = 0; k < list.cornerCount; ++k)
            std::memcpy(out + size_t(k) * 8, &(list.corners[k].*member), 8);
    };
}

void PointTexCoords(GLenum unit, uint32_t buffer, GLint components)
{
    // The client active unit decides which unit's coordinate array is switched on. The null
    // pointer means the array starts at the beginning of the bound buffer.
    glClientActiveTexture(unit);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glTexCoordPointer(components, GL_FLOAT, 0, nullptr);
}

} // namespace

int32_t CheckEdge(uint32_t k, const INDEX* corners, const _D3DVECTOR* vertices, const _D3DVECTOR& eye)
{
    const INDEX& corner = corners[k];
    // A set top bit in edgeFlags, read as a signed 16-bit value, forces the edge on.
    if (int16_t(corner.edgeFlags) < 0) return 1;
    const _D3DVECTOR& p = vertices[corner.vertex];
    const _D3DVECTOR d{p.x - eye.x, p.y - eye.y, p.z - eye.z};
    // d points from the eye to the vertex, so a positive dot with the face normal means the
    // triangle faces away and its edges stay hidden.
    if (DotProduct(d, FaceNormal(corners, k / 3)) > 0) return 0;
    // Nothing lies across a border edge, so it shows like a silhouette.
    if (corner.neighbour < 0) return 1;
    // neighbour is a corner index in the adjacent triangle, so dividing by 3 gives that triangle.
    // The edge shows when the neighbour faces away, which makes it a silhouette.
    return DotProduct(d, FaceNormal(corners, uint32_t(corner.neighbour) / 3)) > 0 ? 1 : 0;
}

float ThreeDLibGL::colourScale() const
{
    // Brightness is clamped and gamma is not. Brightness 1.5 with gamma 1.2 gives 1.2.
    return std::clamp(brightness, 0.0f, 1.0f) * gamma;
}

// ---- callList and its line styles ---------------------------------------------------------------------------------

int32_t ThreeDLibGL::callList(void* displayList, uint32_t renderMode, uint32_t pass, int32_t style)
{
    if (!displayList) return 0;
    const DISPLAYLIST& list = *static_cast<const DISPLAYLIST*>(displayList);
    // A list that claims corners but lacks its arrays is skipped with 0.
    if (list.cornerCount > 0 && (!list.vertices || !list.corners)) return 0;
    const bool rendering = renderMode == GL_RENDER;
    const bool offset = rendering && edgeDraw;
    if (offset) {
        // The edges drawn afterwards must not be hidden by the surfaces.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // This pushes the filled surfaces back in depth, so the lines drawn later at the same
        // depth pass the depth test.
        glPolygonOffset(1, 4);
    }
    int32_t result = 0;
    // Above quality 32 the surfaces are drawn. The buffer path needs VBO and multitexture support
    // and turbo; otherwise immediate mode is used.
    if (quality > 32)
        result = caps[tdlCapsVBO] && caps[tdlCapsMultitexture] && turbo ? drawWithVBO(displayList, renderMode, pass)
                                                                        : drawWithoutVBO(displayList, renderMode, pass);
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
    // The outline is sent in selection mode as well, so it can be picked. Its yellow colour is set
    // only when rendering.
    if (style == 2) drawOutline(list, rendering);
    if (!rendering) return result;
    // Quality 50 draws the surfaces with a wireframe over them, quality 20 draws only the
    // wireframe, and quality 80 with style 1 draws a ghost. Edges come last, and only with
    // edgeDraw on.
    if (style == 1 && quality > 65)
        drawGhost(list);
    else if (quality < 66)
        drawWireframe(list);
    else if (edgeDraw) {
        // The links are written into the list, which is why the const is cast away here.
        EnsureLinks(*static_cast<DISPLAYLIST*>(displayList)); // the edge test reads the links
        drawEdges(list);
    }
    return result;
}

// Each triangle sends all three edges, so an edge shared by two triangles is drawn twice. The line
// width goes back to 1, not to what it was before.
void ThreeDLibGL::drawOutline(const DISPLAYLIST& list, bool rendering)
{
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    if (lighting) glDisable(GL_LIGHTING);
    if (texturing) glDisable(GL_TEXTURE_2D);
    glLineWidth(4);
    if (rendering) glColor4f(1, 1, 0, 1);
    glBegin(GL_LINES);
    for (uint32_t t = 0; t < TriangleCount(list); ++t) {
        const INDEX* c = &list.corners[size_t(t) * 3];
        for (int e = 0; e < 3; ++e) {
            SendPosition(list, c[e]);
            SendPosition(list, c[(e + 1) % 3]);
        }
    }
    glEnd();
    glLineWidth(1);
    if (lighting) glEnable(GL_LIGHTING);
    if (texturing) glEnable(GL_TEXTURE_2D);
}

void ThreeDLibGL::drawGhost(const DISPLAYLIST& list)
{
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    if (lighting) glDisable(GL_LIGHTING);
    // The ghost is unlit: the diffuse colour is times gamma only, without brightness.
    glColor4f(gamma * diffuse[0], gamma * diffuse[1], gamma * diffuse[2], diffuse[3]);
    const bool black = diffuse[0] == 0 && diffuse[1] == 0 && diffuse[2] == 0 && diffuse[3] == 1;
    GLboolean texturing = GL_FALSE;
    GLfloat lineWidth = 1;
    if (black) {
        texturing = glIsEnabled(GL_TEXTURE_2D);
        if (texturing) glDisable(GL_TEXTURE_2D);
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        glLineWidth(4);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    for (uint32_t t = 0; t < TriangleCount(list); ++t) {
        const INDEX* c = &list.corners[size_t(t) * 3];
        // Triangles whose first corner normal is nearly zero are skipped.
        if (Magnitude(c[0].normal) <= 0.001f) continue;
        for (int i = 0; i < 3; ++i) {
            glTexCoord2f(c[i].baseUV.u, c[i].baseUV.v);
            glNormal3f(c[i].normal.x, c[i].normal.y, c[i].normal.z);
            SendPosition(list, c[i]);
        }
    }
    glEnd();
    if (black) {
        if (texturing) glEnable(GL_TEXTURE_2D);
        glLineWidth(lineWidth);
    }
    if (lighting) glEnable(GL_LIGHTING);
    // Culling is turned on and fill mode restored, whatever state they had on entry.
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void ThreeDLibGL::drawWireframe(const DISPLAYLIST& list)
{
    // With a nonzero prjMode culling is switched off, so back faces show their lines too.
    // Otherwise culling stays as it was.
    const bool parallel = prjMode != 0;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (parallel) glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(gamma * diffuse[0], gamma * diffuse[1], gamma * diffuse[2], diffuse[3]);
    glBegin(GL_TRIANGLES);
    for (uint32_t k = 0; k < TriangleCount(list) * 3; ++k)
        SendPosition(list, list.corners[k]);
    glEnd();
    // Lighting comes back on, but texturing stays off for the caller to restore.
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (parallel) glEnable(GL_CULL_FACE);
}

void ThreeDLibGL::drawEdges(const DISPLAYLIST& list)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // The eye in the part's own coordinates.
    _D3DMATRIX inverse;
    // In the row-vector layout the inverse modelview's translation row is the eye position in
    // object space.
    InvertMatrix(inverse, CurrentModelView());
    const _D3DVECTOR eye{inverse._41, inverse._42, inverse._43};
    glColor3f(edgeColor[0], edgeColor[1], edgeColor[2]);
    glBegin(GL_TRIANGLES);
    for (uint32_t k = 0; k < TriangleCount(list) * 3; ++k) {
        // In line mode OpenGL draws an edge only when its starting vertex has the edge flag set.
        // So CheckEdge on corner k decides the edge from k to the next corner.
        glEdgeFlag(CheckEdge(k, list.corners.get(), list.vertices, eye) ? GL_TRUE : GL_FALSE);
        SendPosition(list, list.corners[k]);
    }
    glEnd();
    // The flag goes back to true so later line-mode polygons show all their edges.
    glEdgeFlag(GL_TRUE);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// ---- Immediate mode -----------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::drawWithoutVBO(void* displayList, uint32_t renderMode, uint32_t pass)
{
    // Only passes 3 and 4 draw anything.
    if (!displayList || (pass != 3 && pass != 4)) return 0;
    const DISPLAYLIST& list = *static_cast<const DISPLAYLIST*>(displayList);
    if (list.cornerCount > 0 && (!list.vertices || !list.corners)) return 0;
    const uint32_t corners = TriangleCount(list) * 3;

    if (renderMode == GL_SELECT) {
        // Only triangles facing the eye: their first corner normal in eye space points towards it.
        glDisable(GL_LIGHTING);
        _D3DMATRIX inverse;
        InvertMatrix(inverse, CurrentModelView());
        glBegin(GL_TRIANGLES);
        for (uint32_t k = 0; k < corners; k += 3) {
            const _D3DVECTOR& n = list.corners[k].normal;
            // For a modelview that only rotates, the inverse's third row equals the modelview's
            // third column, so this is the normal's eye-space z. Triangles below 0.0001 are kept,
            // including edge-on ones at 0.
            const float eyeZ = n.x * inverse.m[2][0] + n.y * inverse.m[2][1] + n.z * inverse.m[2][2];
            if (eyeZ >= 0.0001f) continue;
            for (uint32_t i = 0; i < 3; ++i)
                SendPosition(list, list.corners[k + i]);
        }
        glEnd();
        glEnable(GL_LIGHTING);
        return 0;
    }

    // Vertex colours are multiplied by the scale: with f = 1.2 a channel of 200 becomes 240, and
    // 250 saturates at 255.
    const float f = colourScale();
    if (list.hasVertexColours) {
        glDisable(GL_LIGHTING);
        // Alpha comes from the material's diffuse alpha, not from the vertices, and it is not
        // scaled.
        const uint8_t alpha = ColourByte(diffuse[3] * 255.0f);
        glBegin(GL_TRIANGLES);
        for (uint32_t k = 0; k < corners; ++k) {
            const INDEX& c = list.corners[k];
            glTexCoord2f(c.baseUV.u, c.baseUV.v);
            glColor4ub(ColourByte(c.colour[0] * f), ColourByte(c.colour[1] * f), ColourByte(c.colour[2] * f), alpha);
            SendPosition(list, c);
        }
        glEnd();
        glEnable(GL_LIGHTING);
    } else if (lightMapTexture) {
        glDisable(GL_LIGHTING);
        // Unlit, a grey of f with the material alpha modulates both texture stages.
        glColor4f(f, f, f, diffuse[3]);
        glBegin(GL_TRIANGLES);
        for (uint32_t k = 0; k < corners; ++k) {
            const INDEX& c = list.corners[k];
            glMultiTexCoord2f(GL_TEXTURE0, c.baseUV.u, c.baseUV.v);
            glMultiTexCoord2f(GL_TEXTURE1, c.lightMapUV.u, c.lightMapUV.v);
            SendPosition(list, c);
        }
        glEnd();
        glEnable(GL_LIGHTING);
    } else {
        glBegin(GL_TRIANGLES);
        for (uint32_t k = 0; k < corners; ++k) {
            const INDEX& c = list.corners[k];
            // The order follows bindTextureEx: specular coordinates first, then the bump pair,
            // then the base texture.
            if (specularTexture) {
                glTexCoord2f(c.specularUV.u, c.specularUV.v);
                glNormal3f(c.normal.x, c.normal.y, c.normal.z);
            } else if (bumpTexture) {
                // The normalisation map looks up the direction straight out of the surface.
                glMultiTexCoord3f(GL_TEXTURE0, 0, 0, 1);
                glMultiTexCoord2f(GL_TEXTURE1, c.bumpUV.u, c.bumpUV.v);
            } else {
                glTexCoord2f(c.baseUV.u, c.baseUV.v);
                glNormal3f(c.normal.x, c.normal.y, c.normal.z);
            }
            SendPosition(list, c);
        }
        glEnd();
    }
    return 0;
}

// ---- Buffer objects -----------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::buildBuffers(DISPLAYLIST& list, bool preLit)
{
    // The buffers hold one entry per corner, with no indices. For 300 corners positions take 3600
    // bytes, a UV set 2400 and colours 1200.
    const size_t c = list.cornerCount;
    uint32_t* b = list.buffers;
    uint8_t* mark = list.bufferFilled;
    // The names made here live in this context.
    if (list.nameDeleter != nameDeleter) list.nameDeleter = nameDeleter;

    const bool positions = BuildBuffer(b[DISPLAYLIST::BufferPositions], mark[MarkPositions], c * 12, [&](uint8_t* out) {
        for (size_t k = 0; k < c; ++k)
            std::memcpy(out + k * 12, &Position(list, list.corners[k]), 12);
    });
    const bool base = BuildBuffer(b[DISPLAYLIST::BufferBaseUV], mark[MarkBaseUV], c * 8, FillUV(list, &INDEX::baseUV));
    // Positions and base UVs are needed by every path, so a failure there returns -1 at once.
    if (!positions || !base) return -1;

    if (preLit) {
        const float f = colourScale();
        if (!b[DISPLAYLIST::BufferColours]) {
            glGenBuffers(1, &b[DISPLAYLIST::BufferColours]);
            // A start factor of -1 makes the first pass fill the colours.
            list.bufferFactor = -1.0f;
        }
        // The colours carry the colour scale, so a change of gamma or brightness refills them.
        if (f != list.bufferFactor) {
            FillBuffer(b[DISPLAYLIST::BufferColours], mark[MarkColours], c * 4, [&](uint8_t* out) {
                for (size_t k = 0; k < c; ++k) {
                    const uint8_t* rgb = list.corners[k].colour;
                    const uint8_t colour[4] = {ColourByte(rgb[0] * f), ColourByte(rgb[1] * f), ColourByte(rgb[2] * f),
                                               255};
                    std::memcpy(out + k * 4, colour, 4);
                }
            });
            list.bufferFactor = f;
        }
        if (!mark[MarkColours]) return -1;
    } else if (lightMapTexture) {
        if (!BuildBuffer(b[DISPLAYLIST::BufferLightMapUV], mark[MarkLightMapUV], c * 8,
                         FillUV(list, &INDEX::lightMapUV)))
            return -1;
    }
    if (specularTexture &&
        !BuildBuffer(b[DISPLAYLIST::BufferSpecularUV], mark[MarkSpecularUV], c * 8, FillUV(list, &INDEX::specularUV)))
        return -1;
    if (bumpTexture) {
        // The two bump buffers are built together and share one mark. The mark is recomputed only
        // while either name is still 0.
        if (!b[DISPLAYLIST::BufferBumpUV] || !b[DISPLAYLIST::BufferBumpCube]) {
            uint8_t uvMark = 1, cubeMark = 1;
            BuildBuffer(b[DISPLAYLIST::BufferBumpUV], uvMark, c * 8, FillUV(list, &INDEX::bumpUV));
            BuildBuffer(b[DISPLAYLIST::BufferBumpCube], cubeMark, c * 12, [&](uint8_t* out) {
                const float up[3] = {0, 0, 1};
                for (size_t k = 0; k < c; ++k)
                    std::memcpy(out + k * 12, up, 12);
            });
            mark[MarkBump] = uvMark && cubeMark ? 1 : 0;
        }
        if (!mark[MarkBump]) return -1;
    }
    // Normals are built only for the lit path, the one with no prelit colours and no light map.
    if (!preLit && !lightMapTexture &&
        !BuildBuffer(b[DISPLAYLIST::BufferNormals], mark[MarkNormals], c * 12, [&](uint8_t* out) {
            for (size_t k = 0; k < c; ++k)
                std::memcpy(out + k * 12, &list.corners[k].normal, 12);
        }))
        return -1;
    return 0;
}

void ThreeDLibGL::drawBuffers(const DISPLAYLIST& list, bool select, bool preLit)
{
    const uint32_t* b = list.buffers;
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, b[DISPLAYLIST::BufferPositions]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // Selection, prelit colours and light maps all draw unlit, and lighting comes back on at the
    // end.
    const bool restoreLighting = select || preLit || lightMapTexture;
    if (restoreLighting) glDisable(GL_LIGHTING);

    if (select) {
        // Positions only.
    } else if (preLit) {
        if (baseTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, baseTexture);
            glEnable(GL_TEXTURE_2D);
            PointTexCoords(GL_TEXTURE0, b[DISPLAYLIST::BufferBaseUV], 2);
        }
        // The material's alpha multiplies the opaque vertex colours through a one-pixel texture.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, alphaTextures[AlphaIndex(diffuse[3])]);
        glEnable(GL_TEXTURE_2D);
        // The alpha texture reuses the base UVs. With a single pixel every coordinate gives the
        // same texel.
        PointTexCoords(GL_TEXTURE1, b[DISPLAYLIST::BufferBaseUV], 2);
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, b[DISPLAYLIST::BufferColours]);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    } else if (lightMapTexture) {
        const float f = colourScale();
        glColor4f(f, f, f, diffuse[3]);
        if (baseTexture) PointTexCoords(GL_TEXTURE0, b[DISPLAYLIST::BufferBaseUV], 2);
        PointTexCoords(GL_TEXTURE1, b[DISPLAYLIST::BufferLightMapUV], 2);
    } else if (bumpTexture) {
        PointTexCoords(GL_TEXTURE0, b[DISPLAYLIST::BufferBumpCube], 3);
        PointTexCoords(GL_TEXTURE1, b[DISPLAYLIST::BufferBumpUV], 2);
    } else {
        PointTexCoords(GL_TEXTURE0, specularTexture ? b[DISPLAYLIST::BufferSpecularUV] : b[DISPLAYLIST::BufferBaseUV],
                       2);
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, b[DISPLAYLIST::BufferNormals]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
    }

    glDrawArrays(GL_TRIANGLES, 0, DrawCount(list));

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Unit 1 is cleared first so that unit 0 is left as the client active unit.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glClientActiveTexture(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The prelit path unbinds unit 1 and rebinds baseTexture, which may be 0, on unit 0.
    if (preLit && !select) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, baseTexture);
    }
    if (restoreLighting) glEnable(GL_LIGHTING);
}

int32_t ThreeDLibGL::drawWithVBO(void* displayList, uint32_t renderMode, uint32_t pass)
{
    if (!displayList) return 0;
    DISPLAYLIST& list = *static_cast<DISPLAYLIST*>(displayList);
    if (list.cornerCount > 0 && (!list.vertices || !list.corners)) return 0;
    const bool preLit = list.hasVertexColours != 0;
    // Buffers are built for every pass, even ones that don't draw, so a build failure returns -1
    // through callList.
    if (buildBuffers(list, preLit) != 0) return -1;
    if (pass != 3 && pass != 4) return 0;
    drawBuffers(list, renderMode == GL_SELECT, preLit);
    return 0;
}

void ThreeDLibGL::deleteVBO(void* displayList, uint32_t mask)
{
    if (!displayList) return;
    // Without a context the names went with it.
    GLContextScope scope(context);
    uint32_t* b = static_cast<DISPLAYLIST*>(displayList)->buffers;
    auto drop = [this, b](int slot) {
        if (b[slot] && context) glDeleteBuffers(1, &b[slot]);
        // The slot is zeroed even without a context, so the next buildBuffers makes a new name and
        // fills it again.
        b[slot] = 0;
    };
    // The bits map 1 to positions, 2 to normals, 4 to base UVs, 8 to both bump buffers, 16 to the
    // light map and 32 to specular.
    if (mask & 1) drop(DISPLAYLIST::BufferPositions);
    if (mask & 2) drop(DISPLAYLIST::BufferNormals);
    if (mask & 4) drop(DISPLAYLIST::BufferBaseUV);
    if (mask & 8) {
        drop(DISPLAYLIST::BufferBumpUV);
        drop(DISPLAYLIST::BufferBumpCube);
    }
    if (mask & 16) drop(DISPLAYLIST::BufferLightMapUV);
    if (mask & 32) drop(DISPLAYLIST::BufferSpecularUV);
}

// ---- Lines --------------------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::line(float x1, float y1, float x2, float y2, uint32_t argb, float width)
{
    glLineWidth(width);
    // The alpha byte is ignored: 0xFF336699 draws red 0x33, green 0x66, blue 0x99.
    glColor3ub(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    // The width goes back to 1, not to the width in force before the call.
    glLineWidth(1);
    return 0;
}
