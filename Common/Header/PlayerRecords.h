// Small records the player keeps by value: loaded files, document parameters of objects and material parts,
// groups, camera snapshots, pick results, cached downloads and user data items. Copies are member by member.
#pragma once

#include "MathTypes.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

class kubObject;
class kubAttribute;

// One loaded scene file or generated room; objects refer to it by their file index.
struct KUBDATA {
    KUBDATA() = default;
    KUBDATA(const KUBDATA&) = default;
    KUBDATA& operator=(const KUBDATA&) = default;
    virtual ~KUBDATA();

    std::string fileName;             // URL or path as requested ("" for a generated room)
    std::string packageName;          // Zup texture package as named ("zupname")
    std::string packagePath;          // local path of the package actually read
    int32_t loaded = 0;               // the entry's download has completed
    int32_t packageLoaded = 0;        // the package was read
    int32_t deleted = 0;              // removed by the user; documents skip it
    int32_t kind = 1;                 // 1 model file, 2 string-form room, 4 JSON-form room
    std::vector<int32_t> playedAnims; // animation groups played on this file ("playedanim")
    int32_t copyMark = 0;             // set while objects are copied, so each file is handled once
    std::string metadata;
    int32_t rootObject = -1; // first root model or clone of the file
    int32_t firstObject = 0; // the file's range of the object table
    int32_t objectCount = 0;
    int32_t openSpace = 0;            // the file holds a model named "openspace"
    int32_t behavior = 0;             // bit 1 stackable items, bit 2 items carried on surfaces
    int32_t hanenmado = 0;            // the file name contains "hanenmado"; wall building reads the outlines
    std::vector<_D3DVECTOR> outline;  // minimum corners of the file's opening boxes
    std::vector<_D3DVECTOR> outline2; // maximum corners, same length
    int32_t orvId = -1;               // Orv document entry the file belongs to ("orvid")
};

// Parameters of one object from an Orv document or a JSON scene description.
struct OBJDATA {
    int32_t fileIndex = -1;
    int32_t objectId = -1; // index of the object inside its file
    _D3DVECTOR position{0, 0, 0};
    _D3DVECTOR rotation{0, 0, 0}; // degrees
    _D3DVECTOR scale{1, 1, 1};
    int32_t deleted = 0;
    int32_t locked = 0;
    int32_t collision = 1;
    int32_t group = -1;   // furniture group number
    std::string metadata; // object metadata and simulation id joined with ':'
    int32_t towall = -1;  // object number of the wall the object hangs on
    std::string holes;    // openings as a JSON array text
    std::string extra;    // filled by neither reader
};

// Parameters of one material part from a document; each changed flag says its key was present.
struct ATRDATA {
    int32_t fileIndex = -1;
    int32_t objectId = -1; // -1: every model of the file
    char name[16] = {};    // part name, terminated ("@billboard" for a billboard)
    std::string tex;
    uint32_t color = 0; // diffuse, packed ARGB
    int32_t texChanged = 0;
    int32_t colorChanged = 0;
    std::string bmp, lig, env, spf; // bump, light-map, environment and specular textures
    uint32_t ambient = 0;
    uint32_t specular = 0;
    uint8_t gls = 0, trn = 0, ang = 0, ref = 0, fct = 0, pas = 0, bri = 0;
    int32_t ambientChanged = 0;
    int32_t specularChanged = 0;
    int32_t glsChanged = 0;
    int32_t trnChanged = 0;
    int32_t angChanged = 0;
    int32_t refChanged = 0;
    int32_t fctChanged = 0;
    int32_t pasChanged = 0;
    int32_t bmpChanged = 0;
    int32_t ligChanged = 0;
    int32_t envChanged = 0;
    int32_t spfChanged = 0;
    int32_t briChanged = 0;
    int32_t remapped = 0;
    std::string texPackage, bmpPackage, ligPackage, envPackage, spfPackage; // "texyom" ... "spfyom"
    std::string metadata;
    int32_t sequence = -1;
};

// One group or sequence; its index in the player's list is its number.
struct GRPDATA {
    GRPDATA() = default;
    GRPDATA(const GRPDATA&) = default;
    GRPDATA& operator=(const GRPDATA&) = default;
    virtual ~GRPDATA();

    int32_t count = 0; // members, recounted when a document is written
};

// A camera snapshot for undo, documents and the JSON description.
struct CameraData {
    CameraData() = default;
    CameraData(const CameraData&) = default;
    CameraData& operator=(const CameraData&) = default;
    virtual ~CameraData();

    _D3DVECTOR position{0, 0, 0}; // z negated, as in the scene file
    _D3DVECTOR rotation{0, 0, 0}; // degrees
    int32_t orbit = 0;            // taken in the overview orbit walk mode
    float orbitDistance = 0;
};

// The result of a pick. A fresh record is already in its reset state.
struct PICKREC {
    // Resets every field: no hit, no object or part, empty names, group -1, depth the largest finite float.
    void Init();

    uint8_t hit = 0;
    kubObject* object = nullptr;       // not owned
    kubAttribute* attribute = nullptr; // not owned
    char name[16] = {};
    std::string link;
    std::string sound;
    int32_t animationGroup = -1; // a hit stores the part's 16-bit group unsigned: 65535 for none
    float depth = FLT_MAX;
};

// A downloaded file kept for reuse.
struct Cache {
    Cache(const std::string& source, const std::string& path) : source(source), localPath(path) {}

    // Removes the local copy (when there is one) and forgets its path; the destructor leaves the file.
    void Delete();

    std::string source;    // URL it came from
    std::string localPath; // the local copy
};

// A user data item.
struct MyChunk {
    MyChunk(const std::string& name, const std::string& value) : name(name), value(value) {}

    std::string name;
    std::string value;
};
