// The marker of placeholders: every operation that is not built yet calls KubNotYetBuilt with its name. The first
// call of a name in the process writes one line to the system log; every call is counted, so that a host can tell
// which operations a run reached. The record is the process's and serves diagnostics only: no player reads it, so it
// ties no two players together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// operation: the name, such as "CQenPlyr::AddObject" (copied when first reached). Never fails.
void KubNotYetBuilt(const char* operation) noexcept;

struct PlaceholderReached {
    std::string operation;
    uint64_t calls = 0;
};

// The placeholders reached so far in this process, in the order first reached.
std::vector<PlaceholderReached> PlaceholdersReached();
