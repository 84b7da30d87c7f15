// The triangles of a floor or ceiling outline, apart from any model: diagonals chosen greedily, shortest first,
// among those leaving each corner inside the outline, then the triangles that the edges and diagonals enclose.
// The outline runs clockwise (x right, y up); one written the other way round gives too few triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "FloorPlan.h"

// Point indexes of one triangle, in the order its corners are written.
struct OutlineTriangle {
    int32_t corner[3];
};

// True when an outline of edgeCount edges over pointCount points can be handed to OutlineTriangulator: at least 3
// and at most kMostOutlinePoints edges, every edge end a point index below pointCount, every such point finite.
bool OutlineIsUsable(int pointCount, const kubPoint* points, int edgeCount, const kubSegment* segments);

class OutlineTriangulator
{
public:
    // Plain tests each candidate diagonal against the accepted segments in array order; Pruned asks first the
    // segments that stopped earlier candidates at the same corners and finds triangles through per-point lists.
    // Both choose the same diagonals and write the same triangles in the same order.
    enum class Search { Plain, Pruned };

    explicit OutlineTriangulator(Search search = Search::Pruned) : search(search) {}

    // segments holds edgeCount edges (OutlineIsUsable) and room for edgeCount (edgeCount - 1) / 2 segments; the
    // accepted diagonals are written after the edges. facing is +1 for a floor (triangles stored clockwise) and
    // -1 for a ceiling (counter-clockwise). Answers the number of triangles found, at most edgeCount - 2.
    int Triangulate(const kubPoint* points, int edgeCount, kubSegment* segments, int facing);

    const std::vector<OutlineTriangle>& Triangles() const { return triangles; }
    // The edges and the accepted diagonals: segments[0 .. AcceptedCount()).
    int AcceptedCount() const { return accepted; }

private:
    struct Candidate {
        float length;
        int32_t from; // edge whose start the diagonal leaves
        int32_t to;   // edge whose start it reaches
    };
    // A segment and the point it ends at, seen from one of its ends: per-point lists of the accepted segments.
    struct Incidence {
        int32_t point;
        int32_t segment;
    };

    void GatherCandidates(const kubPoint* points, int edgeCount, const kubSegment* segments);
    bool CrossesAccepted(const kubPoint* points, const kubSegment* segments, const kubSegment& diagonal,
                         const Candidate& candidate);
    void ChooseDiagonals(const kubPoint* points, int edgeCount, kubSegment* segments);
    bool TriangleWritten(int32_t p, int32_t q, int32_t r) const;
    // Orients and records (p, q, r) unless it is already written; true when the search is complete.
    bool AddTriangle(const kubPoint* points, int32_t p, int32_t q, int32_t r, int facing, int wanted);
    bool FindThird(const kubSegment* segments, int a, int b, int32_t p, int32_t r) const;
    void FindTrianglesPlain(const kubPoint* points, const kubSegment* segments, int facing, int wanted);
    void FindTrianglesPruned(const kubPoint* points, const kubSegment* segments, int facing, int wanted);

    Search search;
    int accepted = 0;
    std::vector<Candidate> candidates;
    std::vector<int32_t> blocker; // per edge: the accepted segment that last stopped a diagonal at its start
    std::vector<Incidence> incidences;
    std::vector<OutlineTriangle> triangles;
};
