// Preloaded into any SDL program (LD_PRELOAD): at the first frame it shows (a renderer's
// present, a window surface's update, a GL swap) it prints the milliseconds since $ZV_T0
// (nanoseconds since the epoch, set by the caller) and ends the process, so builds without
// a start-up flag of their own (and the empty window) are timed the same way.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void Shown(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const char* t0 = getenv("ZV_T0");
    long long start = t0 ? atoll(t0) : 0;
    long long now = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    printf("first present: %.1f ms after the start\n", (double)(now - start) / 1e6);
    fflush(stdout);
    _exit(0);
}

#define PASS_ON(ret, name, params, args)                        \
    ret name params {                                            \
        ret (*real) params = (ret(*) params)dlsym(RTLD_NEXT, #name); \
        ret r = real args;                                       \
        Shown();                                                 \
        return r;                                                \
    }

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* r) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    Shown();
}

void SDL_GL_SwapWindow(SDL_Window* w) {
    void (*real)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(w);
    Shown();
}

PASS_ON(int, SDL_UpdateWindowSurface, (SDL_Window * w), (w))
PASS_ON(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * w, const SDL_Rect* rects, int n), (w, rects, n))
