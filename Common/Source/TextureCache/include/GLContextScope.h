// A renderer's context made current for a scope, and the one current before put back: GL names are deleted only in
// the context that holds them, whichever player's context is current at the time.
#pragma once

#include "CocoaBridge.h"

class GLContextScope
{
public:
    // Nothing to switch for a null context or the current one.
    explicit GLContextScope(void* context)
    {
        CocGetCurrentContext(&previous);
        switched = context != nullptr && context != previous;
        if (switched) CocSetCurrentContext(context);
    }
    ~GLContextScope()
    {
        if (switched) CocSetCurrentContext(previous);
    }
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

private:
    void* previous = nullptr;
    bool switched = false;
};
