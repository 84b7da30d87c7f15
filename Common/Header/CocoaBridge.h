// Functions of the platform's Cocoa bridge that the platform-independent code calls. Only what the player core
// uses so far is declared here; the platform layer completes it.
#pragma once

// Releases an opaque Cocoa object or 2-D drawing context; nothing for null.
void CocRelease(void* object);
