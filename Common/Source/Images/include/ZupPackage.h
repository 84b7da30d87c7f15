// Zup texture packages: image files bundled with their names, read into the cache's textures that wait for them.
//
// Layout (little-endian): the tag "----IMGS----", 4 bytes not read, the signed entry count N, N directory entries
// of 260 bytes (a name of at most 256 bytes ending at its first NUL, then the image's 32-bit size), then the images
// back to back in directory order.
#pragma once

#include <cstdint>
#include <cstdio>

class TextureManager;

// Serves the cache's textures that wait for their pixels from the package open in file (fileSize bytes long): each
// entry goes to the first texture not yet loaded (and not a control-panel picture) whose title's file-name part
// equals the entry's name exactly. Entries whose image runs past the end of the file are skipped, and the directory
// ends where a slot of it would. False when the tag is missing. Leaves mainPackagePath alone.
bool ReadZupPackage(TextureManager& cache, std::FILE* file, uint64_t fileSize, bool halfSize);
