// Depth-sorted translucency and the environment-map passes. Translucent room parts are sorted one by one (walls
// and glass overlap each other); a piece of furniture is one record at the depth of its nearest translucent part.
// The records live in the player's sortBuffer, whose size is the capacity; sortBufferSize is the fill count.
//
// Sections: records | sorted translucency | environment maps
#include "QenPlyr.h"

#include "Color.h"
#include "DrawRules.h"
#include "KubMath.h"
#include "SortRecords.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <new>

namespace
{

// ---- Records ------------------------------------------------------------------------------------------------------

DepthRecord* RecordsOf(std::vector<uint8_t>& buffer)
{
    return std::launder(reinterpret_cast<DepthRecord*>(buffer.data()));
}

// Appends the records of the translucent parts of one object; false once the buffer is full.
class RecordWriter
{
public:
    explicit RecordWriter(std::vector<uint8_t>& buffer) : bytes(buffer.data()), capacity(DepthRecordCapacity(buffer)) {}
    bool Add(kubObject* object, kubAttribute* part, float depth)
    {
        if (count >= capacity) return false;
        new (bytes + count * sizeof(DepthRecord)) DepthRecord{object, part, object->fileIndex, depth};
        ++count;
        return true;
    }
    std::size_t Count() const { return count; }

private:
    uint8_t* bytes;
    std::size_t capacity;
    std::size_t count = 0;
};

// The records of one object: one per translucent part of a room, one at the nearest part for anything else.
void CollectObject(CQenPlyr& p, kubObject& object, kubModel& geometry, RecordWriter& out)
{
    _D3DMATRIX worldView;
    MultiplyMatrix(worldView, draw::WorldOf(p, object, geometry), p.camera.viewMatrix);
    const bool room = !(geometry.roomKind & RoomKindModel);
    bool any = false;
    float nearest = 0;
    for (uint32_t i = 0; i < geometry.attributeCount; ++i) {
        kubAttribute& part = geometry.attributes[i];
        bool seeThroughFloor = false;
        if (FloatToBYTE(draw::PartAlpha(p, part, seeThroughFloor) * p.draw.objectAlpha) == 255) continue;
        const _D3DVECTOR centre{(part.boxMin.x + part.boxMax.x) * 0.5f, (part.boxMin.y + part.boxMax.y) * 0.5f,
                                (part.boxMin.z + part.boxMax.z) * 0.5f};
        _D3DVECTOR inView;
        TransformVector(inView, centre, worldView);
        if (room) {
            if (!out.Add(&object, &part, inView.z)) return;
        } else if (!any || inView.z < nearest) {
            nearest = inView.z;
            any = true;
        }
    }
    if (any) out.Add(&object, nullptr, nearest);
}

// Calls draw(part, world) for each record in order: its part, or every part of its object's model.
template <class DrawPart> void WalkRecords(CQenPlyr& p, bool withObjectAlpha, DrawPart drawPart)
{
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(p.sceneDraw.sortBufferSize, 0)),
                                                    DepthRecordCapacity(p.sceneDraw.sortBuffer));
    const DepthRecord* records = RecordsOf(p.sceneDraw.sortBuffer);
    const kubObject* previous = nullptr;
    kubModel* geometry = nullptr;
    _D3DMATRIX world = IDENTITYMATRIX;
    bool drawn = true;
    for (std::size_t i = 0; i < count; ++i) {
        const DepthRecord& record = records[i];
        if (record.object != previous) {
            previous = record.object;
            geometry = draw::GeometryOf(*record.object);
            p.draw.objectAlpha = 1.0f;
            drawn = geometry && (!withObjectAlpha || draw::SetObjectAlpha(p, *record.object, *geometry));
            if (geometry) world = draw::WorldOf(p, *record.object, *geometry);
        }
        if (!drawn) continue;
        if (record.part) {
            drawPart(*record.part, world);
            continue;
        }
        for (uint32_t k = 0; k < geometry->attributeCount; ++k)
            drawPart(geometry->attributes[k], world);
    }
    p.draw.objectAlpha = 1.0f;
}

// ---- Environment maps ---------------------------------------------------------------------------------------------

// The additive state of the environment pass, and what it puts back.
class EnvironmentPass
{
public:
    explicit EnvironmentPass(CQenPlyr& player) : p(player)
    {
        // Generated coordinates run -1..1; the texture wants 0..1.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.5f, 0.5f, 0.0f);
        glScalef(0.5f, 0.5f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        ThreeDLib& r = *p.renderer;
        r.blendEnable(1);
        r.blendFunc(ThreeDLib::tdlBlendSrcAlpha, ThreeDLib::tdlBlendOne);
        r.depthMask(0);
        // The software renderer pulls the reflection a little towards the camera.
        generic = r.isGeneric() != 0;
        if (generic) {
            GLfloat projection[16];
            glMatrixMode(GL_PROJECTION);
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            savedDepthOffset = projection[14];
            projection[14] -= 0.0001f;
            glLoadMatrixf(projection);
            glMatrixMode(GL_MODELVIEW);
        }
        p.draw.envMapPass = 1;
    }
    ~EnvironmentPass()
    {
        p.draw.envMapPass = 0;
        ThreeDLib& r = *p.renderer;
        if (generic) {
            GLfloat projection[16];
            glMatrixMode(GL_PROJECTION);
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            projection[14] = savedDepthOffset;
            glLoadMatrixf(projection);
            glMatrixMode(GL_MODELVIEW);
        }
        r.depthMask(1);
        r.blendFunc(ThreeDLib::tdlBlendSrcAlpha, ThreeDLib::tdlBlendInvSrcAlpha);
        r.blendEnable(0);
        r.disable(GL_TEXTURE_GEN_S);
        r.disable(GL_TEXTURE_GEN_T);
        r.disable(GL_TEXTURE_GEN_R);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    EnvironmentPass(const EnvironmentPass&) = delete;
    EnvironmentPass& operator=(const EnvironmentPass&) = delete;

private:
    CQenPlyr& p;
    bool generic = false;
    GLfloat savedDepthOffset = 0;
};

} // namespace

// ---- Sorted translucency ------------------------------------------------------------------------------------------

void CQenPlyr::SortAndDrawSemitrans()
{
    if (sceneDraw.sortBuffer.empty() || !renderer) return;
    RecordWriter out(sceneDraw.sortBuffer);
    for (uint32_t slot = 0; slot < objects.Size(); ++slot) {
        kubObject* object = objects.objects[slot].get();
        // An object hidden from view stays hidden here too.
        if (!object || object->deleted || !object->visible) continue;
        kubModel* geometry = draw::GeometryOf(*object);
        if (!geometry) continue;
        if (draw::SetObjectAlpha(*this, *object, *geometry)) CollectObject(*this, *object, *geometry, out);
        draw.objectAlpha = 1.0f;
    }
    sceneDraw.sortBufferSize = int32_t(out.Count());
    if (sceneDraw.sortBufferSize == 0) return;
    StableSortRecords(RecordsOf(sceneDraw.sortBuffer), out.Count(), Zcompare);

    renderer->blendEnable(1);
    draw.translucencyPass = 4;
    WalkRecords(*this, true, [this](kubAttribute& part, const _D3DMATRIX& world) { DrawAttribute(part, world); });
    renderer->blendEnable(0);
}

// ---- Environment maps ---------------------------------------------------------------------------------------------

void CQenPlyr::DrawEnvMap()
{
    if (!sceneDraw.envTexture || !display.envMapping || !renderer) return;
    EnvironmentPass pass(*this);
    for (uint32_t slot = 0; slot < objects.Size(); ++slot)
        if (kubObject* object = objects.objects[slot].get()) DrawObject(object);
}

void CQenPlyr::SortAndDrawEnvmap()
{
    if (sceneDraw.sortBuffer.empty() || sceneDraw.sortBufferSize <= 0 || !sceneDraw.envTexture || !display.envMapping ||
        !renderer)
        return;
    EnvironmentPass pass(*this);
    WalkRecords(*this, false, [this](kubAttribute& part, const _D3DMATRIX& world) { DrawAttribute(part, world); });
}
