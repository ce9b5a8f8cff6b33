#pragma once
// SDL unloads the X11 and OpenGL libraries when video stops; kept loaded, their own leaks match the
// suppressions of the leak check. Tests that open a real window call this first.

#include <dlfcn.h>

#include <initializer_list>

namespace kx1 {

namespace testkit {

inline void keepDisplayLibrariesLoaded() {
    for (const char* name : {"libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libXext.so.6", "libXcursor.so.1",
                             "libXi.so.6", "libXrandr.so.2", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1",
                             "libXrender.so.1", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                             "libglapi.so.0", "libdrm.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);
}

} // namespace testkit

} // namespace kx1
