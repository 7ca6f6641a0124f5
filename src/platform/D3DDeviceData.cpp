// The drawing device over an OpenGL 3.3 core context: creation, present with the loss protocol,
// reset and the switch between windowed and full-screen display.
#include "platform/D3DDeviceData.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <chrono>
#include <thread>

#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/RenderClass.h"

namespace {

// The time a shown frame gives to making the pictures loaded but not yet drawn (at least one).
constexpr double kLateMakingSeconds = 0.003;

// The real device: a GL context is not lost while its window lives, so it answers Ok unless the
// context can no longer be made current on the drawing thread.
class GLDeviceBackend : public DeviceBackend {
public:
    DeviceAnswer PresentFrame() override
    {
        D3DDeviceData* dev = D3DDeviceData::GetInstance();
        if (!dev->IsDrawingThread() && !dev->MakeCurrent()) return DeviceAnswer::DeviceLost;
        SDL_GL_SwapWindow(dev->window());
        return DeviceAnswer::Ok;
    }
    DeviceAnswer TestCooperativeLevel() override
    {
        D3DDeviceData* dev = D3DDeviceData::GetInstance();
        if (!dev->context()) return DeviceAnswer::DeviceLost;
        return DeviceAnswer::Ok;
    }
    DeviceAnswer Reset(int, int, bool) override
    {
        return D3DDeviceData::GetInstance()->context() ? DeviceAnswer::Ok : DeviceAnswer::InvalidCall;
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

GLDeviceBackend g_glBackend;

}  // namespace

DeviceBackend* D3DDeviceData::backend()
{
    DeviceBackend* b = testBackend_.load();
    return b ? b : &g_glBackend;
}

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
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        ErrorReport::Show(u"Direct3Dデバイスの生成に失敗しました");
        return false;
    }
    context_ = ctx;
    SDL_GL_SetSwapInterval(1);
    // The back buffer starts black and transparent.
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_MakeCurrent(window, nullptr);
    return true;
}

bool D3DDeviceData::MakeCurrent()
{
    if (!context_) return false;
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

bool D3DDeviceData::IsDrawingThread() const
{
    return context_ && SDL_GL_GetCurrentContext() == static_cast<SDL_GLContext>(context_);
}

int D3DDeviceData::Present()
{
    if (!context_ && !testBackend_.load()) return 0;
    RenderClass::GetInstance()->FlushAll();
    DeviceBackend* b = backend();
    DeviceAnswer a = b->PresentFrame();
    // Pictures loaded but not drawn yet are made in the frame's spare time, a few at a time.
    DeviceTexture::MakeLate(kLateMakingSeconds);
    if (a == DeviceAnswer::DriverInternalError) return -2;
    if (a != DeviceAnswer::DeviceLost) return 0;
    b->SleepMs(100);
    DeviceAnswer t = b->TestCooperativeLevel();
    if (t == DeviceAnswer::DeviceLost) {
        b->SleepMs(100);
        return 2;
    }
    if (t == DeviceAnswer::DeviceNotReset) return -2;
    return 0;
}

int D3DDeviceData::ResetDevice()
{
    DeviceAnswer a = backend()->Reset(backWidth_.load(), backHeight_.load(), windowed_.load());
    switch (a) {
    case DeviceAnswer::Ok: return 1;
    case DeviceAnswer::InvalidCall: ErrorReport::Show(u"D3DERR_INVALIDCALL"); return -1;
    case DeviceAnswer::DeviceLost: ErrorReport::Show(u"D3DERR_DEVICELOST"); return -1;
    case DeviceAnswer::OutOfMemory: ErrorReport::Show(u"E_OUTOFMEMORY"); return -1;
    case DeviceAnswer::OutOfVideoMemory: ErrorReport::Show(u"D3DERR_OUTOFVIDEOMEMORY"); return -1;
    case DeviceAnswer::DriverInternalError: ErrorReport::Show(u"D3DERR_DRIVERINTERNALERROR"); return -1;
    default: return 0;
    }
}

bool D3DDeviceData::ChangeDisplayMode(SDL_Window* window, int fullWidth, int fullHeight)
{
    bool toFull = windowed_.load();
    int oldX = 0, oldY = 0;
    SDL_GetWindowPosition(window, &oldX, &oldY);
    if (toFull) {
        // The window covers the screen even where no window manager answers the full-screen request.
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, fullWidth, fullHeight);
    }
    if (SDL_SetWindowFullscreen(window, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (toFull) {
            SDL_SetWindowSize(window, 852, 480);
            SDL_SetWindowPosition(window, oldX, oldY);
        }
        return false;
    }
    // Only a switch that took place changes the mode the rest of the game sees.
    windowed_ = !toFull;
    if (toFull) {
        backWidth_ = fullWidth;
        backHeight_ = fullHeight;
    } else {
        backWidth_ = 852;
        backHeight_ = 480;
    }
    backend()->TestCooperativeLevel();
    ResetDevice();  // a failure has shown its message
    if (toFull) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetWindowSize(window, 852, 480);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowCursor(SDL_ENABLE);
    }
    return true;
}

void D3DDeviceData::Clear(uint32_t flags, uint32_t colour, float depth)
{
    RenderClass::GetInstance()->Clear(flags, colour, depth);
}

bool D3DDeviceData::BeginScene() { return true; }

void D3DDeviceData::EndScene() { RenderClass::GetInstance()->FlushAll(); }

void D3DDeviceData::SetZWriteEnable(bool on) { RenderClass::GetInstance()->SetZWriteEnable(on); }
