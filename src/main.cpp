#include "shell/Startup.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

// Leaks that the system's own libraries report at exit under the leak checker (D-Bus, X11, the audio and
// font libraries, Mesa): none of them are this program's, and they would turn every clean exit into a
// failure. Only a build with the leak checker asks for this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libXcursor.so\n"
           "leak:libXi.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libasound.so\n"
           "leak:libpulse.so\n"
           "leak:libfontconfig.so\n"
           "leak:libubsan.so\n";
}

#if defined(__SANITIZE_ADDRESS__)
// SDL loads the X11, GL and sound libraries itself and unloads them at its end, before the leak check runs:
// their leaks could then be neither named nor suppressed. In a build with the leak checker the system's
// libraries stay until the process ends; the program's own (lab scripts) are unloaded as ever.
extern "C" int dlclose(void* handle) {
    link_map* map = nullptr;
    // The C library declares the handle never null; a careless caller's null is still not passed on to dlinfo.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        (std::strncmp(map->l_name, "/usr/", 5) == 0 || std::strncmp(map->l_name, "/lib", 4) == 0))
        return 0;
#pragma GCC diagnostic pop
    using Close = int (*)(void*);
    static Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    return next ? next(handle) : 0;
}
#endif

using namespace kx1;

int main(int argc, char** argv) {
    return runEngine(argc, argv);
}
