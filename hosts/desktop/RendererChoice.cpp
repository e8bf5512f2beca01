#include "hosts/desktop/RendererChoice.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace desktop {

namespace {

bool Truthy(const char* v) { return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0; }

bool SoftwareForced() {
    if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swr"})
        if (gallium && cpu == gallium) return true;
    return false;
}

// A DRM node (render or card), or NVIDIA's control device, that this user may open.
bool GpuDevice() {
    bool found = false;
    if (DIR* d = ::opendir("/dev/dri")) {
        while (dirent* e = ::readdir(d)) {
            if (std::strncmp(e->d_name, "renderD", 7) != 0 && std::strncmp(e->d_name, "card", 4) != 0) continue;
            const std::string path = std::string("/dev/dri/") + e->d_name;
            if (::access(path.c_str(), R_OK | W_OK) == 0) found = true;
        }
        ::closedir(d);
    }
    return found || ::access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// Asks the X server (on a connection of its own, through the Xlib SDL has loaded) which
// of the extensions a GPU's GL needs it offers.
void ReadX11(GlHints& h) {
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<Open>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    auto query = reinterpret_cast<Query>(SDL_LoadFunction(xlib, "XQueryExtension"));
    if (open && close && query)
        if (void* display = open(nullptr)) {
            int op = 0, event = 0, error = 0;
            h.x11DirectRendering = query(display, "DRI3", &op, &event, &error) || query(display, "DRI2", &op, &event, &error);
            h.vendorGlx = query(display, "NV-GLX", &op, &event, &error) != 0;
            close(display);
        }
    SDL_UnloadObject(xlib);
}

}  // namespace

GlHints ReadGlHints() {
    GlHints h;
    if (const char* driver = SDL_GetCurrentVideoDriver()) h.videoDriver = driver;
    h.softwareForced = SoftwareForced();
    h.gpuDevice = GpuDevice();
    if (h.videoDriver == "x11") ReadX11(h);
    return h;
}

bool GlDrawsOnTheCpu(const GlHints& h) {
    if (h.softwareForced) return true;
    if (h.videoDriver == "x11") {
        if (h.vendorGlx) return false;
        // Mesa renders on a GPU through DRI only; a server without it (Xvfb, most remote
        // displays) or a machine without a render node leaves llvmpipe.
        return !(h.x11DirectRendering && h.gpuDevice);
    }
    if (h.videoDriver == "wayland" || h.videoDriver == "kmsdrm") return !h.gpuDevice;
    return false;  // elsewhere a GL driver is the system's own
}

}  // namespace desktop
