// The null renderer: draws nothing and answers every operation with its row's null answer in
// ThreeDLibOperations.def (0, false or null; setCurrent succeeds). A base for renderers that only watch.
#pragma once

#include "ThreeDLib.h"

class NullThreeDLib : public ThreeDLib
{
public:
#define THREEDLIB_OPERATION(result, name, parameters, arguments, nullAnswer) result name parameters override;
#include "ThreeDLibOperations.def"
};
