// The JSON-form room between the builder's steps: the description read from the four room texts and checked as a
// whole before anything is built, and the steps of CreateMadori2 (RoomBuildRequests.cpp) that build it.
//
// Sections: description | reading | building steps
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FloorPlan.h"

class CQenPlyr;
class kubAttribute;
class kubModel;

// "onerrorloadingdata" code of a room that cannot be built.
constexpr int kRoomBuildError = 0x100;
// Bytes of a wall's and of a floor's or ceiling's name that are kept: a wall's ten part names add a suffix of up to
// four bytes ("_R_b") and its model name a leading "n", within 16-byte name fields.
constexpr std::size_t kMostWallNameBytes = 11;
constexpr std::size_t kMostFlatNameBytes = 14;

// ---- Description ----

// One side of a wall: its main part's keys and, for r, l, f and c, its base strip's.
struct JsonRoomSide {
    std::string tex, spc, meta;
    int32_t seq = -1;
    std::string btex, bspc, bmeta;
    int32_t bseq = -1;
    float bheight = 0;
};

// Sides in the order of attr's keys r, l, f, c, t, b; the wall's parts follow the same order.
enum JsonRoomSideIndex { SideR = 0, SideL, SideF, SideC, SideT, SideB, SideCount };

struct JsonRoomWall {
    std::string name; // already cut to kMostWallNameBytes
    int32_t start = 0, end = 0;
    float height = 0, thick = 0;
    std::vector<kubHole> voids;
    JsonRoomSide sides[SideCount];
};

// A floor or a ceiling.
struct JsonRoomFlat {
    std::string name;              // already cut to kMostFlatNameBytes
    std::vector<uint32_t> outline; // room point indexes
    float height = 240;            // ceilings only
    std::string tex, spc;          // spc: ceilings only
    float angle = 0;               // degrees
    int32_t ref = 0;               // floors only: reflectivity in whole percent
    std::string meta;
    int32_t seq = -1;
};

struct JsonRoomDescription {
    std::vector<kubPoint> points; // plan points (x, -y)
    std::vector<JsonRoomWall> walls;
    std::vector<JsonRoomFlat> floors, ceilings;
};

// ---- Reading ----

enum class JsonRoomRead {
    Read,
    Unparsed, // a text is no JSON, or walls2 or points2 is empty: dropped without an event
    Refused,  // parsed, but a key is missing or of another type, an index or count is out of bounds, or an
              // outline runs the wrong way round: reported with kRoomBuildError
};

// Reads and checks the four room texts into out; a room of more than mostObjects objects is refused. Outlines must
// run clockwise in the plan, which is counter-clockwise as the texts write them (their y is negated).
JsonRoomRead ReadJsonRoom(const std::string& walls, const std::string& points, const std::string& floors,
                          const std::string& ceilings, uint64_t mostObjects, JsonRoomDescription& out);

// The longest start of text of at most most bytes that ends on a character boundary: of UTF-8 when text is valid
// UTF-8, of Shift-JIS otherwise.
std::string CutToCharacters(const std::string& text, std::size_t most);

// ---- Building steps (each on the player's room fields) ----

// The model in a slot of the object table; null when the slot holds none.
kubModel* RoomModel(CQenPlyr& p, std::size_t slot);
// Names a generated part (its label too, which finds parts by name) and a generated model ("n" and the name); the
// name is already cut to fit.
void NamePart(kubAttribute& part, const std::string& name);
void NameModel(kubModel& model, const std::string& name);

// Empties the four room2 texts and the package path.
void ClearJsonRoomTexts(CQenPlyr& p);
// A room that cannot be built: an empty scene with the splash image, "onerrorloadingdata" with kRoomBuildError, the
// load event still to come, the room texts emptied.
void FailJsonRoom(CQenPlyr& p);
// Reserves the plan and the wall sort buffer and makes the scene's skeleton; false when the build ends.
bool MakeJsonRoomScene(CQenPlyr& p, const JsonRoomDescription& room);
// Directories, the loaded-file entry, the light maps, the plan points and the walls with their meshes.
void BuildJsonRoomWalls(CQenPlyr& p, const JsonRoomDescription& room);
// The floors, the ceilings and the walls' links to them; false when the build ended (the room is gone then).
bool BuildJsonRoomFlats(CQenPlyr& p, const JsonRoomDescription& room);
// Camera, package, background, texts, merge text, part sort buffer, event and first frame.
void CompleteJsonRoom(CQenPlyr& p, const JsonRoomDescription& room);

// ---- Steps both room forms take ----

// The failure path of a room that cannot be built: an empty scene with the splash image, "onerrorloadingdata" with
// kRoomBuildError and the load event still to come. The caller empties its own texts.
void FailRoomBuild(CQenPlyr& p);
// The texture base and document directories from the package path, and the current loaded-file entry: package,
// kind and object range.
void SetRoomDirectoriesAndEntry(CQenPlyr& p, int32_t kind, int32_t objectCount);
// Registers the six light maps of the room's package (made at once for a local room).
void RegisterRoomLightMaps(CQenPlyr& p);
// Camera (the object in cameraSlot), package, background, the room's texts (clearTexts, when given), merge text,
// part sort buffer, event and first frame.
void CompleteRoom(CQenPlyr& p, std::size_t cameraSlot, void (*clearTexts)(CQenPlyr&));
