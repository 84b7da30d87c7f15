// Matrix operations on the per-frame paths: products for every object's world transform, inversion for the view.
#include "KubMath.h"

#include <benchmark/benchmark.h>

namespace
{

_D3DMATRIX SampleMatrix(float angle, float offset)
{
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, {angle, angle * 0.5f, angle * 0.25f}, 1.0f);
    m._41 = offset;
    m._42 = -offset;
    m._43 = offset * 2.0f;
    return m;
}

void BM_MultiplyMatrix(benchmark::State& state)
{
    _D3DMATRIX a = SampleMatrix(0.3f, 1.0f), b = SampleMatrix(-1.1f, 4.0f), out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        MultiplyMatrix(out, a, b);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MultiplyMatrix);

void BM_InvertMatrix(benchmark::State& state)
{
    _D3DMATRIX m = SampleMatrix(0.7f, 3.0f), out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(InvertMatrix(out, m));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_InvertMatrix);

void BM_TransformCoord(benchmark::State& state)
{
    const _D3DMATRIX m = SampleMatrix(0.7f, 3.0f);
    _D3DVECTOR p = {1, 2, 3}, out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        TransformCoord(out, p, m);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_TransformCoord);

} // namespace
