/*
 * Opens a container from a block of memory through FFmpeg's custom I/O. Read and Seek serve bytes
 * from the Input block, and OpenContainer hands them to an AVIOContext on a new format context.
 * That context refuses nested opens and allows only the demuxers named and no protocol. The
 * destructor releases the format context, the I/O buffer and the I/O context. QuietLibraryLog
 * turns off the library's logging for the whole process.
 */
#include "MemoryContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Bytes FFmpeg reads through Read at a time.
constexpr int kInputBufferSize = 16 << 10;

int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    // Every nested open a demuxer asks for fails, so no other file or URL is reached.
    return AVERROR(EPERM);
}

} // namespace

MemoryContainer::~MemoryContainer()
{
    avformat_close_input(&format);
    // The I/O context may have swapped its buffer, so the buffer it holds now is freed through io.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
}

int MemoryContainer::Read(void* opaque, uint8_t* out, int wanted)
{
    auto* in = static_cast<Input*>(opaque);
    if (in->position >= in->size) return AVERROR_EOF;
    // A negative wanted counts as 0, and take is clipped to what remains.
    const size_t take = std::min(size_t(wanted > 0 ? wanted : 0), in->size - in->position);
    std::memcpy(out, in->data + in->position, take);
    in->position += take;
    return int(take);
}

int64_t MemoryContainer::Seek(void* opaque, int64_t offset, int whence)
{
    auto* in = static_cast<Input*>(opaque);
    // AVSEEK_SIZE asks only for the total size, not a move.
    if (whence & AVSEEK_SIZE) return int64_t(in->size);
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(in->position);
    else if (whence == SEEK_END)
        base = int64_t(in->size);
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // For example, with size 100, SEEK_END and offset -10 give 90, and offset 1 is refused;
    // positions run from 0 to size inclusive.
    if (offset > int64_t(in->size) - base || offset < -base) return AVERROR(EINVAL);
    in->position = size_t(base + offset);
    return int64_t(in->position);
}

bool MemoryContainer::OpenContainer(const char* formats)
{
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kInputBufferSize));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kInputBufferSize, 0, &input, &Read, nullptr, &Seek);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    // io stays set here, so the destructor still frees it.
    if (!format) return false;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", formats, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int opened = avformat_open_input(&format, "", nullptr, &options); // frees format on failure
    av_dict_free(&options);
    return opened >= 0;
}

void QuietLibraryLog()
{
    // The static's initialiser runs once, however often this is called.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
}
