// Sections: shapes - painting - file writers.
#include "Picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace
{

const double kPi = 3.14159265358979323846;

// Projects p onto the line through a and b, clamping the parameter t to [0, 1] so the nearest
// point stays on the segment; when a and b coincide, t is 0 and the result is the distance to a.
// Example: a (0, 0), b (10, 0), p (15, 3) gives t 1.5, clamped to 1, so the distance is hypot(5,
// 3), about 5.83.
double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule, so the corners may go round either way.
bool InsidePolygon(const std::vector<Point>& c, Point p)
{
    bool inside = false;
    // j trails i, starting at the last corner, so every edge, the closing one included, is tested
    // once; the straddle test before the && also keeps the edge's y difference from being zero in
    // the division.
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if ((c[i].y > p.y) != (c[j].y > p.y) && p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
            inside = !inside;
    }
    return inside;
}

uint8_t Byte(double v)
{
    return uint8_t(std::lround(std::min(255.0, std::max(0.0, v))));
}

} // namespace

// ---- shapes ----

Shape Disc(Point centre, double radius)
{
    return [=](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; };
}

Shape Ring(Point centre, double radius, double width)
{
    return [=](double x, double y) { return std::fabs(std::hypot(x - centre.x, y - centre.y) - radius) <= width / 2; };
}

Shape Arc(Point centre, double radius, double width, double fromDeg, double toDeg)
{
    const Shape ring = Ring(centre, radius, width);
    return [=](double x, double y) {
        if (!ring(x, y)) return false;
        // atan2 gives -180..180, so adding 360 until the angle reaches fromDeg lets a range cross
        // 0 degrees: with 300..420, a point at 30 degrees becomes 390 and is inside.
        double deg = std::atan2(y - centre.y, x - centre.x) * 180.0 / kPi;
        while (deg < fromDeg)
            deg += 360.0;
        return deg <= toDeg;
    };
}

Shape Segment(Point a, Point b, double width)
{
    return [=](double x, double y) { return DistanceToSegment({x, y}, a, b) <= width / 2; };
}

Shape Polygon(std::vector<Point> corners)
{
    return [c = std::move(corners)](double x, double y) { return InsidePolygon(c, {x, y}); };
}

Shape Box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape Grown(std::vector<Point> corners, double margin)
{
    return [c = std::move(corners), margin](double x, double y) {
        if (InsidePolygon(c, {x, y})) return true;
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if (DistanceToSegment({x, y}, c[j], c[i]) <= margin) return true;
        return false;
    };
}

Shape Union(std::vector<Shape> parts)
{
    return [p = std::move(parts)](double x, double y) {
        return std::any_of(p.begin(), p.end(), [&](const Shape& s) { return s(x, y); });
    };
}

Shape ArrowHead(Point tip, double dx, double dy, double length, double halfWidth)
{
    // (-uy, ux) is perpendicular to the unit direction, so the two base corners sit halfWidth
    // either side of the point length back from the tip.
    const double n = std::hypot(dx, dy);
    const double ux = dx / n, uy = dy / n;
    const Point base{tip.x - ux * length, tip.y - uy * length};
    return Polygon(
        {tip, {base.x - uy * halfWidth, base.y + ux * halfWidth}, {base.x + uy * halfWidth, base.y - ux * halfWidth}});
}

Shape Dilated(Shape shape, double radius)
{
    return [s = std::move(shape), radius](double x, double y) {
        if (s(x, y)) return true;
        // The point also counts when the shape holds at any of 16 points 22.5 degrees apart on a
        // circle of radius around it.
        for (int k = 0; k < 16; ++k) {
            const Point q = OnCircle({x, y}, radius, k * 22.5);
            if (s(q.x, q.y)) return true;
        }
        return false;
    };
}

Point OnCircle(Point centre, double radius, double deg)
{
    const double rad = deg * kPi / 180.0;
    return {centre.x + radius * std::cos(rad), centre.y + radius * std::sin(rad)};
}

// ---- painting ----

void Paint(Image& img, const Shape& shape, Rgba colour)
{
    // Coverage comes from 4 x 4 samples at sub-pixel centres, so hits run 0..16.
    const int n = 4;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    hits += shape(x + (sx + 0.5) / n, y + (sy + 0.5) / n) ? 1 : 0;
            if (hits == 0) continue;
            // Half the samples hit and colour alpha 255 give sa 0.5.
            const double sa = colour.a / 255.0 * hits / (n * n);
            Rgba& d = img.at(x, y);
            // Source over with straight (non-premultiplied) colour: sa 0.5 over an opaque pixel
            // gives outA 1 and each channel the average of source and destination.
            const double da = d.a / 255.0, outA = sa + da * (1.0 - sa);
            auto channel = [&](uint8_t s, uint8_t dst) { return Byte((s * sa + dst * da * (1.0 - sa)) / outA); };
            d = Rgba{channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b), Byte(outA * 255.0)};
        }
}

// ---- file writers ----

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    // fclose is checked as well, because buffered data may only fail to reach the file when it is
    // closed.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, const Image& img)
{
    // libpng's simplified API; a row stride of 0 means rows packed at width x 4 bytes, and
    // png_image_free releases whatever the write left behind.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.w);
    image.height = png_uint_32(img.h);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, img.px.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
