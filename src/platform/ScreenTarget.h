// The 852 x 480 off-screen target every scene draws into, copied to the back buffer 1:1 in a window
// and scaled with black bars in full screen.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/RenderSurface.h"
#include "platform/Singleton.h"

class TexData;

class ScreenTarget : public Singleton<ScreenTarget> {
public:
    // The scale and offsets of the copy onto a full-screen back buffer of W x H, and the two bars
    // (x, y, width, height each) it draws when an offset is not 0.
    struct Letterbox {
        float scale = 1.0f;
        int32_t x0 = 0, y0 = 0;
        int barCount = 0;
        float bars[2][4] = {};
    };
    static Letterbox ComputeLetterbox(int32_t fullWidth, int32_t fullHeight, uint32_t targetWidth = 852,
                                      uint32_t targetHeight = 480);

    // Makes the target if there is none. Off the drawing thread (the main thread during a display
    // switch) the target is made at the drawing thread's next Begin or End.
    void Create(uint32_t width, uint32_t height);
    // Frees the target; the created mark stays when keep is true.
    void Release(bool keep);
    // Draws into the target from now on (nothing without a target).
    void Begin();
    // Draws into the back buffer again and copies the target onto it (nothing without a target).
    void End(int32_t unused = 0);

    bool created() const { return created_.load() != 0; }
    // The target's texture with its one cell, or null.
    TexData* target() const { return target_; }
    // The framebuffer drawn into between Begin and End.
    const RenderSurface& surface() const { return surface_; }

private:
    friend class Singleton<ScreenTarget>;
    ScreenTarget() = default;
    void Service();
    void Make();
    void Free();

    std::atomic<uint8_t> created_{0};
    std::atomic<bool> releaseWanted_{false};
    std::atomic<bool> createWanted_{false};
    uint32_t wantWidth_ = 852, wantHeight_ = 480;
    TexData* target_ = nullptr;
    RenderSurface surface_;
    void* context_ = nullptr;  // the device the target was made on
};
