// The two depth comparisons of the sorted drawing passes.
#include "SortRecords.h"

namespace
{

int CompareDepths(float difference)
{
    if (difference > 0.001f) return -1;
    if (difference < -0.001f) return 1;
    return 0;
}

} // namespace

int Zcompare(const void* a, const void* b)
{
    return CompareDepths(static_cast<const DepthRecord*>(a)->depth - static_cast<const DepthRecord*>(b)->depth);
}

int Zcompare2(const void* a, const void* b)
{
    return CompareDepths(static_cast<const DepthRecord*>(b)->depth - static_cast<const DepthRecord*>(a)->depth);
}
