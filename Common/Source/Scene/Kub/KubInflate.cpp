// Compressed Kub scene files: the plain 28-byte head, then one zlib stream of the remaining chunks.
// The reader inflates them into a temporary plain-layout copy and reads that.
#include "Kub.h"

#include "WinShims.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{

constexpr size_t kInflateBlock = 1 << 16;

struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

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

// Inflates the rest of source into target; false for a damaged or cut stream, a write error or too much output.
bool InflateStream(FILE* source, FILE* target)
{
    Inflater inflater;
    if (!inflater.ready()) return false;
    z_stream& z = inflater.stream();
    std::vector<uint8_t> in(kInflateBlock), out(kInflateBlock);
    uint64_t written = 0;
    bool sourceEnded = false;
    for (;;) {
        if (z.avail_in == 0 && !sourceEnded) {
            size_t got = fread(in.data(), 1, in.size(), source);
            if (got == 0) {
                if (ferror(source)) return false;
                sourceEnded = true;
            }
            z.next_in = in.data();
            z.avail_in = uInt(got);
        }
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        int status = inflate(&z, Z_NO_FLUSH);
        // No progress with the source used up: the stream was cut before its end marker.
        if (status == Z_BUF_ERROR && sourceEnded) return false;
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
        size_t produced = out.size() - z.avail_out;
        written += produced;
        if (written > kKubMaxInflatedSize) return false;
        if (produced != 0 && fwrite(out.data(), 1, produced, target) != produced) return false;
        if (status == Z_STREAM_END) return true;
    }
}

} // namespace

bool do_decompress(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr) return false;
    File in(fsopen(source, "rb"));
    if (!in) return false;
    uint8_t head[kKubCompressedHeadSize];
    if (fread(head, 1, sizeof head, in.get()) != sizeof head || std::memcmp(head, kKubTagHEAD, kKubTagSize) != 0)
        return false;
    const uint32_t headSize =
        uint32_t(head[12]) | uint32_t(head[13]) << 8 | uint32_t(head[14]) << 16 | uint32_t(head[15]) << 24;
    const uint8_t flag = head[kKubChunkHeaderSize + kKubHeadFlagOffset];
    if (flag == 0) return true;
    if (flag != 1 || headSize != kKubHeadBodySize) return false;

    File out(fsopen(target, "wb"));
    if (!out) return false;
    if (fwrite(head, 1, sizeof head, out.get()) != sizeof head || !InflateStream(in.get(), out.get())) return false;
    return fflush(out.get()) == 0 && !ferror(out.get());
}

// Inflates the open compressed file into a fresh temporary copy and opens that with delete-on-close.
int32_t CKub::OpenInflatedCopy()
{
    const std::string source = path;
    Close();

    // A unique name per load, so that two players loading at once never share a copy.
    std::string pattern = GetTempPath() + "KUB1XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return KUB_FAILED;
    ::close(fd);

    // Until the copy is open with delete-on-close, a failure on any path removes it.
    struct Remover {
        const char* name;
        ~Remover()
        {
            if (name != nullptr) fsunlink(name);
        }
    } remover{name.data()};
    if (!do_decompress(source.c_str(), name.data()) || Open(name.data(), 1) != KUB_OK) return KUB_FAILED;
    remover.name = nullptr;
    return KUB_OK;
}
