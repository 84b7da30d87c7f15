// A renderer that draws nothing and records every call as "name(arg,arg,...)", in order: the null renderer with each
// row of ThreeDLibOperations.def recorded before it answers. Deleting it raises the counter the test handed in, so a
// test can tell how often the player deleted its renderer.
#pragma once

#include <string>
#include <vector>

#include "CallRecorder.h"
#include "MathTypes.h"
#include "NullThreeDLib.h"

class FakeThreeDLib : public NullThreeDLib, public CallRecorder
{
public:
    explicit FakeThreeDLib(int* deletions = nullptr) : deletions(deletions) {}
    ~FakeThreeDLib() override
    {
        if (deletions) ++*deletions;
    }

    int* deletions;

#define THREEDLIB_OPERATION(result, name, parameters, arguments, nullAnswer)                                           \
    result name parameters override                                                                                    \
    {                                                                                                                  \
        Recorded(#name) arguments;                                                                                     \
        return NullThreeDLib::name arguments;                                                                          \
    }
#include "ThreeDLibOperations.def"

private:
    // One call being recorded: Recorded("name")(arguments...).
    struct Recording {
        FakeThreeDLib* fake;
        const char* name;
        template <class... Arguments> void operator()(const Arguments&... arguments) const
        {
            fake->Record(name, arguments...);
        }
    };
    Recording Recorded(const char* name)
    {
        return Recording{this, name};
    }
};
