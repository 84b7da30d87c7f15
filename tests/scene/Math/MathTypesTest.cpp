/*
 * Confirms that IDENTITYMATRIX is row-major with a unit diagonal and that _41 aliases m[3][0].
 */
#include "MathTypes.h"

#include <gtest/gtest.h>

TEST(MathTypes, IdentityIsRowMajorWithUnitDiagonal)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(IDENTITYMATRIX.m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
    EXPECT_EQ(&IDENTITYMATRIX.m[3][0], &IDENTITYMATRIX._41) << "translation lives in the fourth row";
}
