// Functions of the platform's Cocoa bridge that the platform-independent code calls. Only what the player core
// uses so far is declared here; the platform layer completes it.
#pragma once

#include <cstddef>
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

// The instance's layer tree: a root layer showing the player's frame above a control-strip sublayer (frames of
// zero size until CocSetLayerFrame). A new handle, released with CocReleaseLayer; null when none can be made.
void* CocCreateLayer();
void CocReleaseLayer(void* layer);
// The strip sublayer shows the bitmap (copied); nothing while the strip's height is 0.
void CocSetPanelImage(void* layer, void* bitmap);

// ---- Full screen --------------------------------------------------------------------------------------------------
// Events of the full-screen window reach the callback as Cocoa event records (a struct NPCocoaEvent*).
using CocFullScreenCallback = int (*)(void* userData, void* cocoaEvent);
// The main display's identifier.
uint32_t CocGetMainDisplayID();
// Moves the context's drawable into a full-screen window whose events reach callback; false when the window or
// its view cannot be made (the context keeps its drawable then).
bool CocBindToFullScreen(void* context, CocFullScreenCallback callback, void* userData);
// Clears the context's drawable and closes the full-screen window (its view goes with it).
void CocUnbindFromFullScreen(void* context);
// The full-screen window's level: above the menu bar when high is non-zero, else normal.
void CocSetHighWindowLevel(void* context, int32_t high);

// ---- Timer, input state, cursors and tips -------------------------------------------------------------------------
// A repeating 33 ms timer calling callback(userData) on the run loop; *timer is the new handle, or null. Given
// back with CocDeleteTimer (null does nothing).
void CocCreateTimer(void** timer, void (*callback)(void*), void* userData);
void CocDeleteTimer(void* timer);
// The buttons held (bit 0 left, bit 1 right, bit n other button n) and the modifier flags (shift 0x20000, control
// 0x40000, option 0x80000, command 0x100000).
uint32_t CocGetCurrentMouseButtons();
uint32_t CocGetCurrentKeyModifiers();
// The mouse in whole pixels, y down: with a view, in its window; without, on the screen less the offsets.
void CocGetMouse(void* view, int32_t* x, int32_t* y, int32_t offsetX, int32_t offsetY);
// A cursor from a bitmap image with its hot spot; a new handle (CocRelease).
void* CocCreateCursorWithImage(void* image, float hotX, float hotY);
// Shows the cursor; null shows the arrow.
void CocSetCursor(void* cursor);
// Shows a tip beside the rectangle (plug-in pixels, y down) with UTF-8 text: in the root layer target, or with
// throughContext non-zero in the full-screen view of the GL context target. A new handle, given back with
// CocHideTip (null does nothing).
void* CocShowTip(void* target, float x, float y, float width, float height, const char* text, int32_t throughContext);
void CocHideTip(void* tip);
// Localized string number into destination (260 bytes, at most 259 of UTF-8 and the terminator); a number without
// an entry gives its decimal text. Answers destination, or null leaving it untouched when the text is empty.
char* CocGetStringResource(int32_t number, char* destination);

// ---- Bitmaps and text ---------------------------------------------------------------------------------------------
// The bitmap image in a resource file (a path, or a "file://" URL); a new handle (CocRelease), null when unreadable.
void* CocCreateImageWithURL(const char* url);
// Width and height of a bitmap; 0, 0 for null.
void CocGetBitmapSize(void* bitmap, int32_t* width, int32_t* height);
// The bitmap's pixels: width x height RGBA, premultiplied, rows top-down; null for null.
const uint8_t* CocGetBitmapPixels(void* bitmap);
// Drawing state of the current bitmap (between Begin and End; nothing otherwise). Rectangles are x, y, width,
// height with y upwards; every write is clipped to the bitmap.
void CocSetAntialias(uint8_t on);
void CocSetColor(float red, float green, float blue, float alpha);
void CocFillRect(float x, float y, float width, float height);               // replaces the pixels with the colour
void CocFrameRect(float x, float y, float width, float height);              // one-pixel frame inside the rectangle
void CocDrawImage(void* image, float x, float y, float width, float height); // scaled into the rectangle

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

// Fills the rectangle with white in the difference mode: every colour channel c becomes 1 - c.
void CocInvertRect(float x, float y, float width, float height);
// Draws the bitmap scaled into the destination rectangle of a port, clipped to the clip rectangle (both y upwards).
// This platform has no window ports: a port is a bitmap standing in for one; nothing is drawn for null.
void CocDrawBitmapToPort(void* bitmap, void* port, float x, float y, float width, float height, float clipX,
                         float clipY, float clipWidth, float clipHeight);

// ---- Files --------------------------------------------------------------------------------------------------------
// The bytes of a file (a path, or a "file://" URL) from offset skip on, as a memory handle of the caller's
// (CocRelease); null when the file cannot be read, skip is negative or beyond its end, or memory runs out.
void* CocCreateHandleWithURL(const char* url, int32_t skip);
// The handle's bytes and their number (0 for null).
const uint8_t* CocGetHandleData(void* handle, size_t* size);

// ---- Process and system -------------------------------------------------------------------------------------------
// Once at module load: *pool is what CocTerminate drains at unload (null when the host runs its own).
void CocInitialize(void** pool);
void CocTerminate(void* pool);
// The system's version as three numbers; all 0 unless its version text has exactly three parts.
void CocGetSystemVersion(int32_t* major, int32_t* minor, int32_t* third);
// 1 when the process's name contains name, ignoring case; else 0.
int32_t CocCheckProcessName(const char* name);
// 1 when the first preferred localization is Japanese; else 0.
int32_t CocCheckIsJapanese();

// ---- Printing -----------------------------------------------------------------------------------------------------
// The main screen's resolution in dots per inch.
void CocGetScreenResolution(float* horizontal, float* vertical);
// The imageable rectangle of the shared print settings' page, in points (y down from the page's top).
void CocGetImageablePageBounds(float* x, float* y, float* width, float* height);
// Prints the bitmap scaled into the rectangle (points from the page's top-left); false when nothing was printed.
bool CocPrintImage(void* bitmap, float x, float y, float width, float height);

// ---- File panels --------------------------------------------------------------------------------------------------
// path is a 260-byte buffer: the suggested path in, the chosen path out (this platform's own path form, at most
// 259 bytes and the terminator); a cancelled panel leaves it as it came. fileType is an extension without its dot,
// or null for any file.
void CocSaveFileDialog(char* path, const char* fileType);
void CocOpenFileDialog(char* path, const char* fileType);

// ---- The general clipboard ----------------------------------------------------------------------------------------
// Empties the clipboard, then puts size bytes of data on it as the MIME type ("image/png", "image/tiff"); false
// when nothing was put.
bool CocPutClipboardData(const char* type, const uint8_t* data, size_t size);
