// Reading a document text that the page handed in, shared by the load entry and the completion step.
#pragma once

#include <string>
#include <utility>

#include "QenPlyr.h"

// Reads pending with the Orv reader, emptying it first so that a text the reader queues itself is kept. The
// reader cuts its text in place, so it gets a copy of its own.
inline int32_t ParsePendingOrv(CQenPlyr& player, std::string& pending)
{
    std::string text = std::move(pending);
    pending.clear();
    return player.ParseSceneInfo(text.data());
}

// The same for a JSON scene description.
inline int32_t UnmapPendingJson(CQenPlyr& player, std::string& pending)
{
    const std::string text = std::move(pending);
    pending.clear();
    return player.UnmapJSON(text.c_str());
}
