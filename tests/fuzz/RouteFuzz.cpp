// Route text files on arbitrary bytes, read as the route particle reads a route file: a fixed number of points, each
// number scaled and offset.
#include "RouteFile.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::vector<char> text(data, data + size);
    FILE* file = fmemopen(text.data(), text.size(), "rb");
    if (!file) return 0;
    _D3DVECTOR points[64] = {};
    ReadRoutePoints(file, 64, 2.0f, {1.0f, 1.0f, 1.0f}, points);
    std::fclose(file);
    return 0;
}
