// The null renderer's operations, one per row of ThreeDLibOperations.def.
#include "NullThreeDLib.h"

namespace
{

// Takes the arguments a null operation does not use.
template <class... Arguments> void Ignore(const Arguments&...) {}

} // namespace

#define THREEDLIB_OPERATION(result, name, parameters, arguments, nullAnswer)                                           \
    result NullThreeDLib::name parameters                                                                              \
    {                                                                                                                  \
        Ignore arguments;                                                                                              \
        return nullAnswer;                                                                                             \
    }
#include "ThreeDLibOperations.def"
