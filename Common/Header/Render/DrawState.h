// The drawing's own bookkeeping: the pass being drawn, the redraw request, frame times, the print form and the
// work buffers the passes read back into.
#pragma once

#include <cstdint>
#include <memory>

struct CBitmap;
class GpuNameDeleter;

// A texture drawn into again each frame instead of made anew, valid only in the context whose name deleter
// `context` is (another context, or none, means the name is gone with its own context).
struct KeptTexture {
    uint32_t name = 0;
    int32_t width = 0, height = 0;
    std::shared_ptr<GpuNameDeleter> context;
};

struct DrawState {
    int32_t aaPass = 1; // also: antialiasPass
    int32_t envMapPass = 0;
    int32_t translucencyPass = 0;
    int32_t drawPass = 0;
    int32_t mirrorPass = 0;
    void* currentMirror = nullptr; // the mirror part being reflected; read only during its mirror pass
    int32_t drawingLinkedPart = 0;
    int32_t layoutPass = 0;
    int32_t redrawRequest = 0;
    uint32_t frameStartTime = 0; // GetTicks at the start of the frame being drawn
    float objectAlpha = 1.0f;    // opacity while an object is drawn see-through
    uint32_t frameTime = 0;
    struct PrintFormState {
        CBitmap* image = nullptr; // owned; freed by ClearObjects
        int32_t rect[4] = {};     // view rectangle on the form, form pixels
        int32_t resolution = 96;  // dots per inch
        int32_t argument = 0;     // quality level of a plain print
    } printForm;
    char* imageText = nullptr;        // new[] text, owned
    uint8_t* shadowBuffer = nullptr;  // new[] width x height x 4, owned
    uint8_t* shadowBuffer2 = nullptr; // new[] width x height, owned
    float* mirrorBuffer = nullptr;    // new[] width x height, owned
    uint64_t workBufferPixels = 0;    // pixels each of the three work buffers holds
    KeptTexture shadowTexture;        // the soft shadow's alpha, the size of the largest view seen
};
