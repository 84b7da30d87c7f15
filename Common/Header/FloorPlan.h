// Floor-plan geometry: points, the links between points and walls, wall centre lines (straight, quadratic or cubic
// Bezier), the openings cut into a wall face and the cell grid of that face. Everything is 2-D in the plan's own
// units (x right, y up). Segments name their points by index into a point array that is always passed in; the
// indexes are trusted here, whoever reads a plan from outside checks them against its point count.
#pragma once

#include <cstdint>
#include <vector>

// One segment meeting at a point.
struct kubConnection {
    int32_t segment = 0; // index in the segment array
    int32_t end = 0;     // slot of that segment holding the point: 0 its start, 3 its end (other end: end ^ 3)
    float angle = 0;     // direction of the segment around the point; lists are kept ascending by it
};

class kubPoint
{
public:
    float x = 0;
    float y = 0;
    float extra1 = 0; // carried along, never read here
    float extra2 = 0;
    int32_t index = -1; // -1 none
    std::vector<kubConnection> connections;

    kubPoint() = default;
    kubPoint(float px, float py) : x(px), y(py) {}

    // Distance between a and b.
    static float CalcLength(const kubPoint& a, const kubPoint& b);
    // Counter-clockwise rotation by angle radians about the origin; only x and y of the result are written.
    static void Rotate(kubPoint& out, const kubPoint& p, float angle);
    static void Rotate(kubPoint& p, float angle);
    // Rotation about centre; only x and y of the result are written.
    static void RotateCenter(kubPoint& out, const kubPoint& p, const kubPoint& centre, float angle);
    static void RotateCenter(kubPoint& p, const kubPoint& centre, float angle);
    // Crossing of the infinite lines a-b and c-d: answers 1 with the parameters s on a-b and u on c-d, or 0 when
    // the lines are parallel (s and u untouched).
    static int GetIntersection(const kubPoint& a, const kubPoint& b, const kubPoint& c, const kubPoint& d, float& s,
                               float& u);
    // Unit normal (dy, -dx) of the direction a to b: to the right of travel.
    static kubPoint CalcNormal(const kubPoint& a, const kubPoint& b);
    // p becomes the plain point (f p.x, f p.y): extras 0, index -1, no connections.
    static void Scale(kubPoint& p, float f);
    // p becomes the plain point p - q, reset like Scale.
    static void Subtract(kubPoint& p, const kubPoint& q);

    // 1 when this point lies within tol of the chord a-b; foot and dist are written only when the foot of the
    // perpendicular falls on the chord (ends included), otherwise 0 and nothing written.
    int IsOn(const kubPoint& a, const kubPoint& b, float tol, kubPoint& foot, float& dist) const;
    // Clockwise angle at this point from the direction towards a to the direction towards b, in 0 to 2 pi.
    // The third argument is not used.
    float GetAngle(const kubPoint& a, const kubPoint& b, float* unused = nullptr) const;
    float Magnitude() const;
    // Unit length; a vector not longer than 1e-6 is left as it is.
    void Normalize();
};

// An opening in a wall face: along the segment (distance from its start) and in height.
struct kubHole {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// One cell of a wall face grid. Neighbour flags are 1 when that neighbour exists and is solid wall.
struct kubCell {
    uint8_t up = 0;
    uint8_t next = 0; // towards the segment's end
    uint8_t down = 0;
    uint8_t previous = 0; // towards the segment's start
    uint8_t inOpening = 0;
    uint8_t bands = 0; // band k (1..4): bit 2(k-1) centre above it, bit 2(k-1)+1 centre at or below it
};

static_assert(sizeof(kubCell) == 6, "the wall mesh builder walks cells as six-byte records");

// Shape of a segment's centre line, decided by which control indexes differ from the end indexes.
enum class kubCurveKind { Straight, QuadraticControl1, QuadraticControl2, Cubic };

class kubSegment
{
public:
    // Slots of builderLinks: the floor and ceiling on either side of the wall (object numbers, -1 none).
    // "Forward" is the floor or ceiling whose outline runs from this wall's start to its end.
    enum { LinkForwardFloor = 0, LinkBackwardFloor = 1, LinkForwardCeiling = 2, LinkBackwardCeiling = 3 };
    // Corner slots of facePositions (mitre positions) and builderValues (corner angles in degrees):
    // 0 start/next, 1 start/previous, 2 end/next, 3 end/previous.

    // Divide writes at most this many points (16 samples plus both ends).
    static constexpr int MaxDividePoints = 18;
    static constexpr int MaxDivisions = MaxDividePoints - 1;

    int32_t start = 0;
    int32_t control1 = 0; // equals start when the start side has no control point
    int32_t control2 = 0; // equals end when the end side has no control point
    int32_t end = 0;
    int32_t divisions = 0;   // number of pieces of the divided curve (room builder)
    int32_t firstVertex = 0; // first vertex of this wall in the room mesh (room builder)
    int32_t faceVertexFloats = 0;
    float length = 0;
    float thickness = 0;
    float facePositions[4] = {0, 0, 0, 0}; // mitre positions along the wall, 0 to length
    float builderValues[4] = {0, 0, 0, 0}; // corner angles in degrees

    // Wall face grid (CreateCellInfo).
    std::vector<float> columnBreaks;
    std::vector<float> rowBreaks;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    std::vector<kubCell> cells; // index c + r * columnCount, row 0 lowest, column 0 at the start
    int32_t band1Above = 0;
    int32_t band1Below = 0;
    int32_t band2Above = 0;
    int32_t band2Below = 0;
    int32_t band3Above = 0;
    int32_t band3Below = 0;
    int32_t band4Above = 0;
    int32_t band4Below = 0;
    int32_t topFaces = 0;
    int32_t bottomFaces = 0;

    int32_t builderLinks[4] = {-1, -1, -1, -1};

    kubSegment() { initialize(0, 0, 0, 0); }
    kubSegment(int32_t s, int32_t c1, int32_t c2, int32_t e) { initialize(s, c1, c2, e); }

    // Sets the indexes and every number to 0 (links to -1); the grid vectors are left alone. Answers 0.
    int initialize(int32_t s, int32_t c1, int32_t c2, int32_t e);

    kubCurveKind Kind() const;
    void CalcLength(const kubPoint* points);
    // 1 when a is at least as long as b, else -1. Not an ordering (equal lengths answer 1 both ways): sort with
    // SortByLength, never with this.
    static int length_compare(const kubSegment& a, const kubSegment& b);
    // Ascending by length, equal lengths keeping their order.
    static void SortByLength(kubSegment* first, kubSegment* last);
    static void SortByLength(std::vector<kubSegment>& segments);

    // Point on the curve at parameter t (0 to 1): a fresh point.
    kubPoint CalcBezier(float t, const kubPoint* points) const;
    // Unit tangent of the curve at t.
    kubPoint CalcBezierd(float t, const kubPoint* points) const;
    // Unit normal of the chord, to the right of travel.
    kubPoint CalcNormal(const kubPoint* points) const;
    // d = unit chord direction: side 0 -d, side 1 (d.y, -d.x), side 2 (-d.y, d.x), any other d.
    kubPoint GetDirection(int side, const kubPoint* points) const;
    // Clockwise angle, 0 to 2 pi, from this segment's tangent at its end to other's tangent at its start.
    float GetAngle(const kubSegment& other, const kubPoint* points) const;
    // 1 when the chords cross or overlap; crossing is written only for a proper crossing of unrelated chords.
    // Shared end points are recognised only when both segments use the same point array.
    int IsCross(const kubPoint* points, const kubSegment& other, const kubPoint* otherPoints, kubPoint& crossing) const;
    // 1 when this segment's end lies, seen from its start, clockwise strictly after a's end and before b's start.
    int IsBetween(const kubSegment& a, const kubSegment& b, const kubPoint* points) const;
    // Polyline of the curve: out[0] the start point .. out[count] the end point; count is the number of pieces
    // (1 to MaxDivisions). out needs room for MaxDividePoints points.
    void Divide(int& count, kubPoint* out, const kubPoint* points) const;

    // Grids the wall face between bottom and top at the segment's ends, the four band heights and the opening
    // edges, and fills the counters the mesh builder sizes its arrays from. Expects an empty grid.
    void CreateCellInfo(float bottom, float top, float band1, float band2, float band3, float band4,
                        const std::vector<kubHole>& holes);
    // Empties the grid; faceVertexFloats and the counters keep their values.
    void DeleteCellInfo();
};
