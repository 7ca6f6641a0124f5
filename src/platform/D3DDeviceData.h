// The drawing device: an OpenGL 3.3 core context on the main window, presented by the game thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/DeviceBackend.h"
#include "platform/Singleton.h"

struct SDL_Window;

class D3DDeviceData : public Singleton<D3DDeviceData> {
public:
    // Clear flags.
    static constexpr uint32_t kClearTarget = 1;
    static constexpr uint32_t kClearZBuffer = 2;

    // Main thread: makes the context for the window (back buffer width x height), clears the back
    // buffer and releases the context from this thread, so that the game thread can take it with
    // MakeCurrent. False after a message.
    bool InitD3D(SDL_Window* window, int width, int height);
    // Game thread: makes the context current here. False when there is no context.
    bool MakeCurrent();
    // Whether the calling thread holds the context (the only thread that may draw).
    bool IsDrawingThread() const;
    // Shows the back buffer: 0 presented (or nothing to do), 2 lost and still lost, -2 must be reset.
    int Present();
    // 1 after a successful reset, -1 after a reported failure, 0 otherwise.
    int ResetDevice();
    // Main thread: switches between windowed 852 x 480 and full screen at fullWidth x fullHeight.
    // False (and nothing changed) when the window refused the new mode.
    bool ChangeDisplayMode(SDL_Window* window, int fullWidth, int fullHeight);

    // The scene's own device calls (game thread). Clear takes kClearTarget and/or kClearZBuffer and
    // clears the current render target; depth 1.0 is the far end.
    void Clear(uint32_t flags, uint32_t colour, float depth);
    bool BeginScene();
    void EndScene();
    // Depth writes on or off for the following draws (on after start-up).
    void SetZWriteEnable(bool on);

    bool windowed() const { return windowed_.load(); }
    int backBufferWidth() const { return backWidth_.load(); }
    int backBufferHeight() const { return backHeight_.load(); }
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }

    // Tests drive the loss protocol with their own backend; null restores the real one.
    void SetBackendForTest(DeviceBackend* backend) { testBackend_ = backend; }

private:
    friend class Singleton<D3DDeviceData>;
    D3DDeviceData() = default;
    DeviceBackend* backend();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::atomic<bool> windowed_{true};
    std::atomic<int> backWidth_{852};
    std::atomic<int> backHeight_{480};
    std::atomic<DeviceBackend*> testBackend_{nullptr};
};
