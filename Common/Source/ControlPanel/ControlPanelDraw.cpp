// Drawing the control panel over the view: placing the pages, packing the view-mode buttons, and one quad per page
// and button. Positions are view pixels from the top-left; the layout may hold any 32-bit numbers, so placement is
// worked out in 64 bits and saturated where it is kept.
#include "ControlPanel.h"

#include "Color.h"
#include "TextureManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

namespace
{

int32_t Saturate(int64_t value)
{
    return int32_t(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, value)));
}

// (extent - size) x 0.5 truncated toward zero, or 0 for centring, or extent - size; keep for any other alignment.
int64_t Aligned(int32_t alignment, int32_t extent, int32_t size, int64_t keep)
{
    switch (alignment) {
    case 0:
        return 0;
    case 1:
        return (int64_t(extent) - size) / 2;
    case 2:
        return int64_t(extent) - size;
    default:
        return keep;
    }
}

// The view-mode bit a button of an "overview" page needs, by its number on the page; 0 needs none.
int32_t OverviewSlotNeed(size_t number)
{
    static const int32_t kNeeds[] = {1, 4, 2, 1};
    return number < 4 ? kNeeds[number] : 0;
}

class QuadPainter
{
public:
    QuadPainter(int32_t width, int32_t height) : w(width), h(height) {}

    // One quad over the view rectangle in colour, textured with the picture's current page when it has one.
    void Draw(int64_t left, int64_t top, int64_t right, int64_t bottom, const float (&rgba)[4],
              const Texture* picture) const
    {
        const uint32_t name = picture ? picture->CurrentName() : 0;
        if (name) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, name);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
        const double x0 = X(left), x1 = X(right), y0 = Y(bottom), y1 = Y(top);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2d(x0, y0);
        glTexCoord2f(0, 1);
        glVertex2d(x0, y1);
        glTexCoord2f(1, 1);
        glVertex2d(x1, y1);
        glTexCoord2f(1, 0);
        glVertex2d(x1, y0);
        glEnd();
    }

private:
    double X(int64_t x) const { return 2.0 * double(x) / w - 1.0; }
    double Y(int64_t y) const { return 2.0 * (double(h) - double(y)) / h - 1.0; }
    int32_t w, h;
};

} // namespace

void ControlPanel::Draw()
{
    if (screenWidth == 0 || screenHeight == 0) return;

    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glPushAttrib(GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); // the grey of a disabled button tints its picture
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();

    const QuadPainter painter(screenWidth, screenHeight);
    static const float kWhite[4] = {1, 1, 1, 1}, kGrey[4] = {0.55f, 0.55f, 0.55f, 1};
    int64_t x = 0, y = 0;
    double previousBottom = 0;
    for (ControlPanelPage& page : pages) {
        if (!CheckPage(page)) continue;
        x = Aligned(page.align, screenWidth, page.width, x);
        if (page.left != -1) x = page.left;
        y = Aligned(page.valign, screenHeight, page.height, y);
        if (page.top != -1) y = page.top;
        if (page.vint != -1) y = Saturate(int64_t(page.vint + previousBottom));
        previousBottom = double(y) + page.height;

        const float colour[4] = {GetRed(page.color), GetGreen(page.color), GetBlue(page.color), GetAlpha(page.color)};
        painter.Draw(x, y, x + page.width, y + page.height, colour, page.img);

        // View-mode buttons the scene cannot use leave no gap: the others move up into the free slots.
        const bool packed = page.desc == "overview";
        size_t slot = 0;
        for (size_t number = 0; number < page.buttons.size(); ++number) {
            ControlPanelItem& button = page.buttons[number];
            if ((button.mode & mode) == 0) continue;
            const ControlPanelItem::Rect* rect = &button.rect;
            if (packed) {
                const int32_t need = OverviewSlotNeed(number);
                if (need && (supportedViewModes & need) == 0) {
                    button.clientRect = {-1, -1, -1, -1};
                    continue;
                }
                rect = &page.buttons[slot++].rect;
            }
            button.clientRect = {Saturate(x + rect->left), Saturate(y + rect->top), Saturate(x + rect->right),
                                 Saturate(y + rect->bottom)};
            const Texture* pictures[3] = {button.img, button.imgdown, button.imgindet};
            const Texture* picture = button.state >= 0 && button.state < 3 ? pictures[button.state] : nullptr;
            const bool dim = !button.enabled || (button.view & viewMask) == 0;
            painter.Draw(x + rect->left, y + rect->top, x + rect->right, y + rect->bottom, dim ? kGrey : kWhite,
                         picture);
        }
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    if (texturing)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}
