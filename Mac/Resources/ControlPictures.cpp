// The control panel's pictures and the object-handle icons, all in the bundle folder "Control".
//
// Sections: outlines - panel icons - panel buttons - handle icons - writing.

#include "Picture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The ink used for figures on both the panel buttons and the handles.
const Rgba kInk{30, 32, 38, 255};
const Rgba kFace{226, 228, 232, 255};
const Rgba kLitFace{255, 198, 64, 255};
const Rgba kHalfFace{150, 200, 255, 255};
const Rgba kRim{70, 72, 80, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{200, 40, 40, 255};

// ---- outlines ----

// The outline of a rectangle, line pixels wide.
Shape Frame(double left, double top, double right, double bottom, double line)
{
    // Four segments along the edges; each neighbouring pair meets at a corner.
    return Union({Segment({left, top}, {right, top}, line), Segment({right, top}, {right, bottom}, line),
                  Segment({right, bottom}, {left, bottom}, line), Segment({left, bottom}, {left, top}, line)});
}

// Evenly spaced lines across the square [from, to] in both directions.
Shape Lattice(double from, double to, int cells, double line)
{
    // Draws cells + 1 lines in each direction. For example, 2 cells over [6, 26] put lines at 6,
    // 16 and 26. cells divides here, so it must be at least 1.
    std::vector<Shape> parts;
    for (int i = 0; i <= cells; ++i) {
        const double at = from + (to - from) * i / cells;
        parts.push_back(Segment({at, from}, {at, to}, line));
        parts.push_back(Segment({from, at}, {to, at}, line));
    }
    return Union(parts);
}

// The upper half of a ring with a head pointing down at one end: undo (left end) and redo (right end).
Shape TurnArrow(bool toTheRight)
{
    // The arc of radius 8 around x 16 ends at x 8 and x 24. The head at (x, 25) points down from
    // the chosen end.
    const double x = toTheRight ? 24 : 8;
    return Union({Arc({16, 18}, 8, 2.4, 180, 360), ArrowHead({x, 25}, 0, 1, 6, 4)});
}

Shape Ruler()
{
    std::vector<Shape> parts{Polygon({{5, 20}, {20, 5}, {27, 12}, {12, 27}})};
    return Union(parts);
}

// The notches of the ruler, cut out of it in the face colour.
Shape RulerTicks()
{
    std::vector<Shape> parts;
    for (int i = 1; i <= 4; ++i) {
        // Notches step 3 pixels along the ruler's lower-left edge from (5, 20). Odd notches run 3
        // pixels and even ones 5, giving short and long ticks.
        const Point on{5 + 3.0 * i, 20 - 3.0 * i};
        parts.push_back(Segment(on, {on.x + (i % 2 ? 3 : 5), on.y + (i % 2 ? 3 : 5)}, 1.2));
    }
    return Union(parts);
}

// ---- panel icons ----

struct Icon {
    Shape ink;
    // Painted after the ink, so it clears the ink wherever the two overlap.
    Shape cut; // painted over the ink in the face colour
};

// A shape containing no point, for icons with nothing to cut.
Shape None()
{
    return [](double, double) { return false; };
}

Icon PlanIcon()
{
    return {Union({Frame(7, 7, 25, 25, 2.2), Segment({16, 7}, {16, 19}, 1.8), Segment({7, 16}, {12, 16}, 1.8)}),
            None()};
}

Icon CaptureIcon()
{
    // The cut draws the lens ring and a small dot into the camera body.
    return {Union({Box(5, 11, 27, 25), Box(11, 8, 19, 11)}), Union({Ring({16, 18}, 4, 1.6), Disc({23, 14}, 1)})};
}

Icon PrintIcon()
{
    // The cut hollows the lower sheet that sticks out of the printer.
    return {Union({Box(5, 13, 27, 23), Box(9, 5, 23, 13), Box(9, 20, 23, 28)}), Box(11, 22, 21, 26)};
}

Icon FullScreenIcon()
{
    return {Union({ArrowHead({5, 5}, -1, -1, 7, 4), ArrowHead({27, 5}, 1, -1, 7, 4), ArrowHead({5, 27}, -1, 1, 7, 4),
                   ArrowHead({27, 27}, 1, 1, 7, 4), Frame(10, 10, 22, 22, 1.8)}),
            None()};
}

Icon GridIcon(int cells)
{
    // The finer lattice gets thinner lines: 1.2 for more than 2 cells, 1.8 otherwise.
    return {Lattice(6, 26, cells, cells > 2 ? 1.2 : 1.8), None()};
}

Icon HomeIcon()
{
    // The door is cut out of the walls in the face colour.
    return {Union({Polygon({{4, 16}, {16, 5}, {28, 16}}), Box(8, 15, 24, 27)}), Box(14, 19, 18, 27)};
}

Icon MeasureIcon()
{
    return {Ruler(), RulerTicks()};
}

Icon ResetMeasureIcon()
{
    // The ruler with an X across its lower-right corner.
    return {Union({Ruler(), Segment({18, 18}, {28, 28}, 2.4), Segment({28, 18}, {18, 28}, 2.4)}), RulerTicks()};
}

Icon WallsIcon()
{
    std::vector<Shape> joints;
    // Rows are 5 pixels tall from y 7, and each row draws its lower joint all the way across.
    // Vertical joints are 11 apart, at x 16 on even rows and at 10.5 and 21.5 on odd rows, giving
    // the brick bond.
    for (int row = 0; row < 4; ++row) {
        const double y = 7 + row * 5;
        joints.push_back(Segment({5, y + 5}, {27, y + 5}, 1.0));
        for (double x = row % 2 ? 10.5 : 16; x < 27; x += 11)
            joints.push_back(Segment({x, y}, {x, y + 5}, 1.0));
    }
    // The joints are cut out of a solid box.
    return {Box(5, 7, 27, 27), Union(joints)};
}

Icon UndoIcon()
{
    return {TurnArrow(false), None()};
}

Icon RedoIcon()
{
    return {TurnArrow(true), None()};
}

Icon BackdropIcon()
{
    // The landscape is the cut, so it shows in the face colour inside the frame.
    return {Frame(5, 7, 27, 25, 2), Polygon({{7, 23}, {14, 13}, {19, 19}, {22, 16}, {26, 23}})};
}

Icon FloorBackdropIcon()
{
    // A slanted floor with dots cut into it.
    return {Polygon({{3, 26}, {10, 12}, {29, 12}, {22, 26}}),
            Union({Disc({12, 22}, 1.6), Disc({17, 17}, 1.6), Disc({22, 22}, 1.6), Disc({20, 15}, 1.2)})};
}

Icon OverviewIcon()
{
    return {Union({Polygon({{16, 4}, {27, 10}, {16, 16}, {5, 10}}), Polygon({{5, 12}, {15, 18}, {15, 29}, {5, 23}}),
                   Polygon({{17, 18}, {27, 12}, {27, 23}, {17, 29}})}),
            None()};
}

Icon WalkIcon()
{
    return {
        Union({Disc({17, 6}, 3), Segment({16, 10}, {14, 19}, 3.2), Segment({14, 19}, {9, 28}, 2.6),
               Segment({14, 19}, {20, 27}, 2.6), Segment({15, 12}, {9, 17}, 2.2), Segment({15, 12}, {22, 15}, 2.2)}),
        None()};
}

// ---- panel buttons ----

// A 32 x 32 button face: the rounded face (lit when on), then the icon.
Image DrawPanelButton(const Icon& icon, Rgba face)
{
    Image img(32, 32);
    // The rim is grown 3 and the face 2, so a 1-pixel rim ring shows around the face. The order
    // matters, because each paint covers the previous one.
    Paint(img, Grown({{4, 4}, {28, 4}, {28, 28}, {4, 28}}, 3), kRim);
    Paint(img, Grown({{4, 4}, {28, 4}, {28, 28}, {4, 28}}, 2), face);
    Paint(img, icon.ink, kInk);
    Paint(img, icon.cut, face);
    return img;
}

struct PanelButton {
    const char* name;
    Icon icon;
    // Whether a lit "_on" picture is also written.
    bool hasOn;
};

bool WritePanelButtons(const std::string& folder)
{
    // cp_plan and cp_viewplan share the same icon.
    const PanelButton buttons[] = {
        {"cp_plan", PlanIcon(), true},
        {"cp_capture", CaptureIcon(), false},
        {"cp_print", PrintIcon(), false},
        {"cp_fullscreen", FullScreenIcon(), true},
        {"cp_grid", GridIcon(2), true},
        {"cp_home", HomeIcon(), false},
        {"cp_measure", MeasureIcon(), true},
        {"cp_walls", WallsIcon(), true},
        {"cp_undo", UndoIcon(), false},
        {"cp_redo", RedoIcon(), false},
        {"cp_measurereset", ResetMeasureIcon(), false},
        {"cp_backdrop", BackdropIcon(), true},
        {"cp_floorbackdrop", FloorBackdropIcon(), true},
        {"cp_viewplan", PlanIcon(), true},
        {"cp_viewoverview", OverviewIcon(), true},
        {"cp_viewwalk", WalkIcon(), true},
    };
    // Writes name.png with the plain face and, when hasOn is set, name_on.png with the lit face.
    // The first failed write returns false.
    for (const PanelButton& b : buttons) {
        if (!WritePng(folder + "/" + b.name + ".png", DrawPanelButton(b.icon, kFace))) return false;
        if (b.hasOn && !WritePng(folder + "/" + b.name + "_on.png", DrawPanelButton(b.icon, kLitFace))) return false;
    }
    // The grid's third state shows the finer grid at half spacing.
    return WritePng(folder + "/cp_grid_half.png", DrawPanelButton(GridIcon(4), kHalfFace));
}

// ---- handle icons ----

// A round icon drawn over the scene beside a selected object: a white disc with a dark rim and the figure in ink.
Image DrawHandle(const Shape& figure, Rgba ink)
{
    Image img(32, 32);
    // A rim of radius 14 under a white disc of radius 12.5 leaves a 1.5-pixel rim.
    Paint(img, Disc({16, 16}, 14), kRim);
    Paint(img, Disc({16, 16}, 12.5), kWhite);
    Paint(img, figure, ink);
    return img;
}

Shape Gear()
{
    // A ring plus eight teeth 45 degrees apart, each running from radius 6 to 9.5.
    std::vector<Shape> parts{Ring({16, 16}, 5.5, 3)};
    for (int tooth = 0; tooth < 8; ++tooth)
        parts.push_back(Segment(OnCircle({16, 16}, 6, tooth * 45.0), OnCircle({16, 16}, 9.5, tooth * 45.0), 2.8));
    return Union(parts);
}

Shape Sheets()
{
    // An outlined sheet behind a solid sheet offset down and to the right.
    return Union({Frame(8, 7, 18, 19, 1.8), Box(13, 12, 24, 25)});
}

Shape Cross()
{
    return Union({Segment({10, 10}, {22, 22}, 3), Segment({22, 10}, {10, 22}, 3)});
}

Shape DoubleArrow(bool horizontal)
{
    const Point a = horizontal ? Point{6, 16} : Point{16, 6}, b = horizontal ? Point{26, 16} : Point{16, 26};
    const double dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    // The shaft is pulled in 3 pixels from each end so it stops inside the arrow heads.
    return Union({Segment({a.x + dx * 3, a.y + dy * 3}, {b.x - dx * 3, b.y - dy * 3}, 2.2),
                  ArrowHead(a, -dx, -dy, 5, 4), ArrowHead(b, dx, dy, 5, 4)});
}

Shape Exchange()
{
    // Two shafts with heads at opposite ends, one pointing right and one pointing left.
    return Union({Segment({8, 12}, {22, 12}, 2), ArrowHead({26, 12}, 1, 0, 5, 3.5), Segment({10, 20}, {24, 20}, 2),
                  ArrowHead({6, 20}, -1, 0, 5, 3.5)});
}

Shape Rotate()
{
    // A ring left open between the arc's two ends, with a head near the upper right.
    return Union({Arc({16, 16}, 8, 2.4, 30, 330), ArrowHead({23, 10}, 0.3, -1, 5, 4)});
}

// The plan view's camera: a body with the lens to the top, the direction it looks.
Image DrawCameraIcon()
{
    Image img(32, 32);
    const Shape body = Union({Box(10, 14, 22, 28), Polygon({{11, 14}, {16, 4}, {21, 14}})});
    // These icons have no disc behind them, so a white halo 1.2 pixels wide keeps the figure
    // readable over the scene.
    Paint(img, Dilated(body, 1.2), kWhite);
    Paint(img, body, kInk);
    return img;
}

Image DrawAnchor()
{
    Image img(32, 32);
    const Shape anchor = Union({Ring({16, 7}, 3, 2), Segment({16, 10}, {16, 27}, 2.4), Segment({10, 13}, {22, 13}, 2.2),
                                Arc({16, 17}, 10, 2.4, 20, 160)});
    Paint(img, Dilated(anchor, 1.2), kWhite);
    Paint(img, anchor, kInk);
    return img;
}

bool WriteHandleIcons(const std::string& folder)
{
    const struct {
        const char* name;
        Shape figure;
        Rgba ink;
    } icons[] = {{"rotate.png", Rotate(), kInk},
                 {"gear.png", Gear(), kInk},
                 {"copy.png", Sheets(), kInk},
                 {"delete.png", Cross(), kRed},
                 {"horizontal.png", DoubleArrow(true), kInk},
                 {"vertical.png", DoubleArrow(false), kInk},
                 {"exchange.png", Exchange(), kInk}};
    for (const auto& icon : icons)
        if (!WritePng(folder + "/" + icon.name, DrawHandle(icon.figure, icon.ink))) return false;
    // The camera and the anchor are drawn without the handle disc.
    return WritePng(folder + "/camicon.png", DrawCameraIcon()) && WritePng(folder + "/anchor.png", DrawAnchor());
}

} // namespace

// ---- writing ----

bool WriteControlPictures(const std::string& resources)
{
    const std::string folder = resources + "/Control";
    std::error_code error;
    // Errors go into error and are not checked here; the return value depends only on the writes.
    std::filesystem::create_directories(folder, error);
    // If any panel button fails, the handle icons are not written, because && short-circuits.
    return WritePanelButtons(folder) && WriteHandleIcons(folder);
}
