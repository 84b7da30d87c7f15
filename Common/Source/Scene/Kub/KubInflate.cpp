// Compressed Kub scene files: the plain 28-byte head, then one zlib stream of the remaining chunks.
// The reader inflates them into a temporary plain-layout copy on disk and decodes the copy's mapped pages; an image
// fed from memory is inflated in memory.
// Sections: inflation, do_decompress, the reader's inflated image.
#include "Kub.h"
#include "KubCursor.h"
#include "KubFileAccess.h"

#include "WinShims.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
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
    while (fd >= 0 && size != 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The head a compressed file starts with: the HEAD chunk first, its body 12 bytes, the flag 1.
bool IsCompressedHead(const uint8_t* data, size_t size)
{
    KubCursor head(data, size);
    char tag[kKubTagSize];
    uint32_t bodySize;
    uint8_t flag;
    return head.Bytes(tag, kKubTagSize) && std::memcmp(tag, kKubTagHEAD, kKubTagSize) == 0 && head.U32(bodySize) &&
           bodySize == kKubHeadBodySize && head.Skip(kKubHeadFlagOffset) && head.U8(flag) && flag == 1 &&
           size >= kKubCompressedHeadSize;
}

} // namespace

bool InflateKubImage(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep)
{
    if (!IsCompressedHead(data, size) || size - kKubCompressedHeadSize > uInt(-1)) return false;
    Inflater inflater;
    if (!inflater.ready()) return false;
    z_stream& z = inflater.stream();
    z.next_in = const_cast<Bytef*>(data + kKubCompressedHeadSize);
    z.avail_in = uInt(size - kKubCompressedHeadSize);

    // Kept or not, the output passes through out: whole and growing when kept, a block at a time otherwise.
    KubImage block;
    KubImage& out = keep != nullptr ? *keep : block;
    out.Resize(kKubCompressedHeadSize);
    std::memcpy(out.Data(), data, kKubCompressedHeadSize);
    if (!WriteAll(fd, out.Data(), out.Size())) return false;
    const uint64_t limit = kKubCompressedHeadSize + cap;
    uint64_t total = out.Size(); // of the plain form so far, kept or not
    // A first guess of a few times the stream's size, doubled as it runs out.
    uint64_t room = keep != nullptr ? std::max<uint64_t>(kInflateBlock, uint64_t(4) * size) : kInflateBlock;
    for (;;) {
        const size_t start = keep != nullptr ? out.Size() : 0;
        // Never room for more than one byte past the cap: that byte is what tells that the cap is passed.
        room = std::min<uint64_t>(room, limit + 1 - total);
        out.Resize(start + size_t(room));
        z.next_out = out.Data() + start;
        z.avail_out = uInt(room);
        // All input is there at once: Z_BUF_ERROR means the stream ends before its end marker.
        const int status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = size_t(room) - z.avail_out;
        out.Resize(start + produced);
        total += produced;
        if ((status != Z_OK && status != Z_STREAM_END) || total > limit) return false;
        if (!WriteAll(fd, out.Data() + start, produced)) return false;
        if (status == Z_STREAM_END) return true;
        if (keep != nullptr) room = out.Size();
    }
}

// ---- do_decompress -------------------------------------------------------------------------------------------------

bool do_decompress(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr) return false;
    try {
        KubImage image;
        if (!ReadKubFile(source, image)) return false;
        KubCursor head(image.Data(), image.Size());
        char tag[kKubTagSize];
        uint8_t flag;
        if (image.Size() < kKubCompressedHeadSize || !head.Bytes(tag, kKubTagSize) ||
            std::memcmp(tag, kKubTagHEAD, kKubTagSize) != 0 || !head.Seek(kKubChunkHeaderSize + kKubHeadFlagOffset) ||
            !head.U8(flag))
            return false;
        if (flag == 0) return true;

        std::unique_ptr<FILE, int (*)(FILE*)> out(fsopen(target, "wb"), &fclose);
        if (!out) return false;
        const bool inflated =
            InflateKubImage(image.Data(), image.Size(), kKubMaxInflatedSize, fileno(out.get()), nullptr);
        return fclose(out.release()) == 0 && inflated;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- The reader's inflated image -----------------------------------------------------------------------------------

// Inflates the open compressed file into a fresh temporary copy only, written through the descriptor that created it;
// the copy becomes the open file, with delete-on-close, and its mapped pages the image decoded.
int32_t CKub::OpenInflatedCopy()
{
    // A unique name per load, so that two players loading at once never share a copy.
    std::string pattern = GetTempPath() + "KUB1XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Until the copy is the open file, leaving here in any way (running out of memory too) removes it.
    struct PendingCopy {
        int fd;
        const char* name;
        ~PendingCopy()
        {
            if (fd < 0) return;
            ::close(fd);
            ::unlink(name);
        }
    } pending{mkostemp(name.data(), O_CLOEXEC), name.data()};
    if (pending.fd < 0) return KUB_FAILED;

    struct stat written;
    KubImage inflated;
    if (!InflateKubImage(data_, size_, inflateCap_, pending.fd, nullptr) || fstat(pending.fd, &written) != 0 ||
        !inflated.Map(pending.fd, size_t(written.st_size)))
        return KUB_FAILED;
    FILE* copy = fdopen(pending.fd, "rb");
    if (copy == nullptr) return KUB_FAILED;
    pending.fd = -1;
    Close();
    file = copy;
    path = name.data();
    deleteOnClose = 1;
    image_ = std::move(inflated);
    data_ = image_.Data();
    size_ = image_.Size();
    return KUB_OK;
}

// The same without a copy on disk, for an image fed from memory.
int32_t CKub::InflateInMemory()
{
    KubImage inflated;
    if (!InflateKubImage(data_, size_, inflateCap_, -1, &inflated)) return KUB_FAILED;
    image_ = std::move(inflated);
    data_ = image_.Data();
    size_ = image_.Size();
    return KUB_OK;
}
