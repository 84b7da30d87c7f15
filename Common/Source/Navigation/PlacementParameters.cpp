// Reading the placement parameters of AddObjectWithParameter through the player's JSON module.

#include "PlacementParameters.h"

#include "KubJson.h"

namespace
{

// Three numbers from an array of at least three; false leaves out untouched.
bool GetVector(const kubjson::Value& object, const char* key, _D3DVECTOR& out)
{
    const kubjson::Array* array = kubjson::FindArray(object, key);
    float v[3];
    if (!array || array->size() < 3) return false;
    // Items past the third are ignored, and a non-number among the first three fails the whole
    // vector; for example, [1, "a", 3] returns false.
    for (size_t i = 0; i < 3; ++i)
        if (!kubjson::AsFloat((*array)[i], v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

} // namespace

bool ReadPlacementParameters(const char* text, PlacementParameters& out)
{
    kubjson::Value json;
    // Null text, text that does not parse, or a top level that is not a JSON object fails before
    // out is touched.
    if (!text || !kubjson::Parse(text, json) || !kubjson::AsObject(json)) return false;
    // Values are gathered in a fresh record and copied to out only at the end, so out never holds
    // a partial read.
    PlacementParameters read;
    kubjson::GetBool(json, "replace", read.replace);
    kubjson::GetBool(json, "delorv", read.delorv);
    // Each has-flag records whether its getter reported finding the key.
    read.hasPackage = kubjson::GetString(json, "yomname", read.package);
    read.hasPosition = GetVector(json, "pos", read.position);
    read.hasRotation = GetVector(json, "rot", read.rotation);
    read.hasScale = GetVector(json, "scl", read.scale);
    read.hasSize = GetVector(json, "siz", read.size);
    read.hasWall = kubjson::GetInt(json, "towall", read.wall);
    kubjson::GetInt(json, "behavior", read.behavior);
    kubjson::GetBool(json, "makegroup", read.makeGroup);
    read.hasMetadata = kubjson::GetString(json, "metadata", read.metadata);
    out = read;
    return true;
}
