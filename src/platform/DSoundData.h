// The sound device: one SDL audio device at 44.1 kHz 16-bit stereo whose callback runs our mixer.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Singleton.h"
#include "platform/SoundMixer.h"

struct SDL_Window;

class DSoundData : public Singleton<DSoundData> {
public:
    // Main thread, once at start-up: opens the audio device (the window is not needed). When no sound
    // device can be opened it falls back to the silent dummy driver, so the game runs on without sound.
    // False after a message when not even that works. A second call returns true.
    bool InitDSound(SDL_Window* window);
    // Whether a device is open and pulling sound from the mixer.
    bool IsOpen() const { return device_.load() != 0; }
    // The mixer that every sound buffer lives in; it works with or without a device.
    SoundMixer& mixer() { return mixer_; }

private:
    friend class Singleton<DSoundData>;
    DSoundData() = default;

    SoundMixer mixer_;
    std::atomic<uint32_t> device_{0};  // SDL_AudioDeviceID
};
