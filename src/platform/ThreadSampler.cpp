/*
 * Records the call stack of one attached thread from another thread, and turns code addresses into
 * module and function names. The thread to be sampled attaches itself first; a capture then
 * signals it, the handler fills the one global slot and posts its semaphore, and the waiting
 * sampler copies the frames out. Because that slot is shared, captures must run one at a time.
 * Naming works apart from this: it asks the dynamic linker for the module and searches a symbol
 * table cached per file under a mutex.
 */
#include "platform/ThreadSampler.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kx1 {

namespace platform {

namespace {

// The signal that asks the sampled thread for its stack: a real-time one that nothing else here uses.
int sampleSignal() {
    // SIGRTMIN is found at run time in glibc, so this cannot be a compile-time constant.
    return SIGRTMIN + 5;
}

constexpr int kMaxFrames = 64;

struct Slot {
    // The eight spare entries make up for the handler's own frames, which captureStack skips.
    void* frames[kMaxFrames + 8];
    int count = 0;
    // The interrupted instruction, which marks where the sampled code's own stack begins.
    uint64_t pc = 0;
    sem_t done;
};

Slot slot;
// 0 means that no thread has attached yet.
std::atomic<pid_t> sampledThread{0};

// Runs on the sampled thread: only async-signal-safe work into the fixed slot. The unwinder was loaded by
// `attachSampledThread`, so `backtrace` allocates nothing here.
void onSampleSignal(int, siginfo_t*, void* context) {
    // The signal can land between a failed call and the code that reads its errno, so the handler
    // must leave errno as it found it.
    const int saved = errno;
#if defined(__x86_64__)
    slot.pc = static_cast<uint64_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    // Without an instruction address captureStack finds no starting frame and answers 0.
    slot.pc = 0;
#endif
    slot.count = backtrace(slot.frames, kMaxFrames + 8);
    // Posted last, so that the sampler wakes only when the frames and count are written.
    sem_post(&slot.done);
    errno = saved;
}

pid_t currentThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

} // namespace

bool attachSampledThread() {
    static std::once_flag once;
    static bool installed = false;
    // The handler and semaphore are set up once; a later call from another thread only moves the
    // sampling to that thread.
    std::call_once(once, [] {
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder outside the signal handler
        sem_init(&slot.done, 0, 0);
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = onSampleSignal;
        // SA_SIGINFO passes the context that holds the interrupted instruction; SA_RESTART lets
        // restartable system calls of the sampled thread go on after the signal.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = sigaction(sampleSignal(), &action, nullptr) == 0;
    });
    if (installed)
        sampledThread = currentThreadId();
    return installed;
}

int captureStack(uint64_t* addresses, int max, int timeoutMs) {
    const pid_t thread = sampledThread.load();
    if (thread == 0 || max <= 0)
        return 0;
    // A leftover post would end the wait below at once, before the new stack is written.
    while (sem_trywait(&slot.done) == 0) {
        // an answer that came after its wait gave up
    }
    // tgkill aims at this one thread; a signal sent to the whole process could be handled by
    // another. It fails when the thread has ended.
    if (::syscall(SYS_tgkill, ::getpid(), thread, sampleSignal()) != 0)
        return 0;
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    // sem_timedwait needs an absolute time with nanoseconds below one second: 980000000 plus 50 ms
    // is 1030000000, which carries one second and leaves 30000000.
    until.tv_nsec += static_cast<long>(timeoutMs) * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    // The deadline is absolute, so waiting again after an interruption does not lengthen the time
    // limit.
    while (sem_timedwait(&slot.done, &until) != 0)
        if (errno != EINTR)
            return 0;

    // The handler's own frames come first: the stack proper starts at the interrupted instruction.
    int first = 0;
    // With the frames handler, signal return, pc, caller, this stops at 2 and the last two are
    // copied.
    while (first < slot.count && reinterpret_cast<uint64_t>(slot.frames[first]) != slot.pc)
        ++first;
    int n = 0;
    if (first == slot.count) {
        if (slot.pc == 0)
            return 0;
        addresses[n++] = slot.pc; // the unwinder lost the interrupted frame: only its own address is sure
        return n;
    }
    for (int i = first; i < slot.count && n < max; ++i) {
        uint64_t a = reinterpret_cast<uint64_t>(slot.frames[i]);
        if (a == 0)
            break;
        addresses[n++] = a;
    }
    return n;
}

namespace {

// The functions of one module's symbol table, by address within the file's layout.
struct ModuleSymbols {
    struct Function {
        uint64_t start = 0;
        uint64_t size = 0;
        std::string name;
    };
    std::vector<Function> functions; // by start
};

std::string demangled(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. A plain C name
    // fails to demangle and is answered as it is.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Reads the static symbol table of an ELF file (or its dynamic one when stripped).
ModuleSymbols readSymbols(const std::string& path) {
    // Each early return below answers an empty table, which callers treat as no function known.
    ModuleSymbols symbols;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return symbols;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(Elf64_Ehdr))) {
        ::close(fd);
        return symbols;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // The mapping stays valid after the descriptor is closed.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return symbols;
    const auto* bytes = static_cast<const uint8_t*>(map);
    const auto* header = static_cast<const Elf64_Ehdr*>(map);
    // Subtracting after the first test avoids an overflowing offset + length: in 1000 bytes,
    // offset 900 with length 200 fails, as only 100 remain.
    auto inside = [&](uint64_t offset, uint64_t length) { return offset <= size && size - offset >= length; };
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 && header->e_ident[EI_CLASS] == ELFCLASS64 &&
        header->e_shentsize == sizeof(Elf64_Shdr) &&
        inside(header->e_shoff, uint64_t(header->e_shnum) * sizeof(Elf64_Shdr))) {
        const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
        // The full table comes first because it also holds functions that are not exported; the
        // dynamic one is read only when the first gave no function.
        for (uint32_t want : {uint32_t(SHT_SYMTAB), uint32_t(SHT_DYNSYM)}) {
            for (int i = 0; i < header->e_shnum && symbols.functions.empty(); ++i) {
                const Elf64_Shdr& s = sections[i];
                if (s.sh_type != want || s.sh_link >= header->e_shnum || s.sh_entsize != sizeof(Elf64_Sym) ||
                    !inside(s.sh_offset, s.sh_size))
                    continue;
                const Elf64_Shdr& strings = sections[s.sh_link];
                if (!inside(strings.sh_offset, strings.sh_size))
                    continue;
                const char* names = reinterpret_cast<const char*>(bytes + strings.sh_offset);
                const auto* entries = reinterpret_cast<const Elf64_Sym*>(bytes + s.sh_offset);
                for (uint64_t k = 0; k < s.sh_size / sizeof(Elf64_Sym); ++k) {
                    const Elf64_Sym& e = entries[k];
                    // A value of 0 marks a function imported from another module, which has no
                    // address here.
                    if (ELF64_ST_TYPE(e.st_info) != STT_FUNC || e.st_value == 0 || e.st_name >= strings.sh_size)
                        continue;
                    const char* name = names + e.st_name;
                    // The name must end inside the string table, or reading it would run past the
                    // table.
                    if (!std::memchr(name, 0, strings.sh_size - e.st_name))
                        continue;
                    symbols.functions.push_back({e.st_value, e.st_size, demangled(name)});
                }
            }
            if (!symbols.functions.empty())
                break;
        }
    }
    ::munmap(map, size);
    std::sort(symbols.functions.begin(), symbols.functions.end(),
              [](const ModuleSymbols::Function& a, const ModuleSymbols::Function& b) { return a.start < b.start; });
    return symbols;
}

std::mutex symbolsMutex;
// A file that could not be read stays here as an empty table, so it is not tried again.
std::map<std::string, ModuleSymbols> symbolCache;

} // namespace

std::string codeAddressName(uint64_t address) {
    Dl_info info;
    link_map* module = nullptr;
    if (dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        !module)
        return "?!?";
    // The main program has no file name of its own in the module list.
    std::string path = module->l_name && *module->l_name ? module->l_name : "/proc/self/exe";
    std::string file = info.dli_fname && *info.dli_fname ? info.dli_fname : path;
    std::string moduleName = file.substr(file.find_last_of('/') + 1);
    if (path == "/proc/self/exe") {
        char self[4096];
        ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        // readlink writes no terminating zero, so one byte of the buffer was kept for it.
        if (n > 0) {
            self[n] = 0;
            moduleName = std::string(self).substr(std::string(self).find_last_of('/') + 1);
        }
    }

    std::lock_guard<std::mutex> lock(symbolsMutex);
    auto found = symbolCache.find(path);
    if (found == symbolCache.end())
        found = symbolCache.emplace(path, readSymbols(path)).first;
    const auto& functions = found->second.functions;
    // Symbol tables hold addresses before loading: 0x7f0000001234 in a module loaded at
    // 0x7f0000000000 is looked up as 0x1234.
    const uint64_t local = address - static_cast<uint64_t>(module->l_addr);
    // Finds the first function that starts after the address, so the one before it is the only
    // candidate. For 0x1234, a function at 0x1200 of size 0x40 ends at 0x1240 and matches.
    auto after = std::upper_bound(functions.begin(), functions.end(), local,
                                  [](uint64_t a, const ModuleSymbols::Function& f) { return a < f.start; });
    if (after != functions.begin()) {
        const ModuleSymbols::Function& f = *(after - 1);
        // A symbol of size 0 covers just its own first address.
        if (local < f.start + std::max<uint64_t>(f.size, 1))
            return moduleName + "!" + f.name;
    }
    // The linker's nearest exported symbol serves when the file's table has no match.
    if (info.dli_sname)
        return moduleName + "!" + demangled(info.dli_sname);
    return moduleName + "!?";
}

} // namespace platform

} // namespace kx1
