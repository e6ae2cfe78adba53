// Crash-safe replacement of small files and quarantine of files that failed to load.
#include "engine/prefs/SafeFile.h"

#include "engine/core/ReadFile.h"
#include "engine/core/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace hk {

namespace fs = std::filesystem;

namespace {

constexpr mode_t PrivateFileMode = 0600;
constexpr size_t MaxSavedFileBytes = 4u << 20;
constexpr int MaxAsideSuffix = 1000;  // more damaged copies than this in one second means something else is wrong

std::string ErrnoText(const char* what, const fs::path& path)
{
    return Str(what, " ", path.string(), ": ", std::strerror(errno));
}

// Closes on scope exit; keeps early returns from leaking descriptors.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { if (fd >= 0) ::close(fd); }
    int Release() { int f = fd; fd = -1; return f; }
};

bool WriteAll(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new file at `path` and makes sure they are on the disk before returning.
bool WriteFileSynced(const fs::path& path, std::span<const uint8_t> bytes, std::string& error)
{
    Fd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, PrivateFileMode));
    if (file.fd < 0) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    if (!WriteAll(file.fd, bytes)) {
        error = ErrnoText("cannot write", path);
        return false;
    }
    if (::fsync(file.fd) != 0) {
        error = ErrnoText("cannot flush", path);
        return false;
    }
    if (::close(file.Release()) != 0) {
        error = ErrnoText("cannot close", path);
        return false;
    }
    return true;
}

// A rename is durable only once the folder holding the names is flushed too.
bool SyncFolder(const fs::path& folder, std::string& error)
{
    fs::path dir = folder.empty() ? fs::path(".") : folder;
    Fd handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.fd < 0 || ::fsync(handle.fd) != 0) {
        error = ErrnoText("cannot flush folder", dir);
        return false;
    }
    return true;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix)
{
    fs::path out = path;
    out += suffix;
    return out;
}

// A staging name of this process alone: two processes replacing one file never write into each
// other's half-written copy. A killed run's leftovers are cleared when the data folder is locked.
fs::path StagingFor(const fs::path& path)
{
    return WithSuffix(path, ".tmp-" + std::to_string(::getpid()));
}

// Makes `backup` a copy of the current `path` without a moment where `backup` is half written.
bool RefreshBackup(const fs::path& path, const fs::path& backup, std::string& error)
{
    fs::path staging = StagingFor(backup);
    if (::unlink(staging.c_str()) != 0 && errno != ENOENT) {
        error = ErrnoText("cannot remove", staging);
        return false;
    }
    // A hard link costs no copy and no extra flush: the old file's data is already on the disk.
    if (::link(path.c_str(), staging.c_str()) != 0) {
        std::vector<uint8_t> old;
        if (ReadWholeFile(path, old, error) != FileReadStatus::Ok || !WriteFileSynced(staging, old, error))
            return false;
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        error = ErrnoText("cannot rename to", backup);
        return false;
    }
    return true;
}

} // namespace

FileReadStatus ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error)
{
    // Saves are a few kilobytes; a FIFO, a device or a huge file in their place is refused.
    switch (hk::ReadWholeFile(path.string(), bytes, error, MaxSavedFileBytes)) {
    case ReadFileStatus::Ok: return FileReadStatus::Ok;
    case ReadFileStatus::Missing: return FileReadStatus::Missing;
    case ReadFileStatus::Failed: break;
    }
    return FileReadStatus::Failed;
}

FileReplaceResult ReplaceFileSafely(const fs::path& path, std::span<const uint8_t> bytes, const fs::path& backup)
{
    FileReplaceResult result;
    fs::path staging = StagingFor(path);
    if (!WriteFileSynced(staging, bytes, result.error)) {
        ::unlink(staging.c_str());
        return result;
    }
    if (!backup.empty() && ::access(path.c_str(), F_OK) == 0)
        RefreshBackup(path, backup, result.warning);
    if (::rename(staging.c_str(), path.c_str()) != 0) {
        result.error = ErrnoText("cannot rename to", path);
        ::unlink(staging.c_str());
        return result;
    }
    // Past the rename the new file is in place; a failed folder flush only weakens power-cut safety.
    result.saved = true;
    std::string syncError;
    if (!SyncFolder(path.parent_path(), syncError))
        result.warning += (result.warning.empty() ? "" : "; ") + syncError;
    return result;
}

fs::path MoveAside(const fs::path& path, std::string& error)
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path base = WithSuffix(path, Str(".damaged-", stamp));

    for (int n = 1; n <= MaxAsideSuffix; ++n) {
        fs::path target = n == 1 ? base : WithSuffix(base, Str("-", n));
        struct stat info;
        if (::lstat(target.c_str(), &info) == 0)
            continue;  // an earlier damaged copy keeps its name
        if (::rename(path.c_str(), target.c_str()) != 0) {
            error = ErrnoText("cannot move aside", path);
            return {};
        }
        std::string ignored;
        SyncFolder(path.parent_path(), ignored);
        return target;
    }
    error = Str("cannot move aside ", path.string(), ": too many damaged copies");
    return {};
}

} // namespace hk
