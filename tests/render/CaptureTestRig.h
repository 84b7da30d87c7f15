// A player on an offscreen renderer for the off-screen image tests, a room of coloured walls around the camera
// built in code, and readers of the image files the player hands out (PNG, JPEG, TIFF sizes, base64).
#pragma once

#include "KubMath.h"
#include "LoadTestPlayer.h"
#include "OffscreenGL.h"
#include "RecordingRenderer.h"
#include "SceneObject.h"
#include "TextureManager.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// An initialised player with a loaded scene on a renderer of width x height drawing through multisampled frame
// buffers or into the window. The player's window record is the renderer's, so the player sees the same size.
template <class Renderer = RecordingRenderer> struct CaptureRig {
    explicit CaptureRig(bool framebuffers = false, int32_t width = 64, int32_t height = 48)
    {
        record = LayerWindow(&layerStandIn, width, height);
        gl = new Renderer(framebuffers);
        initResult = gl->init(&record);
        player.renderer = gl;
        player.host.window = &record;
        player.nav.uienable = 0;
        player.host.initialized = 1;
        player.scene.sceneLoaded = 1;
        player.SetViewMatrix(IDENTITYMATRIX);
        gl->background(0, 0, 0);
        player.objects.ReAllocate(32);
    }

    // One unlit part: the quad (x0, y0)..(x1, y1) at depth 10 in front of the eye, turned by the matrix (row
    // vectors) and coloured.
    void AddFace(float x0, float y0, float x1, float y1, const _D3DMATRIX& turn, Rgba colour)
    {
        TestMesh mesh;
        mesh.AddQuad(x0, y0, x1, y1, 10, colour);
        kubModel* model = player.objects.AddModel(0, int32_t(player.objects.nextSlot));
        ASSERT_TRUE(model && model->Create(1, 4, nullptr));
        _D3DVECTOR boxMin{1e9f, 1e9f, 1e9f}, boxMax{-1e9f, -1e9f, -1e9f};
        for (int v = 0; v < 4; ++v) {
            const _D3DVECTOR& p = mesh.vertices[size_t(v)];
            const _D3DVECTOR q{p.x * turn._11 + p.y * turn._21 + p.z * turn._31,
                               p.x * turn._12 + p.y * turn._22 + p.z * turn._32,
                               p.x * turn._13 + p.y * turn._23 + p.z * turn._33};
            model->vertices[v] = q;
            boxMin = {std::min(boxMin.x, q.x), std::min(boxMin.y, q.y), std::min(boxMin.z, q.z)};
            boxMax = {std::max(boxMax.x, q.x), std::max(boxMax.y, q.y), std::max(boxMax.z, q.z)};
        }
        auto corners = std::make_unique<INDEX[]>(mesh.corners.size());
        std::memcpy(corners.get(), mesh.corners.data(), mesh.corners.size() * sizeof(INDEX));
        kubAttribute& part = model->attributes[0];
        part.displayList = std::make_shared<DISPLAYLIST>(4, model->vertices.get(), uint32_t(mesh.corners.size()),
                                                         std::move(corners), 1u);
        part.colour[0] = part.colour[1] = part.colour[2] = part.colour[3] = 1;
        part.boxMin = boxMin;
        part.boxMax = boxMax;
    }

    // Walls 10 units away on every side: front (+z) red, +x green, -x yellow, back magenta for x > 0 and blue for
    // x < 0, ceiling white, floor grey.
    void BuildRoom()
    {
        _D3DMATRIX turn;
        AddFace(-10, -10, 10, 10, IDENTITYMATRIX, kRed);
        D3DUtil_SetRotateYMatrix(turn, -1.5707963f);
        AddFace(-10, -10, 10, 10, turn, kGreen);
        D3DUtil_SetRotateYMatrix(turn, 1.5707963f);
        AddFace(-10, -10, 10, 10, turn, kYellow);
        D3DUtil_SetRotateYMatrix(turn, 3.1415927f);
        AddFace(0, -10, 10, 10, turn, kBlue);
        AddFace(-10, -10, 0, 10, turn, kMagenta);
        D3DUtil_SetRotateXMatrix(turn, 1.5707963f);
        AddFace(-10, -10, 10, 10, turn, kWhite);
        D3DUtil_SetRotateXMatrix(turn, -1.5707963f);
        AddFace(-10, -10, 10, 10, turn, kGrey);
    }

    // A blue square in front of the red wall, up and to the left of the middle of a 64 x 48 view.
    void AddMarker()
    {
        _D3DMATRIX nearer = IDENTITYMATRIX;
        nearer._11 = nearer._22 = nearer._33 = 0.9f;
        AddFace(-6, 2, -2, 6, nearer, kBlue);
    }

    // The view as presented.
    PixelImage Frame()
    {
        player.DrawHwnd(1, 1, 1);
        int32_t w = 0, h = 0;
        void* view = gl->getDC();
        CocGetDrawableSize(view, &w, &h);
        return PixelImage(w, h, CocGetDrawablePixels(view));
    }

    // RenderToMemory of width x height.
    PixelImage Rendered(int32_t width, int32_t height)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
        player.RenderToMemory(width, height, pixels.data());
        return PixelImage(width, height, pixels.data());
    }

    static constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255};
    static constexpr Rgba kBlue{0, 0, 255, 255}, kMagenta{255, 0, 255, 255};
    static constexpr Rgba kWhite{255, 255, 255, 255}, kGrey{128, 128, 128, 255};

    PluginWindow record;
    int layerStandIn = 0;
    int32_t initResult = -1;
    LoadTestPlayer player; // owns gl
    Renderer* gl = nullptr;
};

inline bool Near(Rgba p, Rgba want, int tolerance = 4)
{
    return NearColour(p, want.r, want.g, want.b, tolerance);
}

// ---- Image files ----

inline std::vector<uint8_t> FromBase64(const std::string& text);
inline int FirstQuantiser(const std::vector<uint8_t>& file);

// A PNG file's pixels, rows bottom-up; an empty image when it does not decode.
inline PixelImage DecodePng(const std::vector<uint8_t>& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (file.empty() || !png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image)); // bottom-up
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) return {};
    return PixelImage(int32_t(image.width), int32_t(image.height), pixels.data());
}

// A JPEG file's pixels, rows bottom-up; an empty image when it does not decode.
inline PixelImage DecodeJpeg(const std::vector<uint8_t>& file)
{
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    PixelImage out;
    if (!file.empty() && tjDecompressHeader3(decoder, file.data(), (unsigned long)file.size(), &width, &height,
                                             &subsampling, &colourspace) == 0) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        if (tjDecompress2(decoder, file.data(), (unsigned long)file.size(), pixels.data(), width, 0, height, TJPF_RGBA,
                          TJFLAG_BOTTOMUP) == 0)
            out = PixelImage(width, height, pixels.data());
    }
    tjDestroy(decoder);
    return out;
}

// The first value of a JPEG file's first quantisation table; 0 when there is none.
inline int FirstQuantiser(const std::vector<uint8_t>& file)
{
    for (size_t i = 2; i + 5 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDB) return file[i + 5];
    return 0;
}

// The first quantiser of the player's own JPEG export at that page quality.
inline int ExportFirstQuantiser(int quality)
{
    std::vector<uint8_t> grey(8 * 8 * 4, 128);
    char* text = TextureManager::SaveRawBitsToBase64("jpg", grey.data(), 8, 8, quality, 0);
    const std::string copy = text ? text : "";
    delete[] text;
    return FirstQuantiser(FromBase64(copy));
}

// Width and height from a TIFF file's first directory; 0, 0 when it cannot be read.
inline std::pair<uint32_t, uint32_t> TiffSize(const std::vector<uint8_t>& f)
{
    if (f.size() < 8) return {0, 0};
    const bool little = f[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > f.size()) return 0;
        return little ? f[at] | f[at + 1] << 8 : f[at] << 8 | f[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t {
        if (at + 4 > f.size()) return 0;
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const size_t directory = u32(4);
    std::pair<uint32_t, uint32_t> size{0, 0};
    for (uint32_t k = 0, n = u16(directory); k < n; ++k) {
        const size_t entry = directory + 2 + size_t(k) * 12;
        const uint32_t value = u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
        if (u16(entry) == 256) size.first = value;
        if (u16(entry) == 257) size.second = value;
    }
    return size;
}

// Bytes of base64 text (standard alphabet, no line breaks).
inline std::vector<uint8_t> FromBase64(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue;
        bits = bits << 6 | uint32_t(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}
