#include "shell/Startup.h"

// Leaks that the system's own libraries report at exit under the leak checker (D-Bus, X11, the audio and
// font libraries, Mesa): none of them are this program's, and they would turn every clean exit into a
// failure. Only a build with the leak checker asks for this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libasound.so\n"
           "leak:libpulse.so\n"
           "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    return runEngine(argc, argv);
}
