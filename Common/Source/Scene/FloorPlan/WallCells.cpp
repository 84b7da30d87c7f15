// The cell grid of a wall face: breaks along the wall and in height, openings, neighbour flags, band marks and
// the counts the wall mesh builder sizes its arrays from.
#include "FloorPlan.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

constexpr float BreakTolerance = 0.001f;

// Appends value unless a break already there lies within the tolerance.
void AddBreak(std::vector<float>& breaks, float value)
{
    for (float existing : breaks)
        if (std::fabs(existing - value) < BreakTolerance) return;
    breaks.push_back(value);
}

// Ascending; a NaN break (from a NaN wall measure) sorts last so the sort stays well defined.
void SortBreaks(std::vector<float>& breaks)
{
    std::sort(breaks.begin(), breaks.end(),
              [](float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
}

uint8_t BandBits(float centre, float band, uint8_t above, uint8_t below)
{
    return centre <= band ? below : above;
}

} // namespace

void kubSegment::CreateCellInfo(float bottom, float top, float band1, float band2, float band3, float band4,
                                const std::vector<kubHole>& holes)
{
    columnBreaks.push_back(0);
    columnBreaks.push_back(length);
    rowBreaks.push_back(bottom);
    rowBreaks.push_back(top);
    // Band heights are kept wherever they lie, even above the top or below the bottom.
    for (float band : {band1, band2, band3, band4})
        AddBreak(rowBreaks, band);
    for (const kubHole& hole : holes) {
        const float edges[4] = {hole.left, hole.top, hole.right, hole.bottom};
        for (int k = 0; k < 4; ++k) {
            float edge = edges[k];
            bool alongWall = k % 2 == 0;
            if (alongWall) {
                if (BreakTolerance < edge && edge < length - BreakTolerance) AddBreak(columnBreaks, edge);
            } else if (bottom + BreakTolerance < edge && edge < top - BreakTolerance) {
                AddBreak(rowBreaks, edge);
            }
        }
    }
    SortBreaks(columnBreaks);
    SortBreaks(rowBreaks);
    columnCount = static_cast<int32_t>(columnBreaks.size()) - 1;
    rowCount = static_cast<int32_t>(rowBreaks.size()) - 1;
    // Both counts are at least 1 (the breaks hold both ends); a grid larger than a vector can hold fails as one
    // that memory cannot hold does.
    const size_t cellCount = static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount);
    if (cellCount > cells.max_size()) {
        DeleteCellInfo();
        return;
    }
    try {
        cells.assign(cellCount, kubCell());
    } catch (const std::bad_alloc&) {
        DeleteCellInfo();
        return;
    }

    auto cellAt = [this](int32_t r, int32_t c) -> kubCell& {
        return cells[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columnCount)];
    };

    // Openings and band marks, from each cell's centre.
    for (int32_t r = 0; r < rowCount; ++r) {
        float cy = (rowBreaks[r] + rowBreaks[r + 1]) / 2;
        for (int32_t c = 0; c < columnCount; ++c) {
            float cx = (columnBreaks[c] + columnBreaks[c + 1]) / 2;
            kubCell& cell = cellAt(r, c);
            for (const kubHole& hole : holes) {
                if (hole.left < cx && cx < hole.right && hole.bottom < cy && cy < hole.top) {
                    cell.inOpening = 1;
                    break;
                }
            }
            cell.bands = BandBits(cy, band1, 1, 2) | BandBits(cy, band2, 4, 8) | BandBits(cy, band3, 16, 32) |
                         BandBits(cy, band4, 64, 128);
        }
    }

    // Solid neighbours; a missing neighbour leaves its flag 0.
    for (int32_t r = 0; r < rowCount; ++r) {
        for (int32_t c = 0; c < columnCount; ++c) {
            kubCell& cell = cellAt(r, c);
            if (r < rowCount - 1) cell.up = 1 - cellAt(r + 1, c).inOpening;
            if (c < columnCount - 1) cell.next = 1 - cellAt(r, c + 1).inOpening;
            if (r > 0) cell.down = 1 - cellAt(r - 1, c).inOpening;
            if (c > 0) cell.previous = 1 - cellAt(r, c - 1).inOpening;
        }
    }

    // Three floats for every grid corner that some solid cell touches.
    auto solidAt = [&](int32_t r, int32_t c) {
        return r >= 0 && r < rowCount && c >= 0 && c < columnCount && cellAt(r, c).inOpening == 0;
    };
    faceVertexFloats = 0;
    for (int32_t v = 0; v <= rowCount; ++v)
        for (int32_t i = 0; i <= columnCount; ++i)
            if (solidAt(v, i - 1) || solidAt(v, i) || solidAt(v - 1, i) || solidAt(v - 1, i - 1)) faceVertexFloats += 3;

    band1Above = band1Below = band2Above = band2Below = 0;
    band3Above = band3Below = band4Above = band4Below = 0;
    topFaces = bottomFaces = 0;
    for (const kubCell& cell : cells) {
        if (cell.inOpening) continue;
        band1Above += (cell.bands & 1) ? 2 : 0;
        band1Below += (cell.bands & 2) ? 2 : 0;
        band2Above += (cell.bands & 4) ? 2 : 0;
        band2Below += (cell.bands & 8) ? 2 : 0;
        if (cell.next == 0) {
            band3Above += (cell.bands & 16) ? 4 : 0;
            band3Below += (cell.bands & 32) ? 4 : 0;
        }
        if (cell.previous == 0) {
            band4Above += (cell.bands & 64) ? 4 : 0;
            band4Below += (cell.bands & 128) ? 4 : 0;
        }
        topFaces += cell.up == 0 ? 4 : 0;
        bottomFaces += cell.down == 0 ? 4 : 0;
    }
}

void kubSegment::DeleteCellInfo()
{
    columnBreaks.clear();
    rowBreaks.clear();
    cells.clear();
    rowCount = 0;
    columnCount = 0;
}
