// Opening and reading Kub scene files: regular files only, never blocking, never more than the reader accepts.
#include "KubFileAccess.h"

#include "Kub.h"
#include "TextEncoding.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReadRegularFile(int fd, std::vector<uint8_t>& content)
{
    // A device such as /dev/zero never ends and a pipe may never deliver: only a file of known size is read.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        uint64_t(info.st_size) > kKubMaxInflatedSize)
        return false;
    content.resize(size_t(info.st_size));
    size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break; // cut short since its size was taken: the bytes it still has
        got += size_t(n);
    }
    content.resize(got);
    return true;
}

bool ReadKubFile(const char* path, std::vector<uint8_t>& content)
{
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0) ::close(fd);
        }
    } file{OpenKubFile(path)};
    return file.fd >= 0 && ReadRegularFile(file.fd, content);
}
