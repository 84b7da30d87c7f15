// The ten material parts of a wall model (a room wall or a free-standing panel), in their fixed order.
#pragma once

#include <cstddef>

class kubModel;

// R and L are the wall's two sides (R at local z = -thickness/2), F the faces looking towards its end point, C
// those looking towards its start point, T the upward and B the downward faces; "_b" the part below the side's base
// height.
enum WallPart { WallR, WallRBase, WallL, WallLBase, WallF, WallFBase, WallC, WallCBase, WallT, WallB, WallPartCount };

// "_R", "_R_b", ... "_B", by WallPart.
extern const char* const kWallPartSuffixes[WallPartCount];

// Copies text into a name field of size bytes, terminated, cut back to a whole UTF-8 character when it is too long.
void CopyNameCut(char* field, std::size_t size, const char* text);

// Names a wall model's ten parts after the model's name: "<name>_R" .. "<name>_B", each cut to fit its field.
// Nothing for a model with fewer than ten parts.
void NameWallParts(kubModel& wall);
