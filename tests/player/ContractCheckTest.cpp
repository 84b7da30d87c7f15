// KUB_ASSERT: live where NDEBUG is not defined (the Debug and sanitizer tree), where a broken contract stops the
// process and names itself; compiled out where it is (the release tree), where the condition is not evaluated.

#include <gtest/gtest.h>

#include "KubAssert.h"

namespace
{

int Count(int& calls)
{
    return ++calls;
}

} // namespace

#ifdef NDEBUG

TEST(KubAssert, IsCompiledOutOfTheReleaseBuild)
{
    int calls = 0;
    KUB_ASSERT(Count(calls) == 0);
    EXPECT_EQ(calls, 0) << "the condition must not even be evaluated";
}

#else

TEST(KubAssert, PassesAHeldContractAndStopsAtABrokenOne)
{
    int calls = 0;
    KUB_ASSERT(Count(calls) == 1);
    EXPECT_EQ(calls, 1) << "the condition is evaluated once";
    EXPECT_DEATH(KUB_ASSERT(Count(calls) == 0), "ContractCheckTest.cpp:[0-9]+: contract broken: Count\\(calls\\) == 0");
}

#endif
