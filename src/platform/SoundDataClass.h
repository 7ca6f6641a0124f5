// One WAV member of a pack file held whole in one sound buffer: effects, voices, single sounds.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DSWaveOpenClass.h"
#include "platform/SoundBuffer.h"
#include "platform/WaveFormat.h"

class SoundDataClass {
public:
    static constexpr uint32_t kPlayLooping = 1;  // play flag: loop instead of playing once
    static constexpr size_t kPathUnits = 128;     // the stored pack path keeps at most 127 units

    SoundDataClass();
    virtual ~SoundDataClass();
    SoundDataClass(const SoundDataClass&) = delete;
    SoundDataClass& operator=(const SoundDataClass&) = delete;

    // Plays from the current position (flags 0 once, 1 looping); true. Without a buffer nothing happens.
    virtual bool Play(uint32_t flags, uint32_t priority);
    // Stops and rewinds to the start.
    virtual void Stop();
    // Stops and keeps the position.
    virtual void Pause(uint32_t ignored);
    // Loads the whole member into a new buffer; false after a message.
    virtual bool SetSoundData();

    // A non-null path replaces the stored one; kind (0 effect, 1 music), member size and offset (as
    // PackFindMember gives them) are stored, a new reader made, then SetSoundData's result returned.
    // An object that holds a buffer already is left as it is (false after a message).
    bool Open(const char16_t* packPath, uint32_t kind, uint32_t memberSize, uint32_t memberOffset);
    // A buffer of that size and format on the sound device; false after a message.
    bool CreateBuffer(uint32_t bytes, const WaveFormat& format);
    // Hundredths of a decibel: below -2999 becomes -10000 (silence), 0 or more becomes 0.
    bool SetVolume(int32_t attenuation);
    // The clamping rule of SetVolume on its own.
    static int32_t ClampVolume(int32_t attenuation);
    // A volume setting 0..10 as an attenuation: (setting - 10) x 300.
    static int32_t VolumeOfSetting(int setting) { return (setting - 10) * 300; }

    bool HasBuffer() const { return buffer_ != nullptr; }
    SoundBuffer* buffer() const { return buffer_.get(); }
    const WaveFormat* format() const { return format_.get(); }
    const std::u16string& path() const { return path_; }
    uint32_t kind() const { return kind_; }

    // Used by music streams: the most recent fill has finished / the buffer was started and not stopped.
    std::atomic<uint8_t> playing{0};
    std::atomic<uint8_t> prepared{0};

protected:
    enum class LoadStart { Ready, AlreadyLoaded, NoFormat };
    // The first steps of every load: no buffer yet, then the member's format (each failure shown).
    LoadStart StartLoading();
    // Releases the buffer (stopping it first); the stream calls it once its refill thread has ended.
    void ReleaseBuffer();

    uint32_t kind_ = 0;
    std::unique_ptr<DSWaveOpenClass> reader_;
    std::u16string path_;
    uint32_t spare_ = 0;
    uint32_t memberOffset_ = 0;
    uint32_t memberSize_ = 0;
    std::unique_ptr<SoundBuffer> buffer_;
    std::unique_ptr<WaveFormat> format_;
    uint32_t bufferFlags_ = 0x18088;
};
