// One sound buffer of the mixer: PCM bytes in any playable format, played once or looping.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/WaveFormat.h"

class SoundMixer;
class SoundNotify;

class SoundBuffer {
public:
    // A notification: when the play cursor enters the frame holding offset, event is signalled on the
    // buffer's sink; kStopOffset signals when the buffer stops (by Stop or at the end of a single play).
    struct Notification {
        uint32_t offset;
        int event;
    };
    static constexpr uint32_t kStopOffset = 0xFFFFFFFFu;

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    uint32_t size() const { return static_cast<uint32_t>(data_.size()); }
    const WaveFormat& format() const { return format_; }

    // Copies n bytes to offset; false (nothing written) when the range leaves the buffer.
    bool Write(uint32_t offset, const uint8_t* src, uint32_t n);
    // Starts from the current position (a playing buffer only takes the new looping flag).
    void Play(bool looping);
    // Stops and keeps the position.
    void Stop();
    bool IsPlaying() const;
    // Play cursor in bytes (a whole frame); after a single play has ended it is back at 0.
    uint32_t GetCurrentPosition() const;
    // Moves the cursor to the frame holding the byte offset; false when it lies outside the buffer.
    bool SetCurrentPosition(uint32_t offset);
    // Attenuation in hundredths of a decibel, -10000 (silence) to 0; false (unchanged) outside that.
    bool SetVolume(int32_t attenuation);
    int32_t GetVolume() const;
    // Replaces the notifications; false (none kept) when an offset lies outside the buffer or no sink.
    bool SetNotificationPositions(const std::vector<Notification>& list, SoundNotify* sink);

private:
    friend class SoundMixer;
    SoundBuffer(SoundMixer& mixer, const WaveFormat& format, uint32_t bytes);

    void MixLocked(float* acc, int frames);
    void SampleAt(uint32_t frame, float& left, float& right) const;
    void AdvanceLocked();
    void FireRangeLocked(uint32_t first, uint32_t last);
    void FireStopLocked();

    SoundMixer& mixer_;
    WaveFormat format_;
    std::vector<uint8_t> data_;
    uint32_t frames_ = 0;
    uint64_t step_ = 0;  // source frames per output frame, 32.32 fixed point
    uint64_t pos_ = 0;   // play cursor in source frames, 32.32 fixed point
    bool playing_ = false;
    bool looping_ = false;
    int32_t volume_ = 0;
    float gain_ = 1.0f;
    std::vector<Notification> notes_;
    SoundNotify* sink_ = nullptr;
};
