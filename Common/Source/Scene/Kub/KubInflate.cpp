// Compressed Kub scene files: the plain 28-byte head, then one zlib stream of the remaining chunks.
// The reader inflates them into a temporary plain-layout copy on disk and decodes the copy's mapped pages; an image
// fed from memory is inflated in memory. Either way the chunk chain is walked as the slices come out, so that a small
// stream claiming more records than the load may hold stops as soon as the claim is out, not at the end of the stream.
// Sections: the claim walk, inflation, do_decompress, the reader's inflated image.
#include "Kub.h"
#include "KubCursor.h"
#include "KubFileAccess.h"
#include "KubInflate.h"
#include "KubSteps.h"

#include "WinShims.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// ---- The claim walk ------------------------------------------------------------------------------------------------

namespace
{

constexpr size_t kCountedChunks = std::size(kKubCountedChunks);
static_assert(kCountedChunks <= 32, "one bit of seen_ each");

// The counted chunk tagged tag, or kCountedChunks.
size_t CountedChunk(const uint8_t* tag)
{
    for (size_t i = 0; i < kCountedChunks; ++i)
        if (std::memcmp(tag, kKubCountedChunks[i].tag, kKubTagSize) == 0) return i;
    return kCountedChunks;
}

} // namespace

size_t KubClaimWalk::Wanted() const
{
    if (held_ < kKubChunkHeaderSize) return kKubChunkHeaderSize;
    // A body too short for a count: its step fails at the count, whatever follows.
    return CountedChunk(head_) < kCountedChunks && LittleEndian<4>(head_ + kKubTagSize) >= 4 ? sizeof head_
                                                                                              : kKubChunkHeaderSize;
}

bool KubClaimWalk::Pass(const uint8_t* bytes, size_t n, uint64_t offset)
{
    const uint64_t end = offset + n;
    for (;;) {
        const uint64_t at = next_ + held_;
        if (at >= end) return true;
        const size_t take = size_t(std::min<uint64_t>(Wanted() - held_, end - at));
        std::memcpy(head_ + held_, bytes + (at - offset), take);
        held_ += take;
        if (held_ < Wanted()) continue;
        if (!Judge()) return false;
        next_ += kKubChunkHeaderSize + LittleEndian<4>(head_ + kKubTagSize);
        held_ = 0;
    }
}

// Only the first chunk of a tag is ever read, and its step runs unless an earlier one fails the load first: a count
// its step will refuse, or records that would take the budget past its end together with those of the counted chunks
// before, fail the load already.
bool KubClaimWalk::Judge()
{
    const size_t i = CountedChunk(head_);
    if (i == kCountedChunks || (seen_ >> i & 1) != 0) return true;
    seen_ |= uint32_t(1) << i;
    const KubCountedChunk& chunk = kKubCountedChunks[i];
    const uint64_t bodySize = LittleEndian<4>(head_ + kKubTagSize);
    if (bodySize < 4) return true; // its step fails at the count: not a bomb
    const uint64_t count = LittleEndian<4>(head_ + kKubChunkHeaderSize);
    const uint64_t records = bodySize - 4;
    if (count > records / chunk.recordSize || (chunk.exact && count * chunk.recordSize != records)) return false;
    if (count > budgetLeft_ / chunk.memorySize) return false;
    budgetLeft_ -= count * chunk.memorySize;
    return true;
}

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

// InflateKubImage, passing every slice through claims unless that is null.
bool Inflate(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep, KubClaimWalk* claims)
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
        if (!WriteAll(fd, out.Data() + start, produced) ||
            (claims != nullptr && !claims->Pass(out.Data() + start, produced, total - produced)))
            return false;
        if (status == Z_STREAM_END) return true;
        if (keep != nullptr) room = out.Size();
    }
}

} // namespace

bool InflateKubImage(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep)
{
    return Inflate(data, size, cap, fd, keep, nullptr);
}

bool InflateKubImage(const uint8_t* data, size_t size, uint64_t cap, int fd, KubImage* keep, KubClaimWalk& claims)
{
    return Inflate(data, size, cap, fd, keep, &claims);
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
    KubClaimWalk claims(budgetLeft_);
    if (!InflateKubImage(data_, size_, inflateCap_, pending.fd, nullptr, claims) || fstat(pending.fd, &written) != 0 ||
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
    KubClaimWalk claims(budgetLeft_);
    if (!InflateKubImage(data_, size_, inflateCap_, -1, &inflated, claims)) return KUB_FAILED;
    image_ = std::move(inflated);
    data_ = image_.Data();
    size_ = image_.Size();
    return KUB_OK;
}
