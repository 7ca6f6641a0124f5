// One sound buffer of the mixer: cursor, resampling to the mixer's rate, looping and notifications.
#include "platform/SoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/SoundMixer.h"
#include "platform/SoundNotify.h"

// Holds PCM bytes and adds them, resampled, to the mixer's accumulator. Play, Stop and the
// position and volume calls change state that MixLocked also uses, so they take the mixer's mutex,
// and the methods ending in Locked expect it to be held already. MixLocked reads a sample, scales
// it by the gain and lets AdvanceLocked move the 32.32 cursor, which signals the notifications of
// the frames it enters. Signal therefore runs under the mutex and must not call back into a buffer
// of the same mixer.
SoundBuffer::SoundBuffer(SoundMixer& mixer, const WaveFormat& format, uint32_t bytes)
    : mixer_(mixer), format_(format), data_(bytes, format.bitsPerSample == 8 ? 0x80 : 0)
{
    frames_ = bytes / format.blockAlign;
    // A source at half the mixer's rate gets 0x80000000, which is half a frame per output frame.
    // The widening comes first because the shift would not fit in 32 bits.
    step_ = (static_cast<uint64_t>(format.samplesPerSec) << 32) / SoundMixer::kRate;
}

SoundBuffer::~SoundBuffer()
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    auto& list = mixer_.buffers_;
    // Once off the list under the lock, the buffer can no longer be reached through it by the
    // mixer, which has to outlive its buffers.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SoundBuffer::Write(uint32_t offset, const uint8_t* src, uint32_t n)
{
    // Testing offset first keeps the subtraction from wrapping. In a 100-byte buffer, 20 bytes at
    // offset 90 fail because only 10 are left.
    if (offset > data_.size() || n > data_.size() - offset) return false;
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    if (n) std::memcpy(data_.data() + offset, src, n);
    return true;
}

void SoundBuffer::Play(bool looping)
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    looping_ = looping;
    if (playing_) return;
    playing_ = true;
    // The cursor enters its starting frame now.
    uint32_t f = static_cast<uint32_t>(pos_ >> 32);
    // AdvanceLocked reports frames from the one after the cursor, so a notification on the
    // starting frame would be missed without this call.
    FireRangeLocked(f, f);
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    // A buffer that has already stopped does not signal its stop notifications a second time.
    if (!playing_) return;
    playing_ = false;
    FireStopLocked();
}

bool SoundBuffer::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    return playing_;
}

uint32_t SoundBuffer::GetCurrentPosition() const
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    return static_cast<uint32_t>(pos_ >> 32) * format_.blockAlign;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset)
{
    if (offset >= data_.size()) return false;
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    // Rounds down to a whole frame. With 4-byte frames in a 10-byte buffer, offset 9 gives frame
    // 2, which is only a partial one, so it is held at frame 1.
    uint32_t f = std::min(offset / format_.blockAlign, frames_ - 1);
    pos_ = static_cast<uint64_t>(f) << 32;
    return true;
}

bool SoundBuffer::SetVolume(int32_t attenuation)
{
    if (attenuation < -10000 || attenuation > 0) return false;
    float g = SoundMixer::GainOf(attenuation);
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    volume_ = attenuation;
    gain_ = g;
    return true;
}

int32_t SoundBuffer::GetVolume() const
{
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    return volume_;
}

bool SoundBuffer::SetNotificationPositions(const std::vector<Notification>& list, SoundNotify* sink)
{
    // The whole list is checked before anything is replaced, so a refused call leaves the earlier
    // notifications working. An empty list with a null sink clears them. The sink is kept as a
    // plain pointer and must stay alive while it is set.
    for (const Notification& n : list)
        if (n.offset != kStopOffset && n.offset >= data_.size()) return false;
    if (!sink && !list.empty()) return false;
    std::lock_guard<std::mutex> lock(mixer_.mutex_);
    notes_ = list;
    sink_ = sink;
    return true;
}

void SoundBuffer::SampleAt(uint32_t frame, float& left, float& right) const
{
    const uint8_t* p = data_.data() + static_cast<size_t>(frame) * format_.blockAlign;
    if (format_.bitsPerSample == 16) {
        left = static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8)));
        right = format_.channels == 2 ? static_cast<float>(static_cast<int16_t>(p[2] | (p[3] << 8))) : left;
    } else {
        // Unsigned 8-bit samples are centred on 128 and brought to the 16-bit scale: 128 becomes
        // 0, 0 becomes -32768 and 255 becomes 32512.
        left = static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
        right = format_.channels == 2 ? static_cast<float>((static_cast<int>(p[1]) - 128) * 256) : left;
    }
}

void SoundBuffer::MixLocked(float* acc, int frames)
{
    // A single play can end in the middle of the block; the rest of acc then stays as the other
    // buffers left it.
    for (int i = 0; i < frames && playing_; ++i) {
        const uint32_t f = static_cast<uint32_t>(pos_ >> 32);
        const uint32_t frac = static_cast<uint32_t>(pos_);
        float l, r;
        SampleAt(f, l, r);
        if (frac != 0) {
            // Linear interpolation towards the next frame (the first one again when looping).
            uint32_t next = f + 1 < frames_ ? f + 1 : (looping_ ? 0 : f);
            float l1, r1;
            SampleAt(next, l1, r1);
            // The fraction becomes a weight from 0 to 1, so 0x40000000 gives 0.25 of the next
            // frame.
            const float t = static_cast<float>(frac) * (1.0f / 4294967296.0f);
            l += (l1 - l) * t;
            r += (r1 - r) * t;
        }
        acc[2 * i] += l * gain_;
        acc[2 * i + 1] += r * gain_;
        AdvanceLocked();
    }
}

void SoundBuffer::AdvanceLocked()
{
    const uint32_t old = static_cast<uint32_t>(pos_ >> 32);
    const uint64_t end = static_cast<uint64_t>(frames_) << 32;
    pos_ += step_;
    if (pos_ < end) {
        const uint32_t now = static_cast<uint32_t>(pos_ >> 32);
        if (now != old) FireRangeLocked(old + 1, now);
        return;
    }
    // The frames skipped on the way to the end are reported first. With 10 frames, the cursor at 8
    // and a step of 3, this reports frame 9, and a loop then continues at frame 1 and reports 0
    // and 1.
    if (old + 1 < frames_) FireRangeLocked(old + 1, frames_ - 1);
    if (looping_) {
        // The remainder keeps the overshoot and its fraction, so the loop does not drift in pitch
        // or timing.
        pos_ %= end;
        FireRangeLocked(0, static_cast<uint32_t>(pos_ >> 32));
        return;
    }
    // A single play ends: the cursor goes back to the start.
    playing_ = false;
    pos_ = 0;
    FireStopLocked();
}

void SoundBuffer::FireRangeLocked(uint32_t first, uint32_t last)
{
    if (!sink_) return;
    for (const Notification& n : notes_) {
        if (n.offset == kStopOffset) continue;
        // Any byte of a frame stands for the whole frame: with 4-byte frames, offsets 8 to 11 all
        // mean frame 2. Both ends of the range count.
        uint32_t f = n.offset / format_.blockAlign;
        if (f >= first && f <= last) sink_->Signal(n.event);
    }
}

void SoundBuffer::FireStopLocked()
{
    if (!sink_) return;
    for (const Notification& n : notes_)
        if (n.offset == kStopOffset) sink_->Signal(n.event);
}
