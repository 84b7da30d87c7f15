// The layer tree the plug-in hands the page (the platform's LayerTree records): its frames, the drawable whose
// frame the root layer copies, the control-strip picture, and tips shown over it or over the full-screen view.
//
// Sections: the tree | the frame | the strip | tips
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "GLContext.h"
#include "Layer.h"
#include "Tips.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

int32_t Side(float value)
{
    if (!(value > 0.0f)) return 0;
    return int32_t(std::min(value, float(GLDrawable::kMaxSide)));
}

} // namespace

// ---- The tree -----------------------------------------------------------------------------------------------------

void* CocCreateLayer()
{
    return new LayerTree;
}

void CocReleaseLayer(void* layer)
{
    delete FindLayerTree(layer);
}

void CocSetLayerFrame(void* layer, float, float, float width, float height, int32_t stripHeight)
{
    if (LayerTree* tree = FindLayerTree(layer)) tree->SetFrames(Side(width), Side(height), std::max(0, stripHeight));
}

// ---- The frame ----------------------------------------------------------------------------------------------------

void CocInitLayerContext(void* layer, void* context)
{
    LayerTree* tree = FindLayerTree(layer);
    if (!tree || !context) return;
    // The root shows the drawable the context draws into now, as a texture made from it would.
    tree->SetSource(static_cast<GLContext*>(context)->Drawable());
}

void CocReleaseLayerContext(void* layer)
{
    if (LayerTree* tree = FindLayerTree(layer)) tree->SetSource(nullptr);
}

void CocInvalidateLayer(void* layer)
{
    if (LayerTree* tree = FindLayerTree(layer)) tree->Invalidate();
}

// ---- The strip ----------------------------------------------------------------------------------------------------

void CocSetPanelImage(void* layer, void* bitmap)
{
    LayerTree* tree = FindLayerTree(layer);
    if (!tree || tree->StripHeight() == 0) return;
    const CocBitmap* b = AsBitmap(bitmap);
    if (b)
        tree->SetStripPicture(b->pixels, b->width, b->height);
    else
        tree->SetStripPicture(nullptr, 0, 0);
}

// ---- Tips ---------------------------------------------------------------------------------------------------------

namespace
{

constexpr float kTipFontSize = 11.0f;

struct CocTip {
    uint32_t id;
};

} // namespace

void* CocShowTip(void* target, float x, float y, float width, float height, const char* text, int32_t throughContext)
{
    if (!target || !text) return nullptr;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return nullptr;
    const void* parent = nullptr;
    float parentWidth = 0, parentHeight = 0;
    if (throughContext) {
        const GLDrawable* view = static_cast<GLContext*>(target)->Drawable();
        if (!view) return nullptr;
        parent = view;
        parentWidth = float(view->Width());
        parentHeight = float(view->Height());
    } else {
        const LayerTree* tree = FindLayerTree(target);
        if (!tree) return nullptr;
        parent = tree;
        parentWidth = float(tree->Width());
        parentHeight = float(tree->Height());
    }
    float pw = 0, ph = 0;
    CocMeasureText(text, kTipFontSize, &pw, &ph);
    const float tipHeight = ph - 4.0f;
    // Right of the rectangle, its lower edge at the rectangle's bottom, in the parent's y-up coordinates; then
    // moved back inside the parent.
    float ox = x + width, oy = parentHeight - y - height;
    if (ox < 0)
        ox = 0;
    else if (ox + pw > parentWidth)
        ox -= ox + pw - parentWidth;
    if (oy < 0)
        oy = 0;
    else if (oy + tipHeight > parentHeight)
        oy -= oy + tipHeight - parentHeight;
    return new CocTip{AddTip(parent, ox, oy, pw, tipHeight, text)};
}

void CocHideTip(void* tip)
{
    auto* t = static_cast<CocTip*>(tip);
    if (!t) return;
    RemoveTip(t->id);
    delete t;
}
