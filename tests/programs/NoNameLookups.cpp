// Preloaded into every program the tests start (tests/main.cpp): a host name looked up, anything but a numeric
// address or "localhost", is refused as unknown and written as a line to the file that KX1_TESTS_LOOKUPS names,
// where the test program finds it and fails the test that started the program. No test's program may reach
// beyond this machine. Built without the sanitizers, so that it loads into any program.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool allowed(const char* name) {
    if (!name)
        return true; // a local address for a service
    if (strcasecmp(name, "localhost") == 0 || strcasecmp(name, "localhost.") == 0)
        return true;
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, name, address) == 1 || inet_pton(AF_INET6, name, address) == 1;
}

// One line "<program>: <name>" appended to the file; only calls that are safe in any thread.
void tell(const char* name) {
    const char* file = std::getenv("KX1_TESTS_LOOKUPS");
    if (!file || !*file)
        return;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char program[512] = {};
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    char line[1024];
    size_t used = 0;
    auto add = [&](const char* text, size_t size) {
        size = size < sizeof line - 1 - used ? size : sizeof line - 1 - used;
        std::memcpy(line + used, text, size);
        used += size;
    };
    add(program, n > 0 ? static_cast<size_t>(n) : 0);
    add(": ", 2);
    add(name, std::strlen(name));
    add("\n", 1);
    (void)!::write(fd, line, used);
    ::close(fd);
}

template <class F> F next(const char* symbol) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" {

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    if (!allowed(node)) {
        tell(node);
        return EAI_NONAME;
    }
    static const auto real = next<int (*)(const char*, const char*, const addrinfo*, addrinfo**)>("getaddrinfo");
    return real ? real(node, service, hints, res) : EAI_FAIL;
}

hostent* gethostbyname(const char* name) {
    if (!allowed(name)) {
        tell(name);
        h_errno = HOST_NOT_FOUND;
        return nullptr;
    }
    static const auto real = next<hostent* (*)(const char*)>("gethostbyname");
    return real ? real(name) : nullptr;
}

hostent* gethostbyname2(const char* name, int family) {
    if (!allowed(name)) {
        tell(name);
        h_errno = HOST_NOT_FOUND;
        return nullptr;
    }
    static const auto real = next<hostent* (*)(const char*, int)>("gethostbyname2");
    return real ? real(name, family) : nullptr;
}

int gethostbyname_r(const char* name, hostent* ret, char* buf, size_t size, hostent** result, int* error) {
    if (!allowed(name)) {
        tell(name);
        *result = nullptr;
        *error = HOST_NOT_FOUND;
        return 0;
    }
    static const auto real = next<int (*)(const char*, hostent*, char*, size_t, hostent**, int*)>("gethostbyname_r");
    return real ? real(name, ret, buf, size, result, error) : ENOENT;
}

int gethostbyname2_r(const char* name, int family, hostent* ret, char* buf, size_t size, hostent** result, int* error) {
    if (!allowed(name)) {
        tell(name);
        *result = nullptr;
        *error = HOST_NOT_FOUND;
        return 0;
    }
    static const auto real =
        next<int (*)(const char*, int, hostent*, char*, size_t, hostent**, int*)>("gethostbyname2_r");
    return real ? real(name, family, ret, buf, size, result, error) : ENOENT;
}

} // extern "C"
