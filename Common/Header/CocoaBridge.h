// Functions of the platform's Cocoa bridge that the platform-independent code calls. Only what the player core
// uses so far is declared here; the platform layer completes it.
#pragma once

#include <cstdint>

// Releases an opaque Cocoa object or 2-D drawing context; nothing for null.
void CocRelease(void* object);

// ---- OpenGL contexts and drawables --------------------------------------------------------------------------------
// A context handle is the player's GL context, a view handle one drawable it can draw into. A hidden window (the
// drawable of CocInitGL, CocUpdateDrawable, CocCreateRTWindow) belongs to the context while it is its drawable:
// whoever replaces or clears it through these calls releases it. Single-buffered: swapping only flushes.

// Makes a pixel format, a context and a hidden window of width x height (x and y are ignored). The three flags ask
// for a hardware renderer, multisampling and stereo and say afterwards what was obtained; *context is the new
// context, or null when no format or window could be made.
void CocInitGL(float x, float y, float width, float height, int32_t* hardware, int32_t* multisample, int32_t* stereo,
               void** context);
// Makes the context current; null clears the current context.
void CocSetCurrentContext(void* context);
// The current context, or null.
void CocGetCurrentContext(void** context);
// Sets or reads the context's drawable; nothing is released.
void CocSetDrawable(void* context, void* view);
void CocGetDrawable(void* context, void** view);
// A new hidden window of that size becomes the drawable, the old one is released; on failure nothing changes.
void CocUpdateDrawable(void* context, float x, float y, float width, float height);
// The drawable receives what was drawn.
void CocSwapBuffers(void* context);
// Clears the drawable, releases the context, then the window that held its view.
void CocReleaseGL(void* context);
// A hidden window of that size becomes the drawable for off-screen rendering; the previous drawable is not
// released (the caller saves and restores it). On failure nothing changes.
void CocCreateRTWindow(void* context, float x, float y, float width, float height);
// Clears the drawable and releases the window of the view it had.
void CocDeleteRTWindow(void* context);
// Width and height of a view's drawable; 0, 0 for null.
void CocGetDrawableSize(void* view, int32_t* width, int32_t* height);
// The view's pixels, width x height RGBA bytes with rows bottom-up, as last swapped; null for null.
const uint8_t* CocGetDrawablePixels(void* view);

// ---- The layer --------------------------------------------------------------------------------------------------
// The root layer's frame becomes (0, 0, width, height), its control-strip sublayer's (0, 0, width, stripHeight).
void CocSetLayerFrame(void* layer, float x, float y, float width, float height, int32_t stripHeight);
// The layer shows the context's drawable; CocReleaseLayerContext lets it go.
void CocInitLayerContext(void* layer, void* context);
void CocReleaseLayerContext(void* layer);
// Marks the layer for display.
void CocInvalidateLayer(void* layer);

// ---- Bitmaps and text ---------------------------------------------------------------------------------------------
// A 32-bit RGBA bitmap of width x height over *planes (4 x width bytes per row), or its own memory when planes is
// null; released with CocRelease.
void* CocCreateBitmapWithBitmapDataPlanes(uint8_t** planes, int32_t width, int32_t height);
// Drawing between these two goes into the bitmap (y upwards).
void CocBeginDrawToBitmap(void* bitmap);
void CocEndDrawToBitmap();
// Draws Shift-JIS text into the rectangle with the colour and font size; the four flags centre it horizontally and
// vertically, antialias it and outline it.
void CocDrawText(float x, float y, float width, float height, const char* text, float red, float green, float blue,
                 float alpha, float fontSize, uint8_t centred, uint8_t verticallyCentred, uint8_t antialiased,
                 uint8_t outlined);
