// A player drawing into an offscreen renderer that records its calls, and a small scene built in code: models of
// flat quads facing the eye (which looks along +z from the origin) and a light shining from the eye.
#pragma once

#include "KubMath.h"
#include "OffscreenGL.h"
#include "RecordingRenderer.h"
#include "SceneObject.h"
#include "SortRecords.h"
#include "TestPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class FrameRig
{
public:
    // An initialised player with a loaded (empty) scene on a renderer of width x height; framebuffers chooses the
    // multisampled frame buffers or drawing into the window, which has an accumulation buffer.
    explicit FrameRig(bool framebuffers = false, int32_t width = 64, int32_t height = 48)
    {
        record = LayerWindow(&layerStandIn, width, height);
        gl = new RecordingRenderer(framebuffers);
        initResult = gl->init(&record);
        player.renderer = gl;
        player.host.initialized = 1;
        player.scene.sceneLoaded = 1;
        player.SetViewMatrix(IDENTITYMATRIX);
        gl->background(0, 0, 0);
        player.objects.ReAllocate(32);
    }

    // A model of one part per quad (x0, y0)..(x1, y1) at depth z with that colour and alpha; its part boxes are the
    // quads' boxes.
    struct Quad {
        float x0, y0, x1, y1, z;
        float r, g, b, a;
    };
    kubModel* AddModel(const std::vector<Quad>& quads, uint32_t roomKind = RoomKindModel)
    {
        kubModel* model = player.objects.AddModel(0, int32_t(player.objects.nextSlot));
        EXPECT_TRUE(model && model->Create(uint32_t(quads.size()), uint32_t(quads.size() * 4), nullptr));
        model->roomKind = roomKind;
        for (size_t i = 0; i < quads.size(); ++i) {
            const Quad& q = quads[i];
            TestMesh mesh;
            mesh.AddQuad(q.x0, q.y0, q.x1, q.y1, q.z);
            for (size_t v = 0; v < 4; ++v)
                model->vertices[i * 4 + v] = mesh.vertices[v];
            auto corners = std::make_unique<INDEX[]>(mesh.corners.size());
            for (size_t c = 0; c < mesh.corners.size(); ++c) {
                corners[c] = mesh.corners[c];
                corners[c].vertex += uint32_t(i * 4);
            }
            kubAttribute& part = model->attributes[i];
            part.displayList = std::make_shared<DISPLAYLIST>(model->vertexCount, model->vertices.get(),
                                                             uint32_t(mesh.corners.size()), std::move(corners));
            part.colour[0] = q.r;
            part.colour[1] = q.g;
            part.colour[2] = q.b;
            part.colour[3] = q.a;
            part.specular[0] = part.specular[1] = part.specular[2] = 0;
            part.boxMin = {q.x0, q.y0, q.z};
            part.boxMax = {q.x1, q.y1, q.z};
        }
        return model;
    }

    // A white directional light shining along +z, from the eye onto the quads.
    kubLight* AddEyeLight()
    {
        kubLight* light = player.objects.AddLight(0, int32_t(player.objects.nextSlot));
        EXPECT_NE(light, nullptr);
        return light;
    }

    // A one-page texture of one colour, owned by the player's texture cache.
    Texture* SolidTexture(Rgba colour)
    {
        Texture* texture = player.textures.Add();
        const std::vector<uint8_t> pixels = {colour.r, colour.g, colour.b, colour.a};
        texture->pages[0].textureName = MakeTexture(1, 1, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return texture;
    }

    // Room in the sort buffer for records (sized by the record, as the scene appender sizes it).
    void SortRoom(size_t records) { player.sceneDraw.sortBuffer.assign(records * sizeof(DepthRecord), 0); }

    // A full frame, presented, as the drawable shows it.
    PixelImage Frame()
    {
        player.DrawHwnd(1, 1, 1);
        return Shown();
    }
    PixelImage Shown()
    {
        int32_t w = 0, h = 0;
        void* view = gl->getDC();
        CocGetDrawableSize(view, &w, &h);
        return PixelImage(w, h, CocGetDrawablePixels(view));
    }

    PluginWindow record;
    int layerStandIn = 0;
    int32_t initResult = -1;
    TestPlayer player;               // owns gl
    RecordingRenderer* gl = nullptr; // borrowed from player
};

// The recorded calls whose names are listed, in call order, joined by spaces.
inline std::string CallsNamed(const RecordingRenderer& gl, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& call : gl.calls)
        for (const std::string& name : names)
            if (call.compare(0, name.size() + 1, name + "(") == 0) text += (text.empty() ? "" : " ") + call;
    return text;
}

inline bool IsBlack(Rgba p)
{
    return p.r < 8 && p.g < 8 && p.b < 8;
}
