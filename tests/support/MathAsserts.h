// GoogleTest predicates for comparing math values within a tolerance, with readable failure messages.
#pragma once

#include "MathTypes.h"

#include <gtest/gtest.h>

#include <cmath>

inline ::testing::AssertionResult MatrixNear(const _D3DMATRIX& actual, const _D3DMATRIX& expected, float tol)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(actual.m[i][j] - expected.m[i][j]) <= tol))
                return ::testing::AssertionFailure()
                       << "m" << i + 1 << j + 1 << " is " << actual.m[i][j] << ", expected " << expected.m[i][j];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorNear(const _D3DVECTOR& actual, const _D3DVECTOR& expected, float tol = 1e-4f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
