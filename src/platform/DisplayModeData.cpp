// The full-screen size from SDL's desktop mode.
#include "platform/DisplayModeData.h"

#include <SDL.h>

bool DisplayModeData::SetFullScreenSize()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    SetFullScreenSize(mode.w, mode.h);
    return true;
}

void DisplayModeData::SetFullScreenSize(int32_t width, int32_t height)
{
    fullScreenWidth = width;
    fullScreenHeight = height;
    fullScreenKnown = 1;
}
