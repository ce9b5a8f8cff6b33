// The Lab interface's reach beyond the lab zoo: programs that a script starts and follows, folders and
// files, and mods.

#include "lab/LabApp.h"
#include "mods/Mods.h"
#include "render/HdArt.h"
#include "render/Shaders.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

extern char** environ;

namespace kx1 {

namespace fs = std::filesystem;

namespace {

std::string orEmpty(const char* text) {
    return text ? text : "";
}

// Reads the program's output until its pipe ends, or until the Lab ends while a program it left behind
// still holds the pipe.
void readOutput(LabProcess* p, int fd) {
    std::string text;
    char block[4096];
    while (!p->stopReader) {
        pollfd ready{fd, POLLIN, 0};
        int r = poll(&ready, 1, 200);
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(block, static_cast<size_t>(n));
        size_t start = 0;
        for (size_t end; (end = text.find_first_of("\r\n", start)) != std::string::npos; start = end + 1)
            if (end > start) {
                std::lock_guard<std::mutex> lock(p->lock);
                p->pending.push_back(text.substr(start, end - start));
            }
        text.erase(0, start);
    }
    close(fd);
    std::lock_guard<std::mutex> lock(p->lock);
    if (!text.empty())
        p->pending.push_back(text);
    p->readerDone = true;
    p->readerEnded.notify_all();
}

bool isProgress(const std::string& line) {
    return !line.empty() && line.back() == '%' && line.find_first_not_of("0123456789.% ") == std::string::npos;
}

} // namespace

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inWord)
                out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        out.push_back(word);
    return out;
}

int LabApp::startProcess(const char* program, const char* arguments, const char* folder) {
    const std::string path = orEmpty(program);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        log("Couldn't start %s (no pipe)", path.c_str());
        return -1;
    }
    std::vector<std::string> words = splitArguments(orEmpty(arguments));
    words.insert(words.begin(), path);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // Nothing to read: a program that asks for input sees its end at once instead of waiting on the Lab's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (folder && *folder)
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    // A group of its own, so that the programs it leaves behind can be ended with the Lab.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        log("Couldn't start %s (error %lu)", path.c_str(), static_cast<unsigned long>(rc));
        return -1;
    }
    auto p = std::make_unique<LabProcess>();
    p->pid = pid;
    p->group = pid;
    p->name = fs::path(path).filename().string();
    p->reader = std::thread(readOutput, p.get(), pipeFds[0]);
    processes.push_back(std::move(p));
    log("Started %s %s", processes.back()->name.c_str(), orEmpty(arguments).c_str());
    return static_cast<int>(processes.size()) - 1;
}

bool LabApp::pollProcess(int handle) {
    if (handle < 0 || size_t(handle) >= processes.size())
        return false;
    LabProcess& p = *processes[size_t(handle)];
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(p.lock);
        lines.swap(p.pending);
    }
    for (const std::string& line : lines) {
        if (isProgress(line))
            continue;
        int number = p.shownLines++;
        if (number < 200)
            logLine("  " + p.name + ": " + line);
        else if (number == 200)
            logLine("  " + p.name + ": ... (more not shown)");
    }
    if (p.pid > 0) {
        int status = 0;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
            p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 1 : -1);
            p.pid = -1;
            // The pipe normally ends with the program; a program it left behind may hold it open, so the
            // reader gets a moment for the last lines and is otherwise left to finish (later polls log its
            // lines). The moment is short (50 ms): the script's step, and the main thread, wait on the answer.
            {
                std::unique_lock<std::mutex> lock(p.lock);
                p.readerEnded.wait_for(lock, std::chrono::milliseconds(50), [&] { return p.readerDone; });
            }
            log("%s finished (%d)", p.name.c_str(), p.exitCode);
            pollProcess(handle);
        }
    }
    if (p.pid <= 0 && p.reader.joinable()) {
        bool done;
        {
            std::lock_guard<std::mutex> lock(p.lock);
            done = p.readerDone;
        }
        if (done)
            p.reader.join();
    }
    return p.pid > 0;
}

int LabApp::processExitCode(int handle) {
    if (handle < 0 || size_t(handle) >= processes.size() || processes[size_t(handle)]->pid > 0)
        return -1;
    return processes[size_t(handle)]->exitCode;
}

void LabApp::killProcess(int handle) {
    if (handle >= 0 && size_t(handle) < processes.size() && processes[size_t(handle)]->pid > 0)
        kill(processes[size_t(handle)]->pid, SIGKILL); // its exit code then reads 1
}

const char* LabApp::exePath() {
    std::error_code ec;
    keptStrings.push_back(fs::read_symlink("/proc/self/exe", ec).string());
    return keptStrings.back().c_str();
}

bool LabApp::makeFolder(const char* path) {
    std::error_code ec;
    fs::create_directories(orEmpty(path), ec);
    return fs::is_directory(orEmpty(path), ec);
}

namespace {

// True when `inner` lies below `outer` (both absolute and normal), not when they are the same.
bool strictlyInside(const fs::path& inner, const fs::path& outer) {
    if (outer.empty())
        return false;
    auto i = inner.begin(), o = outer.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // a trailing separator
        if (i == inner.end() || *i != *o)
            return false;
    }
    for (; i != inner.end(); ++i)
        if (!i->empty())
            return true;
    return false;
}

fs::path realPath(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : out;
}

} // namespace

bool LabApp::removeFolder(const char* path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(orEmpty(path), ec).lexically_normal();
    int parts = 0;
    for (const fs::path& part : absolute.relative_path())
        if (!part.empty())
            ++parts;
    // Only what a script may have made for itself: folders below the repository's build folder or the
    // temporary folder, never the home folder or the repository itself or anything holding them.
    const fs::path target = realPath(absolute);
    const char* home = std::getenv("HOME");
    const fs::path homeFolder = home && *home ? realPath(home) : fs::path();
    const fs::path repo = repoRoot.empty() ? fs::path() : realPath(repoRoot);
    const bool holdsHome = !homeFolder.empty() && (target == homeFolder || strictlyInside(homeFolder, target));
    const bool holdsRepo = !repo.empty() && (target == repo || strictlyInside(repo, target));
    const bool allowed = (!repo.empty() && strictlyInside(target, realPath(repo / "build"))) ||
                         strictlyInside(target, realPath(fs::temp_directory_path(ec)));
    if (parts >= 2 && allowed && !holdsHome && !holdsRepo && fs::is_directory(absolute, ec)) {
        fs::remove_all(absolute, ec);
        return !ec;
    }
    log("Not removed: %s", absolute.string().c_str());
    return false;
}

bool LabApp::writeFile(const char* path, const char* text) {
    std::ofstream out(orEmpty(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << orEmpty(text);
    return static_cast<bool>(out.flush());
}

bool LabApp::pathExists(const char* path) {
    std::error_code ec;
    return fs::exists(orEmpty(path), ec);
}

int LabApp::countFiles(const char* folder, const char* extension) {
    std::error_code ec;
    int count = 0;
    const std::string ext = orEmpty(extension);
    for (fs::directory_iterator it(orEmpty(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && (ext.empty() || it->path().extension() == ext))
            ++count;
    return count;
}

bool LabApp::createMod(const char* folder, const char* name, const char* author, const char* about) {
    // Quotes, backslashes and control bytes escaped, so that the manifest reads back to the same texts.
    auto quote = [](const char* text) {
        std::string out = "\"";
        for (char c : orEmpty(text)) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    const fs::path manifest = fs::path(orEmpty(folder)) / "mod.json";
    std::error_code ec;
    if (fs::exists(manifest, ec))
        return true;
    fs::create_directories(orEmpty(folder), ec);
    const std::string text = "{\n  \"name\": " + quote(name) + ",\n  \"author\": " + quote(author) +
                             ",\n  \"version\": \"1.0\",\n  \"about\": " + quote(about) + ",\n  \"replaces\": []\n}\n";
    return writeFile(manifest.string().c_str(), text.c_str());
}

void LabApp::setModsFolder(const char* folder) {
    Mods::setFolder(orEmpty(folder));
    HdArt::rescan();
    Shaders::scan();
    log("The game's mods folder: %s", orEmpty(folder).c_str());
}

const char* LabApp::modsFolder() {
    keptStrings.push_back(Mods::folder());
    return keptStrings.back().c_str();
}

} // namespace kx1
