// The input devices: the keyboard by key code and up to eight joysticks, polled once a frame.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/InputSnapshot.h"
#include "platform/Singleton.h"

struct SDL_Window;
struct _SDL_Joystick;
union SDL_Event;

// The main thread feeds key events and takes a snapshot after each pump; the game thread's Poll
// takes the latest snapshot, which every GetPadBits of that frame then reads. While the window
// is inactive the snapshot is frozen at its last values, and it is read afresh on activation.
class DInputData : public Singleton<DInputData> {
public:
    DInputData();

    // Start-up, main thread, in this order; each false after its message.
    bool InitDInput();
    bool InitKeyDevice(SDL_Window* window);
    bool InitJoyDevice(SDL_Window* window);

    // Main thread: the window gained or lost activation.
    void AcquireAll();
    void UnacquireAll();
    // Main thread: one event from the pump (keys, activation, joysticks leaving and returning).
    void HandleEvent(const SDL_Event& event);
    // Main thread: a key by SDL scancode went down or up.
    void OnKey(int scancode, bool down);
    // Main thread, after the event queue is drained: publishes the states for the game thread.
    void Snapshot();

    // Game thread: takes the latest published states. False while the window is inactive (the
    // states then keep the values of the last active poll).
    bool Poll();
    bool GetKeyState(uint8_t out[256]) const;
    bool GetJoyState(JoyState* out, int index) const;
    const InputSnapshot& snapshot() const { return current_; }
    int joystickCount() const { return joyCount_.load(); }
    bool acquired() const { return acquired_.load(); }

private:
    void ReadJoystick(int slot);
    void ResyncKeyboard();

    // Main thread only.
    std::array<uint8_t, 256> liveKeys_{};
    std::array<uint8_t, 256> pressedSincePublish_{};
    std::array<JoyState, InputSnapshot::kMaxJoysticks> liveJoys_{};
    std::array<_SDL_Joystick*, InputSnapshot::kMaxJoysticks> joysticks_{};
    std::array<std::array<uint8_t, 16>, InputSnapshot::kMaxJoysticks> joyGuids_{};
    bool subsystemUp_ = false;
    bool keyboardMade_ = false;
    bool joysticksCounted_ = false;

    // Shared between the threads.
    mutable std::mutex mutex_;
    InputSnapshot published_;
    std::array<uint8_t, 256> pressedSincePoll_{};  // keys that went down since the last Poll
    std::atomic<bool> acquired_{true};
    std::atomic<int> joyCount_{0};

    // Game thread only.
    InputSnapshot current_;
};
