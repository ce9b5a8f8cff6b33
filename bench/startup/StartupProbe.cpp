// A probe preloaded into a program under measurement: every SDL_RenderPresent is passed on and reported on
// standard error with the wall-clock time and the peak resident memory so far, so that a script can tell
// when a given frame reached the screen.

#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace kx1 {

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (next)
        next(renderer);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "[StartupProbe] present at %lld.%09ld peak %ld kB\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec, usage.ru_maxrss);
    std::fflush(stderr);
}

} // namespace kx1
