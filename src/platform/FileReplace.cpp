/*
 * Reads and writes whole files so that other programs don't meet half-written ones. Both ways of
 * publishing work from a finished temporary file: publishNewFile links it to a name that must be
 * free, while replaceFileContents writes one itself and renames it over the target.
 * readRegularFile checks type and size before reading and reports the outcome as a ReadStatus,
 * which readStatusText puts into words.
 */
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>

namespace kx1 {

namespace platform {

namespace {
// write() may take only part of the data, so the rest is offered again until nothing is left; a
// call interrupted by a signal is repeated.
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

// The temporary name is removed whether or not the link worked, so after a failure the caller has
// no file left to try again with. Both paths must be on the same file system, as link() can't
// cross to another.
bool publishNewFile(const std::filesystem::path& temp, const std::filesystem::path& target) {
    // link() refuses an existing name, so nothing is ever overwritten.
    bool done = ::link(temp.c_str(), target.c_str()) == 0;
    ::unlink(temp.c_str());
    return done;
}

bool replaceFileContents(const std::filesystem::path& target, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::filesystem::path folder = target.parent_path();
    // The process id separates programs and the counter separates calls within this one, even if
    // two read the same clock value.
    std::string tmpName = ".tmp-" + target.filename().string() + "-" + std::to_string(getpid()) + "-" +
                          std::to_string(ts.tv_nsec) + "-" + std::to_string(counter++);
    // Placed beside the target because rename() can't move a file to another file system.
    std::filesystem::path tmp = folder.empty() ? std::filesystem::path(tmpName) : folder / tmpName;

    // Keep the permissions of the file being replaced.
    mode_t mode = 0644;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename; otherwise a power loss could leave the
    // target's name on an incomplete file.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    // close() comes first in the expression so that it runs even when writing failed.
    ok = (close(fd) == 0) && ok;
    // The rename swaps the name in one step: a reader opens either the old contents or the new.
    if (ok)
        ok = rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = folder.empty() ? std::string(".") : folder.string();
    // A failure from here on doesn't change the answer, since the target has already been
    // replaced.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

namespace {
std::function<bool(const std::string&)>& readFailureStandIn() {
    static std::function<bool(const std::string&)> fails;
    return fails;
}
} // namespace

void setReadFailureStandIn(std::function<bool(const std::string& path)> fails) {
    readFailureStandIn() = std::move(fails);
}

ReadStatus readRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string* bytes) {
    // Cleared first, so every status other than Ok leaves the caller with an empty string.
    bytes->clear();
    struct stat st {};
    // ENOTDIR means that a part of the path meant as a folder is something else, so the file can't
    // be there either.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (!S_ISREG(st.st_mode))
        return ReadStatus::NotRegular;
    if (auto& fails = readFailureStandIn(); fails && fails(path.string()))
        return ReadStatus::Unreadable;
    // O_NONBLOCK matters if a named pipe has taken the file's place: opening it would otherwise
    // wait for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    // The file may have been swapped between the two looks: what is open counts.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadStatus::NotRegular;
    }
    // Checked before the buffer is allocated; a file of exactly maxBytes is still read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        close(fd);
        return ReadStatus::TooLarge;
    }
    // The size is fixed here, so bytes added to the file during the read are left out.
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0)
            break; // the file got shorter: what arrived is the text
        got += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(got);
    *bytes = std::move(text);
    return ReadStatus::Ok;
}

const char* readStatusText(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok:
        return "was read";
    case ReadStatus::Missing:
        return "is missing";
    case ReadStatus::NotRegular:
        return "is a folder or device, not a file";
    case ReadStatus::Unreadable:
        return "can't be read";
    case ReadStatus::TooLarge:
        return "is far too large";
    }
    // Reached only for a value outside the enumeration.
    return "can't be read";
}

bool existsReadOnly(const std::filesystem::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    // The mode bits are tested as well because access() lets root write to a file without any
    // write bit: 0444 & 0222 is 0, which counts as read-only for root too.
    return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

} // namespace platform

} // namespace kx1
