// The passes of one image of the scene, in their fixed order, and the overlays laid over a finished image.
#include "QenPlyr.h"

#include "Color.h"
#include "ThreeDLib.h"

namespace
{

// DrawObject on every object of the table, by slot: the table's own cursor is left to the walks of other code.
void DrawEveryObject(CQenPlyr& p)
{
    for (uint32_t slot = 0; slot < p.objects.Size(); ++slot)
        if (kubObject* object = p.objects.objects[slot].get()) p.DrawObject(object);
}

} // namespace

void CQenPlyr::Draw()
{
    if (!host.initialized || !renderer || objects.Count(KUB_MODEL | KUB_BILLBOARD) == 0) return;
    const auto held = HoldWorldMatrices();
    const bool inReflection = draw.mirrorPass != 0;

    DrawBackDrop();
    const auto* mirror = static_cast<const kubAttribute*>(draw.currentMirror);
    if (inReflection && mirror && FloatToBYTE(mirror->colour[3]) < 255) renderer->blendEnable(1);

    draw.translucencyPass = 0;
    DrawEveryObject(*this);
    if (!inReflection) {
        DrawEnvMap();
        DrawParticle();
    }
    DrawGrid();
    DrawBoundingBox(edit.selected);
    DrawBillboards();

    if (display.renderinghint & 0x10) {
        SortAndDrawSemitrans();
        if (!inReflection) SortAndDrawEnvmap();
    } else {
        renderer->blendEnable(1);
        for (int pass = 1; pass <= 3; ++pass) {
            draw.translucencyPass = pass;
            DrawEveryObject(*this);
        }
        renderer->blendEnable(0);
        if (!inReflection) DrawEnvMap();
    }

    DrawGuides();
    DrawWallLength();
    DrawFixturePos();
    DrawMeasure();
}

void CQenPlyr::DrawMisc()
{
    DrawController();
    DrawCamIcon();
    DrawSelection();
    ShowCross();
    ShowStatus(0);
    ShowFPS(0);
    ShowEvent(0);
    ShowLayout(0);
    DrawClickedPos();
    DrawOverviewAxis();
    DrawControlPanel();
}
