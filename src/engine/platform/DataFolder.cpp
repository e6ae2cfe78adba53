#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace hk::DataFolder {

namespace {
std::string folder;

std::string DefaultPath()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hookling";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hookling";
    return "hookling-data";
}
} // namespace

bool Init(const std::string& path, std::string& error)
{
    folder = path.empty() ? DefaultPath() : path;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "the data folder " + folder + " could not be created: " + ec.message();
        return false;
    }
    return true;
}

const std::string& Path()
{
    if (folder.empty()) folder = DefaultPath();
    return folder;
}

std::string File(const std::string& name) { return Path() + "/" + name; }

bool Lock(std::string& error)
{
    static int held = -1;
    if (held >= 0) return true;
    const std::string lockPath = File("hookling.lock");
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "the data folder " + Path() + " cannot be locked: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int why = errno;
        char pid[32] = {};
        ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        std::string owner = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
        while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' ')) owner.pop_back();
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "another copy of Hookling" + (owner.empty() ? std::string() : " (process " + owner + ")") +
                    " is using the data folder " + Path() + "; close it first, or give this one its own --data-dir";
        } else {
            error = "the data folder " + Path() + " cannot be locked: " + std::strerror(why);
        }
        return false;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    held = fd;
    // Only this process writes here from now on, so every staging file is a killed run's leftover.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos && entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
    }
    return true;
}

} // namespace hk::DataFolder
