// Route text files: one route point per line, read as "%d %f %f %f" reads it in the "C" numeric locale: an index
// (not used), x, then the value that becomes z, then the value that becomes y. Lines end in CR, LF or CR LF and are
// read 255 characters at a time.
#pragma once

#include "MathTypes.h"

#include <cstdint>
#include <cstdio>

// Reads up to count lines of file into points[0 .. count): each of x, z, y that parses becomes value * scale plus
// the offset's component; the components a line does not give are left as they are. When the file ends first, the
// points left repeat its last line (an empty file leaves every point as it is). Answers the number of lines read;
// 0 for a null file or points.
uint32_t ReadRoutePoints(FILE* file, uint32_t count, float scale, const _D3DVECTOR& offset, _D3DVECTOR* points);
