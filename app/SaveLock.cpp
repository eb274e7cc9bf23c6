#include "app/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

// The holder's process id as it wrote it, for the message.
std::string Holder(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

std::string Busy(const fs::path& folder, int fd) {
    const std::string pid = Holder(fd);
    return folder.string() + " is in use by another game" + (pid.empty() ? "" : " (process " + pid + ")") +
           ": one game at a time plays on a save folder";
}

// Close-on-exec: the window's program, started in place of this one, takes
// its own lock.
int OpenLockFile(const fs::path& file, bool create) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    // A lock file the player may not write still locks.
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

SaveLock::~SaveLock() {
    if (mFd < 0) return;
    // A launch that stopped before the game began leaves no folder behind.
    std::error_code ec;
    if (!mMade.empty()) {
        fs::directory_iterator it(mMade, ec), end;
        if (!ec && it != end && it->path().filename() == kFileName && it.increment(ec) == end && !ec) {
            fs::remove(mMade / kFileName, ec);
            fs::remove(mMade, ec);
        }
    }
    ::close(mFd);
}

std::string SaveLock::Take(const fs::path& folder) {
    std::error_code ec;
    const bool existed = fs::exists(folder, ec);
    fs::create_directories(folder, ec);
    const int fd = OpenLockFile(folder / kFileName, true);
    if (fd < 0) return "";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        std::string why = errno == EWOULDBLOCK ? Busy(folder, fd) : "";
        ::close(fd);
        return why;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the note.
    }
    if (mFd >= 0) ::close(mFd);
    mFd = fd;
    mMade = existed ? fs::path() : folder;
    return "";
}

std::string SaveLock::InUse(const fs::path& folder) {
    const int fd = OpenLockFile(folder / kFileName, false);
    if (fd < 0) return "";
    std::string why;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) why = Busy(folder, fd);
    ::close(fd);
    return why;
}

}  // namespace app
