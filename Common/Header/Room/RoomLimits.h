// Bounds on the work one room text from a page can ask for. Real rooms stay far below them.
#pragma once

#include <cstddef>
#include <cstdint>

// Openings cut into one wall: each adds rows and columns to the wall's cell grid, whose cells grow as the square.
constexpr uint32_t kMostWallVoids = 256;
// Points of one floor or ceiling outline: triangulating it takes time growing as the cube of the count.
constexpr int32_t kMostOutlinePoints = 1024;
// Plan points of a string-form room: every one is kept with the room model and written back by documents.
constexpr std::size_t kMostStringRoomPoints = 65536;
// Floor loops of a string-form room: each is triangulated on its own.
constexpr std::size_t kMostStringRoomFloors = 256;
