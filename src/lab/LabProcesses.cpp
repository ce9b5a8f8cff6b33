// The Lab interface's reach beyond the lab zoo: programs that a script starts and follows, folders and
// files, and mods.

#include "lab/LabApp.h"
#include "mods/Mods.h"
#include "render/HdArt.h"
#include "render/Shaders.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <system_error>

extern char** environ;

namespace kx1 {

namespace fs = std::filesystem;

namespace {

std::string orEmpty(const char* text) {
    return text ? text : "";
}

// The words of an argument text as a shell would split them, without a shell: blanks separate, double
// quotes group and a backslash keeps the next character. Nothing in the text is run or expanded.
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

void readOutput(LabProcess* p, int fd) {
    std::string text;
    char block[4096];
    for (;;) {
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
    if (!text.empty()) {
        std::lock_guard<std::mutex> lock(p->lock);
        p->pending.push_back(text);
    }
    close(fd);
}

bool isProgress(const std::string& line) {
    return !line.empty() && line.back() == '%' && line.find_first_not_of("0123456789.% ") == std::string::npos;
}

} // namespace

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
    if (folder && *folder)
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        log("Couldn't start %s (error %lu)", path.c_str(), static_cast<unsigned long>(rc));
        return -1;
    }
    auto p = std::make_unique<LabProcess>();
    p->pid = pid;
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
            if (p.reader.joinable())
                p.reader.join();
            log("%s finished (%d)", p.name.c_str(), p.exitCode);
            pollProcess(handle);
        }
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

bool LabApp::removeFolder(const char* path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(orEmpty(path), ec);
    int parts = 0;
    for (const fs::path& part : absolute.relative_path())
        if (!part.empty())
            ++parts;
    if (parts >= 2 && fs::is_directory(absolute, ec)) {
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
    auto quote = [](const char* text) {
        std::string out = "\"";
        for (char c : orEmpty(text)) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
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
