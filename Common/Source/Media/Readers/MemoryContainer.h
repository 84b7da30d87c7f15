// A container file opened from memory by a list of FFmpeg's demuxers alone: nothing is read from anywhere else (no
// protocol, every nested open refused), so a file cannot make the reader open another file or a URL.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstddef>
#include <cstdint>

class MemoryContainer
{
public:
    MemoryContainer(const uint8_t* bytes, size_t size) : input{bytes, size} {}
    ~MemoryContainer();
    MemoryContainer(const MemoryContainer&) = delete;
    MemoryContainer& operator=(const MemoryContainer&) = delete;

    // Opens the file and reads its container's header; false when none of formats (demuxer names, comma-separated)
    // takes it.
    bool OpenContainer(const char* formats);

    AVFormatContext* format = nullptr;

private:
    struct Input {
        const uint8_t* data;
        size_t size;
        size_t position = 0;
    };
    static int Read(void* opaque, uint8_t* out, int wanted);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    Input input;
    AVIOContext* io = nullptr;
};

// FFmpeg's own messages would go to the browser's standard error; a file that cannot be read is not reported.
void QuietLibraryLog();
