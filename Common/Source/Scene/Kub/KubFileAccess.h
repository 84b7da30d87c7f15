// Reading Kub scene files from disk, shared by the reader and do_decompress: only regular files of at most
// kKubMaxInflatedSize bytes are read, and opening never blocks (a named pipe is refused at once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Opens a player path for reading without blocking, trying the names fsopen would; the descriptor, or -1.
int OpenKubFile(const char* path);

// Reads the regular file open at fd whole into content. False for anything else (a device, a pipe, a folder), for
// a file larger than kKubMaxInflatedSize and for a read error. May throw std::bad_alloc.
bool ReadRegularFile(int fd, std::vector<uint8_t>& content);

// OpenKubFile and ReadRegularFile in one, closing the file again.
bool ReadKubFile(const char* path, std::vector<uint8_t>& content);

// Inflates the compressed file image [image, image + size) (the 28-byte head with flag 1, then the stream) and
// writes its plain form (the head unchanged, then the inflated bytes) to fd; keeps the plain form in keep as well
// when keep is not null. False for another head, a damaged or cut stream, output beyond kKubMaxInflatedSize or a
// write error. May throw std::bad_alloc.
bool InflateKubImage(const uint8_t* image, size_t size, int fd, std::vector<uint8_t>* keep);
