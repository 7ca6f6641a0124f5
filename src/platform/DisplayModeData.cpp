// The full-screen size from SDL's desktop mode.
#include "platform/DisplayModeData.h"

#include <SDL.h>

#include "platform/D3DDeviceData.h"

bool DisplayModeData::SetFullScreenSize()
{
    // The display the game's window is on, or the first.
    SDL_Window* window = D3DDeviceData::GetInstance()->window();
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
    SetFullScreenSize(mode.w, mode.h);
    return true;
}

void DisplayModeData::SetFullScreenSize(int32_t width, int32_t height)
{
    fullScreenWidth = width;
    fullScreenHeight = height;
    fullScreenKnown = 1;
}
