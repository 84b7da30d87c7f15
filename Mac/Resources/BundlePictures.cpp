// The platform player's own pictures: control-strip buttons, cursors and the game-pad picture of the settings dialog.
//
// Sections: icons - control-strip buttons - cursors - game-pad picture - writing.

#include "Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

const Rgba kInk{28, 28, 32, 255};
const Rgba kHalo{240, 240, 240, 170};
const Rgba kLitFace{255, 212, 96, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

// ---- icons ----

// An arc with a head at each end, pointing away from the arc's middle.
Shape CurvedDoubleArrow(Point centre, double radius, double fromDeg, double toDeg)
{
    const double head = 3.2, half = 2.6;
    auto headAt = [&](double deg, double sense) {
        const Point end = OnCircle(centre, radius, deg);
        const Point tangent = OnCircle({0, 0}, sense, deg + 90.0);
        return ArrowHead({end.x + tangent.x * 1.5, end.y + tangent.y * 1.5}, tangent.x, tangent.y, head, half);
    };
    return Union({Arc(centre, radius, 1.6, fromDeg, toDeg), headAt(toDeg, 1.0), headAt(fromDeg, -1.0)});
}

// The classic pointer with its tip at (x, y), `scale` times 12 pixels tall.
std::vector<Point> Pointer(double x, double y, double scale)
{
    const Point shape[] = {{0, 0}, {0, 12}, {3, 9.4}, {5.2, 14}, {7, 13.2}, {5, 8.7}, {8.8, 8.7}};
    std::vector<Point> out;
    for (Point p : shape)
        out.push_back({x + p.x * scale, y + p.y * scale});
    return out;
}

// Banking rolls the view: a tilted horizon under a rocking arc.
Shape BankIcon()
{
    return Union({Segment({9, 12}, {21, 7}, 1.8), CurvedDoubleArrow({15, 10}, 7, 205, 335)});
}

// Pitching nods the view: an eye with an arc beside it swinging up and down.
Shape PitchIcon()
{
    return Union({Disc({11, 8}, 2.4), CurvedDoubleArrow({12, 8}, 7, -62, 62)});
}

// Moving slides the view: arrows to all four sides.
Shape MoveIcon()
{
    return Union({Segment({10, 8}, {20, 8}, 1.6), Segment({15, 3.5}, {15, 12.5}, 1.6),
                  ArrowHead({7.5, 8}, -1, 0, 3, 2.6), ArrowHead({22.5, 8}, 1, 0, 3, 2.6),
                  ArrowHead({15, 1}, 0, -1, 3, 2.6), ArrowHead({15, 15}, 0, 1, 3, 2.6)});
}

// Plain dragging: just the pointer.
Shape PlainIcon()
{
    return Polygon(Pointer(11.5, 1.5, 1.0));
}

// One, two or three chevrons for slow, normal and fast.
Shape SpeedIcon(int chevrons)
{
    std::vector<Shape> parts;
    const double step = 5.0, start = 15.0 - (chevrons - 1) * step / 2 - 2;
    for (int i = 0; i < chevrons; ++i) {
        const double x = start + i * step;
        parts.push_back(Segment({x, 3.5}, {x + 4, 8}, 2.0));
        parts.push_back(Segment({x + 4, 8}, {x, 12.5}, 2.0));
    }
    return Union(parts);
}

// A house with a door, centred in the wider home button.
Shape HomeIcon()
{
    return Union({Polygon({{13.5, 8.5}, {22.5, 1}, {31.5, 8.5}}), Box(16.5, 8, 20.5, 14.5), Box(24.5, 8, 28.5, 14.5),
                  Box(20.5, 8, 24.5, 10)});
}

// ---- control-strip buttons ----

// The strip draws a button's picture into a 30 x 16 rectangle (45 x 16 for home); a lit face marks the selected
// drag mode, the icon keeps a light halo so it reads on the strip's grey.
Image DrawButton(int width, const Shape& icon, bool selected)
{
    Image img(width, 16);
    if (selected) Paint(img, Grown({{3, 3}, {width - 3.0, 3}, {width - 3.0, 13}, {3, 13}}, 3), kLitFace);
    Paint(img, Dilated(icon, 1.0), kHalo);
    Paint(img, icon, kInk);
    return img;
}

bool WriteButtons(const std::string& folder)
{
    const Shape modes[] = {BankIcon(), PitchIcon(), MoveIcon(), PlainIcon()};
    std::vector<Image> buttons;
    for (const Shape& mode : modes) {
        buttons.push_back(DrawButton(30, mode, false));
        buttons.push_back(DrawButton(30, mode, true));
    }
    for (int chevrons = 1; chevrons <= 3; ++chevrons)
        buttons.push_back(DrawButton(30, SpeedIcon(chevrons), false));
    buttons.push_back(DrawButton(45, HomeIcon(), false));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!WritePng(folder + "/btn" + std::to_string(i) + ".png", buttons[i])) return false;
    return true;
}

// ---- cursors ----

// Black figures with a white rim, as system cursors are, on a clear 32 x 32 field.
Image DrawCursor(const Shape& figure, const Shape& light)
{
    Image img(32, 32);
    Paint(img, Dilated(Union({figure, light}), 1.2), kWhite);
    Paint(img, figure, kBlack);
    Paint(img, light, kWhite);
    return img;
}

Shape NoShape()
{
    return [](double, double) { return false; };
}

// Pointer at the hot spot (0, 0), a speaker with two waves below it.
Image DrawSoundCursor()
{
    const Point c{21, 23};
    return DrawCursor(Union({Polygon(Pointer(0, 0, 1.45)), Box(12, 20, 16, 26),
                             Polygon({{15.5, 20}, {21, 15.5}, {21, 30.5}, {15.5, 26}}), Arc(c, 4, 1.6, -50, 50),
                             Arc(c, 7, 1.6, -50, 50)}),
                      NoShape());
}

// A white pointing hand whose fingertip is the hot spot (7, 0).
Image DrawLinkCursor()
{
    const Shape hand = Union({Segment({7.5, 2.2}, {7.5, 14}, 4.6), Segment({11.8, 11}, {11.8, 15}, 4.2),
                              Segment({15.8, 12}, {15.8, 16}, 4.2), Segment({19.6, 13.5}, {19.6, 17}, 4.0),
                              Segment({3, 15}, {6.5, 20}, 4.0), Grown({{7, 14}, {19.5, 14}, {19.5, 22}, {9, 24}}, 2),
                              Box(8.5, 22, 19.5, 27)});
    Image img(32, 32);
    Paint(img, Dilated(hand, 1.3), kBlack);
    Paint(img, hand, kWhite);
    // Creases between the folded fingers.
    for (double x : {9.8, 13.8, 17.7})
        Paint(img, Segment({x, 14}, {x, 17}, 0.8), kBlack);
    return img;
}

// Pointer at the hot spot (0, 0), a film frame with a play mark below it.
Image DrawMovieCursor()
{
    return DrawCursor(Union({Polygon(Pointer(0, 0, 1.45)), Grown({{15, 17}, {29, 17}, {29, 28}, {15, 28}}, 1.5)}),
                      Polygon({{19.5, 19}, {19.5, 26}, {25.5, 22.5}}));
}

// ---- game-pad picture ----

// A seven-segment digit in a 6 x 10 box with its top-left corner at (x, y).
Shape Digit(int d, double x, double y)
{
    static const char* const kSegments[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                            "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const Point a{x, y}, b{x + 6, y}, c{x, y + 5}, e{x + 6, y + 5}, f{x, y + 10}, g{x + 6, y + 10};
    const struct {
        char name;
        Point from, to;
    } all[] = {{'a', a, b}, {'b', b, e}, {'c', e, g}, {'d', f, g}, {'e', c, f}, {'f', a, c}, {'g', c, e}};
    std::vector<Shape> parts;
    for (const auto& s : all)
        if (std::string(kSegments[d]).find(s.name) != std::string::npos) parts.push_back(Segment(s.from, s.to, 1.6));
    return Union(parts);
}

// The number 1 to 12 centred on (x, y).
Shape Label(int n, Point at)
{
    if (n < 10) return Digit(n, at.x - 3, at.y - 5);
    return Union({Digit(n / 10, at.x - 7.5, at.y - 5), Digit(n % 10, at.x + 1.5, at.y - 5)});
}

// The pad seen from the front with its twelve buttons numbered as the assignment table counts them: four face
// buttons, four shoulder buttons, two small middle buttons and the two sticks pressed in.
Image DrawGamePad()
{
    Image img(256, 160);
    const Rgba dark{60, 62, 70, 255};
    const Shape body =
        Union({Grown({{60, 52}, {196, 52}, {196, 104}, {60, 104}}, 16), Disc({64, 110}, 36), Disc({192, 110}, 36)});
    const Shape shoulders = Union(
        {Grown({{50, 8}, {84, 8}, {84, 12}, {50, 12}}, 5), Grown({{50, 24}, {84, 24}, {84, 28}, {50, 28}}, 5),
         Grown({{172, 8}, {206, 8}, {206, 12}, {172, 12}}, 5), Grown({{172, 24}, {206, 24}, {206, 28}, {172, 28}}, 5)});
    Paint(img, Dilated(shoulders, 1.5), kBlack);
    Paint(img, shoulders, Rgba{150, 152, 160, 255});
    Paint(img, Dilated(body, 2.0), kBlack);
    Paint(img, body, Rgba{205, 207, 214, 255});
    Paint(img, Union({Box(50, 64, 78, 76), Box(58, 56, 70, 84)}), dark);

    struct Button {
        int number;
        Point at;
        double radius;
    };
    const Button buttons[] = {{1, {182, 48}, 10},  {2, {204, 70}, 10},   {3, {182, 92}, 10},   {4, {160, 70}, 10},
                              {5, {67, 10}, 0},    {6, {67, 26}, 0},     {7, {189, 10}, 0},    {8, {189, 26}, 0},
                              {9, {104, 62}, 9.5}, {10, {130, 62}, 9.5}, {11, {100, 114}, 15}, {12, {156, 114}, 15}};
    for (const Button& b : buttons) {
        if (b.radius > 0) Paint(img, Disc(b.at, b.radius), dark);
        Paint(img, Label(b.number, b.at), b.radius > 0 ? kWhite : kInk);
    }
    return img;
}

} // namespace

// ---- writing ----

bool WriteBundlePictures(const std::string& resources)
{
    std::error_code error;
    const std::string pictures = resources + "/PICT", cursors = resources + "/curs";
    std::filesystem::create_directories(pictures, error);
    std::filesystem::create_directories(cursors, error);
    return WriteButtons(pictures) && WritePng(pictures + "/img1.png", DrawGamePad()) &&
           WritePng(cursors + "/sound.png", DrawSoundCursor()) && WritePng(cursors + "/link.png", DrawLinkCursor()) &&
           WritePng(cursors + "/movie.png", DrawMovieCursor());
}
