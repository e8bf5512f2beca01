#pragma once
#include <string>

namespace desktop {

// What `--renderer auto` decides on, read without starting a GL driver (which would cost
// a tenth of a second): whether OpenGL here could draw on a GPU at all.
struct GlHints {
    std::string videoDriver;     // SDL's: "x11", "wayland", ...
    bool softwareForced = false; // LIBGL_ALWAYS_SOFTWARE, or a CPU Gallium driver asked for
    bool gpuDevice = false;      // a DRM node or a vendor's device node we may open
    bool x11DirectRendering = false;  // the X server offers DRI3 or DRI2
    bool vendorGlx = false;      // a vendor GLX that renders without DRI (NVIDIA's)
};

// Reads the environment, /dev and (on X11) the server's extensions.
GlHints ReadGlHints();

// Whether OpenGL would rasterise on the CPU (Mesa's llvmpipe or softpipe), where SDL's own
// renderer, which keeps the picture and redraws only what changed, is the faster one.
bool GlDrawsOnTheCpu(const GlHints& hints);

}  // namespace desktop
