#include "engine/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hk {

namespace {

template <class Buffer>
ReadFileStatus ReadInto(const std::string& path, Buffer& out, std::string& error, size_t maxBytes)
{
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type check follows.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadFileStatus::Missing;
        error = path + ": " + std::strerror(errno);
        return ReadFileStatus::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return ReadFileStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return ReadFileStatus::Failed;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return ReadFileStatus::Failed;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // One byte past the size seen: a file that grew meanwhile is still held to the limit.
    for (;;) {
        if (done == out.size()) {
            if (out.size() > maxBytes) {
                error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
                out.clear();
                return ReadFileStatus::Failed;
            }
            out.resize(out.size() + 4096);
        }
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            out.clear();
            return ReadFileStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    if (done > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        out.clear();
        return ReadFileStatus::Failed;
    }
    return ReadFileStatus::Ok;
}

} // namespace

ReadFileStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes)
{
    return ReadInto(path, out, error, maxBytes);
}

ReadFileStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error, size_t maxBytes)
{
    return ReadInto(path, out, error, maxBytes);
}

} // namespace hk
