// Bounds on the work one room text from a page can ask for. Real rooms stay far below them.
#pragma once

#include <cstdint>

// Openings cut into one wall: each adds rows and columns to the wall's cell grid, whose cells grow as the square.
constexpr uint32_t kMostWallVoids = 256;
// Points of one floor or ceiling outline: triangulating it takes time growing as the cube of the count.
constexpr int32_t kMostOutlinePoints = 1024;
