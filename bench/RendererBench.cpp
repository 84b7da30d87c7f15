// One frame of a lit, textured scene drawn through the renderer's buffer-object path, against the floor: the same
// triangles drawn straight from buffer objects with the same state in the same context. Goal: at most 1.3 x the
// floor at 10k, 100k and 500k triangles. RendererOverBare draws both in turn within each iteration, so a busy
// machine slows both alike, and reports the ratio.
#include "OffscreenGL.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int32_t kSide = 256;

// The context, light, material and texture both paths draw with, a grid of quads over the view at depth 10 (about
// the given number of triangles, facing the eye), and the floor's own buffers of the same triangles.
class Scene
{
public:
    explicit Scene(int64_t triangles) : context(kSide, kSide, false)
    {
        ThreeDLibGL& gl = context.gl();
        gl.setView(&IDENTITYMATRIX._11);
        gl.setWorld(&IDENTITYMATRIX._11);
        LightFromEye();
        texture = MakeTexture(2, 2, {255, 255, 255, 255, 200, 200, 200, 255, 200, 200, 200, 255, 255, 255, 255, 255});
        gl.materialDiffuse(0.8f, 0.6f, 0.4f, 1);
        gl.materialQuality(100);
        gl.bindTexture(texture);

        const int cells = std::max(1, int(std::lround(std::sqrt(double(triangles) / 2))));
        const float step = 12.0f / float(cells);
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const float x = -6 + step * float(i), y = -6 + step * float(j);
                mesh.AddQuad(x, y, x + step, y + step, 10);
            }
        MakeFloorBuffers();
        DrawThroughRenderer(); // builds the renderer's buffers
        DrawBare();
    }

    ~Scene()
    {
        glDeleteBuffers(3, buffers);
        glDeleteTextures(1, &texture);
    }

    void DrawThroughRenderer()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        context.gl().callList(&mesh.List(), GL_RENDER, 4, 0);
        glFinish();
    }

    void DrawBare()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(mesh.corners.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }

    double Triangles() const { return double(mesh.corners.size() / 3); }

private:
    void MakeFloorBuffers()
    {
        std::vector<float> streams[3];
        for (const INDEX& k : mesh.corners) {
            const _D3DVECTOR& p = mesh.vertices[k.vertex];
            streams[0].insert(streams[0].end(), {p.x, p.y, p.z});
            streams[1].insert(streams[1].end(), {k.normal.x, k.normal.y, k.normal.z});
            streams[2].insert(streams[2].end(), {k.baseUV.u, k.baseUV.v});
        }
        glGenBuffers(3, buffers);
        for (int i = 0; i < 3; ++i) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streams[i].size() * sizeof(float)), streams[i].data(),
                         GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    OffscreenGL context;
    uint32_t texture = 0;
    TestMesh mesh; // dies before the context, while it is current
    GLuint buffers[3] = {0, 0, 0};
};

void RendererFrame(benchmark::State& state)
{
    Scene scene(state.range(0));
    for (auto _ : state)
        scene.DrawThroughRenderer();
    state.counters["triangles"] = scene.Triangles();
}

void BareVBOFrame(benchmark::State& state)
{
    Scene scene(state.range(0));
    for (auto _ : state)
        scene.DrawBare();
    state.counters["triangles"] = scene.Triangles();
}

void RendererOverBare(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene scene(state.range(0));
    double renderer = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.DrawThroughRenderer();
        const auto t1 = Clock::now();
        scene.DrawBare();
        const auto t2 = Clock::now();
        renderer += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio"] = bare > 0 ? renderer / bare : 0;
    state.counters["triangles"] = scene.Triangles();
}

} // namespace

BENCHMARK(RendererFrame)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareVBOFrame)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RendererOverBare)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseManualTime();
