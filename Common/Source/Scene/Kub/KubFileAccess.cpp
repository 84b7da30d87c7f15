// Opening and reading Kub scene files (regular files only, never blocking, never more than the reader accepts) and the
// buffer their bytes live in.
#include "KubFileAccess.h"

#include "Scene/FreshPages.h"
#include "TextEncoding.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- Image bytes ---------------------------------------------------------------------------------------------------

// Fresh pages rather than new[]: growing a large image can then move its pages instead of copying them, and a large
// image is faulted in by huge pages.
void KubImage::Free::operator()(uint8_t* bytes) const
{
    FreshRelease(FreshBlock{bytes, mapped});
}

void KubImage::Resize(size_t size)
{
    if (size > capacity_) {
        assert(!bytes_.get_deleter().file);
        const FreshBlock grown = FreshGrow(FreshBlock{bytes_.get(), bytes_.get_deleter().mapped}, size_, size);
        if (grown.bytes == nullptr) throw std::bad_alloc();
        (void)bytes_.release();
        bytes_ = std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(grown.bytes), Free{grown.mapped, false});
        capacity_ = grown.mapped != 0 ? grown.mapped : size;
    }
    size_ = size;
}

bool KubImage::Map(int fd, size_t size)
{
    Clear();
    void* at = size != 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (at == MAP_FAILED) return false;
    bytes_ = std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(at), Free{size, true});
    size_ = capacity_ = size;
    return true;
}

void KubImage::Clear()
{
    bytes_.reset();
    bytes_.get_deleter() = Free{};
    size_ = capacity_ = 0;
}

// ---- Files ---------------------------------------------------------------------------------------------------------

int OpenKubFile(const char* path)
{
    // Non-blocking: opening a named pipe for reading would otherwise wait for a writer.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    const std::string raw(path);
    std::string converted;
    if (!IsValidUtf8(raw) && ShiftJisToUtf8(raw, converted)) {
        const int fd = ::open(converted.c_str(), kFlags);
        if (fd >= 0) return fd;
    }
    return ::open(raw.c_str(), kFlags);
}

bool ReadRegularFile(int fd, KubImage& image)
{
    // A device such as /dev/zero never ends and a pipe may never deliver: only a file of known size is read.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        uint64_t(info.st_size) > kKubMaxInflatedSize)
        return false;
    image.Resize(size_t(info.st_size));
    size_t got = 0;
    while (got < image.Size()) {
        const ssize_t n = ::read(fd, image.Data() + got, image.Size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break; // cut short since its size was taken: the bytes it still has
        got += size_t(n);
    }
    image.Resize(got);
    return true;
}

bool ReadKubFile(const char* path, KubImage& image)
{
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0) ::close(fd);
        }
    } file{OpenKubFile(path)};
    return file.fd >= 0 && ReadRegularFile(file.fd, image);
}

void WillRead(const uint8_t* bytes, uint64_t size)
{
#ifdef MADV_POPULATE_READ
    if (bytes == nullptr || size == 0) return;
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes);
    const uintptr_t from = start & ~(page - 1);
    (void)::madvise(reinterpret_cast<void*>(from), size_t(size + (start - from)),
                    MADV_POPULATE_READ); // refused: faulted on reading
#else
    (void)bytes;
    (void)size;
#endif
}
