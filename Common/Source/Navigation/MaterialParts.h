// Finding material parts and loaded files for the appearance setters and getters, and turning numbers from the page
// into integers without letting NaN or infinities reach a conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Attribute.h"
#include "PlayerRecords.h"
#include "QenPlyr.h"
#include "SceneObject.h"

// The part's name, which fills its 16-byte field without a terminator when it is that long, equals name exactly.
inline bool PartNameIs(const kubAttribute& part, const char* name)
{
    if (!name) return false;
    const size_t length = strnlen(part.name, sizeof part.name);
    return std::strlen(name) == length && std::memcmp(part.name, name, length) == 0;
}

// The model's first part with that name; null when none, for a null model or a null name.
inline kubAttribute* FirstPartNamed(kubModel* model, const char* name)
{
    if (!model || !name) return nullptr;
    for (uint32_t i = 0; i < model->attributeCount; ++i)
        if (PartNameIs(model->attributes[i], name)) return &model->attributes[i];
    return nullptr;
}

inline bool IsModelOrClone(const kubObject* object)
{
    return object && (object->kind == KUB_MODEL || object->kind == KUB_CLONE);
}

// The loaded-file record of the object; null when its file index names none.
inline KUBDATA* LoadedFileOf(CQenPlyr& p, const kubObject* object)
{
    if (!object || object->fileIndex < 0 || static_cast<size_t>(object->fileIndex) >= p.scene.files.size())
        return nullptr;
    return &p.scene.files[static_cast<size_t>(object->fileIndex)];
}

// A page's number as an integer: NaN gives 0, values beyond the 32-bit range the nearest end of it.
inline int32_t PageInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

inline int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// A scene read from this machine, under a page from this machine: only then are images read from local files.
inline bool ReadsLocalFiles(const CQenPlyr& p)
{
    return p.load.localLoad && !p.PageIsRemote();
}
