// The game's one window: its event pump, the requests it serves for the game thread, full screen.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Singleton.h"

struct SDL_Window;
union SDL_Event;

class AppWindow : public Singleton<AppWindow> {
public:
    // A handler may change the event (input frees the text of a long composition and clears it).
    using EventHandler = std::function<void(SDL_Event& event)>;
    using PumpHandler = std::function<void()>;

    static constexpr const char* kClassName = "vk21Merrowfield";
    static constexpr const char* kTitle = "Halvenstrome ver1.10";
    static constexpr int kWidth = 852;
    static constexpr int kHeight = 480;
    // How long a mode switch or reset waits for the game thread to finish its pass.
    static constexpr uint32_t kHoldTimeoutMs = 3000;
    // How long the pump waits for an event before it looks at the game thread's requests.
    static constexpr int kPumpTimeoutMs = 10;

    AppWindow() = default;

    // Main thread. Opens the window with an 852 x 480 client area, centred, fixed size; false when
    // it cannot be made (the video system must be up).
    bool Create(const char* title);
    SDL_Window* window() const { return window_; }


    // Main thread, before or during the pump. Every event reaches the event handlers in the order they
    // were added, except Alt+Enter, which the window keeps for itself. Pump handlers run after each
    // round of events (input takes its snapshot there).
    void AddEventHandler(EventHandler handler);
    void AddPumpHandler(PumpHandler handler);

    // What the window does with one event: quit on close, Alt+Enter, then the handlers (activation
    // reaches the input devices there).
    void HandleEvent(SDL_Event& event);
    // Waits up to timeoutMs for events, handles them all, runs the pump handlers and serves the game
    // thread's requests. False once the program is to end.
    bool PumpOnce(int timeoutMs);
    // Pumps until the program is to end.
    void MainLoop();
    // The game thread's mode-switch and device-reset requests.
    void ServiceRequests();
    // Switches between windowed and full screen while the game thread holds; nothing until the
    // display-mode record knows the full-screen size. Main thread only.
    void ToggleFullScreen();

    // Any thread: ends the main loop (as closing the window does).
    void RequestQuit();
    bool quitRequested() const { return quit_.load(); }

private:
    // Around a reset or a display switch: the renderer's saved surfaces and the screen target go,
    // then the target (if a scene had made it) and the render states come back.
    void ReleaseDeviceResources();
    void RestoreDeviceResources();

    SDL_Window* window_ = nullptr;
    std::vector<EventHandler> eventHandlers_;
    std::vector<PumpHandler> pumpHandlers_;
    std::atomic<bool> quit_{false};
};
