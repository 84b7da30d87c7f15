// KUB_ASSERT(condition): a check of one of our own contracts (a precondition a declaration states). Live in Debug
// and sanitizer builds, where a broken contract stops the process with the condition and its place; compiled out
// under NDEBUG (the release build), where the condition is not evaluated. Never for outside input: a damaged file
// or a wrong argument from the page gets its result code.
#pragma once

#ifdef NDEBUG

#define KUB_ASSERT(condition) static_cast<void>(sizeof(!(condition)))

#else

#include <cstdio>
#include <cstdlib>

namespace kub
{
[[noreturn]] inline void AssertFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, condition);
    std::abort();
}
} // namespace kub

#define KUB_ASSERT(condition) ((condition) ? static_cast<void>(0) : ::kub::AssertFailed(#condition, __FILE__, __LINE__))

#endif
