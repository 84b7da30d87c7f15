// Floor and ceiling outlines for the tessellation's tests, fuzz target and benchmark: an outline set up as
// TesselateLoop takes it, random star-shaped outlines, and GLU's tessellator over the same outline as a yardstick.
#pragma once

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Attribute.h"
#include "FloorPlan.h"
#include "SceneObject.h"

using PlanPoints = std::vector<std::pair<float, float>>;

// A model with one part whose vertices are the plan points (x, height, y), the part's display-list record with
// room for 3 (n - 2) corners, and a segment array with the edges k -> k + 1 (the last back to 0) and room for
// every candidate diagonal. The model's box is the plan's box at that height (a unit scale of 1).
struct OutlineFixture {
    std::vector<kubPoint> points;
    std::vector<kubSegment> segments;
    kubModel model;
    uint32_t cornerCount = 0;

    explicit OutlineFixture(const PlanPoints& plan, float height = 0)
    {
        const int n = static_cast<int>(plan.size());
        for (const auto& p : plan)
            points.emplace_back(p.first, p.second);
        segments.resize(std::max<size_t>(n, static_cast<size_t>(n) * (n > 0 ? n - 1 : 0) / 2));
        for (int k = 0; k < n; ++k) {
            const int next = (k + 1) % n;
            segments[k].initialize(k, k, next, next);
            segments[k].CalcLength(points.data());
        }
        model.Create(1, static_cast<uint32_t>(std::max(n, 1)), nullptr);
        float lowX = 0, highX = 0, lowY = 0, highY = 0;
        for (int k = 0; k < n; ++k) {
            model.vertices[k] = {plan[k].first, height, plan[k].second};
            lowX = k == 0 ? plan[k].first : std::min(lowX, plan[k].first);
            highX = k == 0 ? plan[k].first : std::max(highX, plan[k].first);
            lowY = k == 0 ? plan[k].second : std::min(lowY, plan[k].second);
            highY = k == 0 ? plan[k].second : std::max(highY, plan[k].second);
        }
        model.boxMin = {lowX, height, lowY};
        model.boxMax = {highX, height, highY};
        cornerCount = n >= 3 ? 3u * static_cast<uint32_t>(n - 2) : 0u;
        Part().displayList = std::make_shared<DISPLAYLIST>(model.vertexCount, model.vertices.get(), cornerCount,
                                                           std::make_unique<INDEX[]>(std::max(cornerCount, 1u)));
    }

    kubAttribute& Part() { return model.attributes[0]; }
    INDEX* Corners() { return Part().displayList->corners.get(); }
    int EdgeCount() const { return static_cast<int>(points.size()); }
    // The corners' plan point indexes, three per triangle.
    std::vector<std::array<int, 3>> Triangles(uint32_t offset = 0)
    {
        std::vector<std::array<int, 3>> out;
        for (uint32_t c = 0; c + 2 < cornerCount; c += 3) {
            INDEX* t = Corners() + c;
            out.push_back({static_cast<int>(t[0].vertex - offset), static_cast<int>(t[1].vertex - offset),
                           static_cast<int>(t[2].vertex - offset)});
        }
        return out;
    }
};

// A star-shaped outline of n points about the origin, clockwise (x right, y up) unless counterClockwise.
inline PlanPoints StarOutline(int n, uint32_t seed, bool counterClockwise = false)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> radius(100.0f, 1000.0f);
    std::uniform_real_distribution<float> jitter(0.1f, 0.9f);
    PlanPoints plan;
    const double step = 6.283185307179586 / n;
    for (int k = 0; k < n; ++k) {
        const double angle = (k + jitter(random)) * step * (counterClockwise ? 1 : -1);
        const float r = radius(random);
        plan.emplace_back(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)));
    }
    return plan;
}

// Twice the signed area of a triangle: negative when a, b, c turn clockwise (x right, y up).
inline double TurnOf(const std::pair<float, float>& a, const std::pair<float, float>& b,
                     const std::pair<float, float>& c)
{
    return (static_cast<double>(b.first) - a.first) * (static_cast<double>(c.second) - a.second) -
           (static_cast<double>(b.second) - a.second) * (static_cast<double>(c.first) - a.first);
}

// GLU's triangles over the same outline (odd winding), as point indexes; new points made where the outline
// crosses itself are numbered from the outline's size on.
class GluTriangles
{
public:
    GluTriangles() : tess(gluNewTess())
    {
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Vertex));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
        gluTessNormal(tess, 0, 0, 1);
    }
    ~GluTriangles() { gluDeleteTess(tess); }
    GluTriangles(const GluTriangles&) = delete;
    GluTriangles& operator=(const GluTriangles&) = delete;

    // The corners of the triangles, three per triangle.
    const std::vector<int>& Run(const PlanPoints& plan)
    {
        corners.clear();
        coordinates.assign(plan.size(), {});
        made.clear();
        gluTessBeginPolygon(tess, this);
        gluTessBeginContour(tess);
        for (size_t k = 0; k < plan.size(); ++k) {
            coordinates[k] = {plan[k].first, plan[k].second, 0, static_cast<double>(k)};
            gluTessVertex(tess, coordinates[k].data(), coordinates[k].data());
        }
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        return corners;
    }
    double Area(const PlanPoints& plan)
    {
        Run(plan);
        double area = 0;
        for (size_t c = 0; c + 2 < corners.size(); c += 3)
            area += std::fabs(TurnOf(At(corners[c]), At(corners[c + 1]), At(corners[c + 2]))) / 2;
        return area;
    }

private:
    using Vertex4 = std::array<double, 4>; // x, y, z, index
    std::pair<float, float> At(int index) const
    {
        const Vertex4& v =
            index < static_cast<int>(coordinates.size()) ? coordinates[index] : made[index - coordinates.size()];
        return {static_cast<float>(v[0]), static_cast<float>(v[1])};
    }
    static void GLAPIENTRY Vertex(void* vertex, void* self)
    {
        static_cast<GluTriangles*>(self)->corners.push_back(static_cast<int>(static_cast<double*>(vertex)[3]));
    }
    // Asking for edge flags makes GLU hand out separate triangles only.
    static void GLAPIENTRY EdgeFlag(GLboolean, void*) {}
    static void GLAPIENTRY Combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* self)
    {
        GluTriangles& me = *static_cast<GluTriangles*>(self);
        me.made.push_back(
            {coords[0], coords[1], coords[2], static_cast<double>(me.coordinates.size() + me.made.size())});
        *out = me.made.back().data();
    }

    GLUtesselator* tess;
    std::vector<Vertex4> coordinates;
    std::deque<Vertex4> made;
    std::vector<int> corners;
};
