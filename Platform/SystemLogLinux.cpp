#include "SystemLog.h"

#include <cstdio>

void SystemLog(const char* text)
{
    if (!text) return;
    std::fputs("KubPlayer: ", stderr);
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
