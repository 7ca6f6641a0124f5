// The hidden window and its device.
#include "platform/OffscreenDevice.h"

#include <SDL.h>

#include "platform/D3DDeviceData.h"
#include "platform/RenderClass.h"

bool OffscreenDevice::Open(bool driverThreads)
{
    static SDL_Window* window = nullptr;
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    if (!window) {
        // The video system stays up to the end of the process: unloading the GL drivers would hide
        // their own allocations from the leak checker's suppressions.
        // Without a choice made by the caller the hidden window needs no display at all.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A software device draws on the calling thread and keeps no shader cache thread: tests run
        // many processes side by side, and driver threads still running at exit upset the leak
        // checker.
        if (!driverThreads && !SDL_getenv("LP_NUM_THREADS")) SDL_setenv("LP_NUM_THREADS", "0", 0);
        if (!SDL_getenv("MESA_SHADER_CACHE_DISABLE")) SDL_setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("Halvenstrome", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 852, 480,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
    }
    // A device made for another window (an earlier test of the process) is replaced by ours.
    if (dev->window() != window && !dev->InitD3D(window, 852, 480)) return false;
    if (!dev->MakeCurrent()) return false;
    return RenderClass::GetInstance()->InitRenderState();
}
