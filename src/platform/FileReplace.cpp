#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace kx1 {

namespace platform {

namespace {
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool replaceFileContents(const std::filesystem::path& target, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::filesystem::path folder = target.parent_path();
    std::string tmpName = ".tmp-" + target.filename().string() + "-" + std::to_string(getpid()) + "-" +
                          std::to_string(ts.tv_nsec) + "-" + std::to_string(counter++);
    std::filesystem::path tmp = folder.empty() ? std::filesystem::path(tmpName) : folder / tmpName;

    // Keep the permissions of the file being replaced.
    mode_t mode = 0644;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok)
        ok = rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = folder.empty() ? std::string(".") : folder.string();
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

} // namespace platform

} // namespace kx1
