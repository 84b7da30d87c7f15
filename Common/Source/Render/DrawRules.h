// Rules that the object walks of the frame share: which model an object draws, with what world matrix and what
// alpha factor, and the alpha of a material part before that factor.
#pragma once

#include "MathTypes.h"

class CQenPlyr;
class kubObject;
class kubModel;
class kubAttribute;

namespace draw
{

// The top view: both the camera mode and the top-view flag set.
bool InTopView(const CQenPlyr& player);
// The model whose parts an object draws: itself for a model, the source of a clone, else null.
kubModel* GeometryOf(kubObject& object);
// Sets objectAlpha for the object (0.2 for a wall hidden from an overview, times wallalpha for walls, ceilings and
// what hangs on walls); false when the object is hidden and hidden walls are not drawn at all.
bool SetObjectAlpha(CQenPlyr& player, kubObject& object, const kubModel& geometry);
// The object's world matrix; the identity for a skinned model, whose vertices are already in world space.
_D3DMATRIX WorldOf(CQenPlyr& player, kubObject& object, const kubModel& geometry);
// The part's alpha before objectAlpha: times flooralpha for a room shell over a visible backdrop (seeThroughFloor
// then set), else halved in the top view for a halfAlphaInPlan part.
float PartAlpha(const CQenPlyr& player, const kubAttribute& part, bool& seeThroughFloor);

} // namespace draw
