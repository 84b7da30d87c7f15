// The camera list that documents carry under "camerainfo": written as a JSON array in the system's number form,
// read back by appending one snapshot per element.

#include "QenPlyr.h"

#include "KubJson.h"

namespace
{

void AppendTriple(std::string& out, const _D3DVECTOR& v)
{
    out += '[';
    kubjson::AppendNumber(out, v.x);
    out += ',';
    kubjson::AppendNumber(out, v.y);
    out += ',';
    kubjson::AppendNumber(out, v.z);
    out += ']';
}

// Three numbers of an array of exactly three; false (out untouched) otherwise.
bool ReadTriple(const kubjson::Value& element, const char* key, _D3DVECTOR& out)
{
    const kubjson::Array* items = kubjson::FindArray(element, key);
    if (!items || items->size() != 3) return false;
    float v[3];
    for (size_t i = 0; i < 3; ++i)
        if (!kubjson::AsFloat((*items)[i], v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

} // namespace

void CQenPlyr::CameraInfoToJSON(std::string& out) const
{
    out += '[';
    for (size_t i = 0; i < view.cameraHistory.size(); ++i) {
        const CameraData& camera = view.cameraHistory[i];
        if (i) out += ',';
        // Keys in ascending byte order: dist, pos, rot.
        out += '{';
        if (camera.orbit) {
            out += "\"dist\":";
            kubjson::AppendNumber(out, camera.orbitDistance);
            out += ',';
        }
        out += "\"pos\":";
        AppendTriple(out, camera.position);
        out += ",\"rot\":";
        AppendTriple(out, camera.rotation);
        out += '}';
    }
    out += ']';
}

void CQenPlyr::SetCameraInfo(std::string text)
{
    kubjson::Value list;
    if (!kubjson::Parse(text, list)) return;
    const kubjson::Array* elements = kubjson::AsArray(list);
    if (!elements) return; // null is an empty list; anything else is no list
    for (const kubjson::Value& element : *elements) {
        CameraData camera;
        ReadTriple(element, "pos", camera.position);
        ReadTriple(element, "rot", camera.rotation);
        float distance;
        if (kubjson::GetFloat(element, "dist", distance)) {
            camera.orbit = 1;
            camera.orbitDistance = distance;
        }
        view.cameraHistory.push_back(camera);
    }
}
