// The drawing device: an OpenGL 3.3 core context on the main window, presented by the game thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Singleton.h"

struct SDL_Window;

class D3DDeviceData : public Singleton<D3DDeviceData> {
public:
    // Main thread: makes the context for the window (back buffer width x height) and releases it
    // from this thread, so that the game thread can take it with MakeCurrent. False after a message.
    bool InitD3D(SDL_Window* window, int width, int height);
    // Game thread: makes the context current here. False when there is no context.
    bool MakeCurrent();
    // Shows the back buffer: 0 presented (or nothing to do), 2 lost and still lost, -2 must be reset.
    int Present();
    // 1 after a successful reset, -1 after a reported failure, 0 otherwise.
    int ResetDevice();
    // Main thread: switches between windowed 852 x 480 and full screen at fullWidth x fullHeight.
    bool ChangeDisplayMode(SDL_Window* window, int fullWidth, int fullHeight);

    bool windowed() const { return windowed_.load(); }
    int backBufferWidth() const { return backWidth_.load(); }
    int backBufferHeight() const { return backHeight_.load(); }
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }

private:
    friend class Singleton<D3DDeviceData>;
    D3DDeviceData() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::atomic<bool> windowed_{true};
    std::atomic<int> backWidth_{852};
    std::atomic<int> backHeight_{480};
};
