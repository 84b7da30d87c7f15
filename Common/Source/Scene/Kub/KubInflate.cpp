// Compressed Kub scene files: the plain 28-byte head, then one zlib stream of the remaining chunks.
// The reader inflates them into a temporary plain-layout copy and reads that.
// Sections: inflation, do_decompress, the reader's temporary copy.
#include "Kub.h"
#include "KubFileAccess.h"

#include "WinShims.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

// ---- Inflation -----------------------------------------------------------------------------------------------------

namespace
{

constexpr size_t kInflateBlock = 1 << 16;

// Owns an inflation stream so inflateEnd runs on every path.
class Inflater
{
public:
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater()
    {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size != 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

uint32_t HeadSizeField(const uint8_t* image)
{
    const uint8_t* p = image + kKubTagSize;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

bool InflateKubImage(const uint8_t* image, size_t size, int fd, std::vector<uint8_t>* keep)
{
    if (size < kKubCompressedHeadSize || std::memcmp(image, kKubTagHEAD, kKubTagSize) != 0 ||
        HeadSizeField(image) != kKubHeadBodySize || image[kKubChunkHeaderSize + kKubHeadFlagOffset] != 1 ||
        size - kKubCompressedHeadSize > uInt(-1))
        return false;
    Inflater inflater;
    if (!inflater.ready()) return false;
    z_stream& z = inflater.stream();
    z.next_in = const_cast<Bytef*>(image + kKubCompressedHeadSize);
    z.avail_in = uInt(size - kKubCompressedHeadSize);

    // Kept or not, the output passes through out: whole when kept, a block at a time otherwise.
    std::vector<uint8_t> block;
    std::vector<uint8_t>& out = keep != nullptr ? *keep : block;
    out.assign(image, image + kKubCompressedHeadSize);
    if (!WriteAll(fd, out.data(), out.size())) return false;
    const uint64_t limit = kKubCompressedHeadSize + kKubMaxInflatedSize;
    for (;;) {
        const size_t start = keep != nullptr ? out.size() : 0;
        const uint64_t room = std::min<uint64_t>(std::max<uint64_t>(start, kInflateBlock), limit + 1 - start);
        out.resize(start + size_t(room));
        z.next_out = out.data() + start;
        z.avail_out = uInt(room);
        // All input is there at once: Z_BUF_ERROR means the stream ends before its end marker.
        const int status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = size_t(room) - z.avail_out;
        out.resize(start + produced);
        if (status != Z_OK && status != Z_STREAM_END) return false;
        if (start + produced > limit) return false;
        if (!WriteAll(fd, out.data() + start, produced)) return false;
        if (status == Z_STREAM_END) return true;
    }
}

// ---- do_decompress -------------------------------------------------------------------------------------------------

bool do_decompress(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr) return false;
    std::vector<uint8_t> image;
    try {
        if (!ReadKubFile(source, image)) return false;
        if (image.size() < kKubCompressedHeadSize || std::memcmp(image.data(), kKubTagHEAD, kKubTagSize) != 0)
            return false;
        if (image[kKubChunkHeaderSize + kKubHeadFlagOffset] == 0) return true;

        FILE* out = fsopen(target, "wb");
        if (out == nullptr) return false;
        const bool inflated = InflateKubImage(image.data(), image.size(), fileno(out), nullptr);
        return (fclose(out) == 0) && inflated;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- The reader's temporary copy -----------------------------------------------------------------------------------

// Inflates the open compressed file (already in memory) into a fresh temporary copy, written through the
// descriptor that created it, and makes the copy the open file with delete-on-close.
int32_t CKub::OpenInflatedCopy()
{
    // A unique name per load, so that two players loading at once never share a copy.
    std::string pattern = GetTempPath() + "KUB1XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return KUB_FAILED;

    std::vector<uint8_t> inflated;
    FILE* copy = nullptr;
    if (InflateKubImage(bytes_.data(), bytes_.size(), fd, &inflated)) copy = fdopen(fd, "rb");
    if (copy == nullptr) {
        ::close(fd);
        ::unlink(name.data());
        return KUB_FAILED;
    }
    Close();
    file = copy;
    path = name.data();
    deleteOnClose = 1;
    bytes_ = std::move(inflated);
    cursor_ = 0;
    return KUB_OK;
}
