// The drawing device over an OpenGL 3.3 core context.
#include "platform/D3DDeviceData.h"

#include <SDL.h>

#include "platform/ErrorReport.h"

bool D3DDeviceData::InitD3D(SDL_Window* window, int width, int height)
{
    window_ = window;
    backWidth_ = width;
    backHeight_ = height;
    windowed_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        ErrorReport::Show(u"Direct3Dデバイスの生成に失敗しました");
        return false;
    }
    context_ = ctx;
    SDL_GL_SetSwapInterval(1);
    SDL_GL_MakeCurrent(window, nullptr);
    return true;
}

bool D3DDeviceData::MakeCurrent()
{
    if (!context_) return false;
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

int D3DDeviceData::Present()
{
    if (!context_) return 0;
    SDL_GL_SwapWindow(window_);
    return 0;
}

int D3DDeviceData::ResetDevice() { return 1; }

bool D3DDeviceData::ChangeDisplayMode(SDL_Window* window, int fullWidth, int fullHeight)
{
    bool toFull = windowed_.load();
    if (SDL_SetWindowFullscreen(window, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    windowed_ = !toFull;
    if (toFull) {
        backWidth_ = fullWidth;
        backHeight_ = fullHeight;
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        backWidth_ = 852;
        backHeight_ = 480;
        SDL_SetWindowSize(window, 852, 480);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowCursor(SDL_ENABLE);
    }
    return true;
}
