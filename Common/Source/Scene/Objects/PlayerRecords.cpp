// Player records: out-of-line destructors, the pick reset and the cache entry's removal.
#include "PlayerRecords.h"

#include "WinShims.h"

#include <cfloat>
#include <cstring>

KUBDATA::~KUBDATA() = default;
GRPDATA::~GRPDATA() = default;
CameraData::~CameraData() = default;

void PICKREC::Init()
{
    hit = 0;
    object = nullptr;
    attribute = nullptr;
    std::memset(name, 0, sizeof(name));
    link.clear();
    sound.clear();
    animationGroup = -1;
    depth = FLT_MAX;
}

void Cache::Delete()
{
    if (!localPath.empty()) fsunlink(localPath.c_str());
    localPath.clear();
}
