// The window over SDL: creation, the event pump with its timeout, full-screen switch, device reset.
#include "app/AppWindow.h"

#include <SDL.h>

#include <utility>

#include "app/PartManager.h"
#include "platform/D3DDeviceData.h"
#include "platform/DisplayModeData.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"

bool AppWindow::Create(const char* title)
{
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    return window_ != nullptr;
}

void AppWindow::AddEventHandler(EventHandler handler) { eventHandlers_.push_back(std::move(handler)); }

void AppWindow::AddPumpHandler(PumpHandler handler) { pumpHandlers_.push_back(std::move(handler)); }

void AppWindow::HandleEvent(SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        // Gained and lost focus go on to the handlers: input acquires and releases its devices.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
    case SDL_KEYDOWN:
        if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
            (event.key.keysym.mod & KMOD_ALT)) {
            // Alt+Enter belongs to the window: one switch per press, held repeats do nothing, and
            // text entry never sees it as Enter.
            if (!event.key.repeat) ToggleFullScreen();
            return;
        }
        break;
    default:
        break;
    }
    for (const EventHandler& h : eventHandlers_) h(event);
}

bool AppWindow::PumpOnce(int timeoutMs)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) {
        HandleEvent(event);
        while (!quit_ && SDL_PollEvent(&event)) HandleEvent(event);
    }
    if (quit_) return false;
    for (const PumpHandler& h : pumpHandlers_) h();
    ServiceRequests();
    return !quit_;
}

void AppWindow::MainLoop()
{
    while (PumpOnce(kPumpTimeoutMs)) {
    }
}

void AppWindow::ServiceRequests()
{
    PartManager* parts = PartManager::GetInstance();
    if (parts->modeSwitchRequest) {
        ToggleFullScreen();
        parts->modeSwitchRequest = 0;
    }
    if (!parts->resetRequest) return;
    if (!parts->WaitUntilHeld(kHoldTimeoutMs)) return;  // the game thread is busy: look again later
    ReleaseDeviceResources();
    if (parts->stillLost) {
        // A GL context is never lost, so it can be reset at once; a lost device would be polled here
        // pass after pass until it can be reset, with the request left standing.
        parts->stillLost = 0;
    }
    D3DDeviceData::GetInstance()->ResetDevice();  // a failure shows its own message; carry on
    RestoreDeviceResources();
    parts->resetRequest = 0;
}

void AppWindow::ToggleFullScreen()
{
    DisplayModeData* modes = DisplayModeData::GetInstance();
    if (!modes->known() || !window_) return;
    PartManager* parts = PartManager::GetInstance();
    parts->modeSwitchRequest = 1;
    // The game thread must not be inside a pass while the display changes under it.
    if (!parts->WaitUntilHeld(kHoldTimeoutMs)) {
        parts->modeSwitchRequest = 0;
        return;
    }
    ReleaseDeviceResources();
    bool changed = D3DDeviceData::GetInstance()->ChangeDisplayMode(window_, modes->fullScreenWidth.load(),
                                                                   modes->fullScreenHeight.load());
    RestoreDeviceResources();
    // The full-screen setting follows the mode actually shown (0 becomes 1, anything else 0);
    // the file is not written.
    if (changed) GameSetting::GetInstance()->ToggleFullScreenFlag();
    parts->modeSwitchRequest = 0;
}

void AppWindow::ReleaseDeviceResources()
{
    RenderClass::GetInstance()->ReleaseSurface();
    ScreenTarget::GetInstance()->Release(true);  // keeps its created mark
}

void AppWindow::RestoreDeviceResources()
{
    ScreenTarget* target = ScreenTarget::GetInstance();
    if (target->created()) target->Create(kWidth, kHeight);
    RenderClass::GetInstance()->InitRenderState();
}

void AppWindow::RequestQuit()
{
    quit_ = true;
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);  // wakes the pump at once
}
