// Pictures drawn by the build tool: an RGBA pixel buffer, antialiased shapes painted over it, and the file writers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

// Rows from the top, x to the right; starts fully transparent.
struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), Rgba{0, 0, 0, 0}) {}
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

struct Point {
    double x, y;
};

// A shape answers whether a point (pixel units, pixel (0, 0) covering [0, 1) x [0, 1)) lies inside it.
using Shape = std::function<bool(double, double)>;

Shape Disc(Point centre, double radius);
Shape Ring(Point centre, double radius, double width);
// The part of a ring between two angles in degrees, clockwise on screen from the +x axis.
Shape Arc(Point centre, double radius, double width, double fromDeg, double toDeg);
Shape Segment(Point a, Point b, double width);
Shape Polygon(std::vector<Point> corners);
Shape Box(double left, double top, double right, double bottom);
// A polygon grown by margin on every side: the outline drawn behind it.
Shape Grown(std::vector<Point> corners, double margin);
Shape Union(std::vector<Shape> parts);
// A filled triangle whose tip is at tip, pointing along (dx, dy).
Shape ArrowHead(Point tip, double dx, double dy, double length, double halfWidth);
// The point on a circle at an angle in degrees (clockwise on screen from +x).
Point OnCircle(Point centre, double radius, double deg);

// Paints colour over the picture wherever shape covers it (4 x 4 samples a pixel, source over).
void Paint(Image& img, const Shape& shape, Rgba colour);

bool WriteFile(const std::string& path, const uint8_t* data, size_t size);
// 8-bit RGBA PNG.
bool WritePng(const std::string& path, const Image& img);

// Grows a shape by about radius pixels in every direction: the halo or outline drawn behind it.
Shape Dilated(Shape shape, double radius);

// The platform player's pictures in the resources folder: the control strip's twelve buttons and the game-pad
// picture in "PICT", the three cursors in "curs"; false when a file could not be written.
bool WriteBundlePictures(const std::string& resources);
// The control panel's button pictures and the object-handle and camera icons in "Control"; false when a file could
// not be written.
bool WriteControlPictures(const std::string& resources);
