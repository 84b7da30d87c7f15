// Reading Kub scene files from disk and inflating compressed images, shared by the reader and do_decompress. Only
// regular files of at most kKubMaxInflatedSize bytes are read, and opening never blocks (a named pipe is refused at
// once).
#pragma once

#include "Kub.h"

#include <cstddef>
#include <cstdint>

// Opens a player path for reading without blocking, trying the names fsopen would; the descriptor, or -1.
int OpenKubFile(const char* path);

// Reads the regular file open at fd whole into image, with one read for a file that does not change meanwhile. False
// for anything else (a device, a pipe, a folder), for a file larger than kKubMaxInflatedSize and for a read error.
// Throws std::bad_alloc.
bool ReadRegularFile(int fd, KubImage& image);

// Asks for the pages of [bytes, bytes + size), an image's range about to be read whole, at once: faulting the pages of
// a mapped file in one by one costs more than reading them. Pages already there are left as they are.
void WillRead(const uint8_t* bytes, uint64_t size);

// OpenKubFile and ReadRegularFile in one, closing the file again.
bool ReadKubFile(const char* path, KubImage& image);

// Inflates the compressed file image [data, data + size) (the 28-byte head with flag 1, then the stream) into its plain
// form: the head unchanged, then the inflated bytes. Writes the plain form to fd unless fd is -1, and keeps it in keep
// unless keep is null; one of the two, so the plain form is never held twice. False for another head, a damaged or
// cut stream, a write error or more than cap inflated bytes, in which case it stops at most one byte past cap.
// Throws std::bad_alloc.
bool InflateKubImage(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep);
