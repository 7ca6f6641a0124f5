// A music stream: a WAV member played through a one-second buffer that its own thread refills by
// halves, looping at a loop point given in milliseconds.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/SoundDataClass.h"
#include "platform/SoundNotify.h"

class StreamSData : public SoundDataClass {
public:
    // Notification events of the buffer.
    enum Event { kReachedStart = 0, kReachedHalf = 1, kStopped = 2 };

    // One read of a fill: bytes [offset, offset + count) of the data chunk.
    struct FillRead {
        uint32_t offset;
        uint32_t count;
        bool operator==(const FillRead&) const = default;
    };
    // What one fill of bytes does: the reads in order and the read position afterwards.
    struct FillPlan {
        bool ok = false;
        std::vector<FillRead> reads;
        uint32_t readPos = 0;
        bool looped = false;  // the end of the data was reached and the position went to the restart
    };

    StreamSData();
    ~StreamSData() override;

    // False when playing or not prepared yet; else starts the buffer (flags 1 = looping) and sets
    // playing. A stream that can never play (its creation or a refill failed, already reported) answers
    // true at once, so that no owner polls it for ever.
    bool Play(uint32_t flags, uint32_t priority) override;
    // When playing: stops, clears playing, rewinds; the refill thread ends with the stop.
    void Stop() override;
    // When playing: stops and waits for the refill thread; rewind 1 also goes back to the start of the
    // data; then a new refill thread prepares the stream again.
    void Pause(uint32_t rewind) override;
    // Makes the one-second buffer and starts the refill thread; false after a message.
    bool SetSoundData() override;

    // Where playback continues after the end of the data; false when no format has been read, or
    // (after a message) when the point lies at or past the end of the data.
    bool SetLoopPoint(uint32_t milliseconds);
    // Writes one half of the buffer from the read position; false after a message.
    bool FillHalf(uint32_t half, bool first);
    bool StartThread();
    static void StreamThread(StreamSData* stream);

    // The fill as a pure function of the data size, loop point (bytes), read position and fill size.
    static FillPlan PlanFill(uint32_t dataSize, uint32_t loopPoint, uint32_t readPos, uint32_t bytes);
    // trunc(ms x 0.001f x bytes per second), formed in double precision (saturating).
    static uint32_t LoopPointBytes(uint32_t milliseconds, uint32_t avgBytesPerSec);
    // The offset playback restarts from: loop point + (loop point mod 10).
    static uint32_t RestartOffset(uint32_t loopPoint) { return loopPoint + loopPoint % 10; }

    uint32_t halfSize() const { return halfSize_; }
    uint32_t loopPoint() const { return loopPoint_.load(); }
    uint32_t dataSize() const { return dataSize_; }
    bool failed() const { return failed_.load() != 0; }
    // Fills finished since creation (for owners and tests that follow the refills).
    uint32_t fillCount() const { return fillCount_.load(); }

    // 1 while a half is being written; owners wait for it to clear before they stop and delete.
    std::atomic<uint8_t> filling{0};

private:
    void JoinThread();
    void Fail() { failed_.store(1); }

    std::atomic<uint8_t> exit_{0};
    float bufferSeconds_ = 1.0f;
    uint32_t halfSize_ = 0;
    uint32_t readPos_ = 0;
    std::atomic<uint32_t> loopPoint_{0};
    uint32_t dataSize_ = 0;
    SoundNotify notify_;
    std::thread thread_;
    std::atomic<uint8_t> formatReread_{0};
    std::atomic<uint8_t> failed_{0};
    std::atomic<uint32_t> fillCount_{0};
};
