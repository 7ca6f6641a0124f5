// What lies under the drawing device: presenting, the loss probe and the reset, with their answers.
#pragma once
#include <cstdint>

// The device's answers, named after the classic error codes the loss protocol tells apart.
enum class DeviceAnswer {
    Ok,
    DeviceLost,            // lost; cannot be reset yet
    DeviceNotReset,        // lost, and can be reset now
    DriverInternalError,
    InvalidCall,
    OutOfMemory,
    OutOfVideoMemory,
    Other,                 // any other failure
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // Shows the back buffer.
    virtual DeviceAnswer PresentFrame() = 0;
    // Whether the device can be used, or reset.
    virtual DeviceAnswer TestCooperativeLevel() = 0;
    // Remakes the back buffer at this size and mode.
    virtual DeviceAnswer Reset(int width, int height, bool windowed) = 0;
    // The pause between the loss probes.
    virtual void SleepMs(uint32_t ms) = 0;
};
