// One WAV member in one sound buffer: loading, playing, stopping, volume.
#include "platform/SoundDataClass.h"

#include <vector>

#include "platform/DSoundData.h"
#include "platform/ErrorReport.h"

// Loads one member of a pack file into a sound buffer and controls its playback. Open stores where
// the member lies and makes the reader, then the virtual SetSoundData reads the format, reads the
// data, creates the buffer and fills it. The presence of buffer_ marks the object as loaded:
// loading refuses to run over it, and the playback calls do nothing without it.
SoundDataClass::SoundDataClass() = default;

SoundDataClass::~SoundDataClass() { ReleaseBuffer(); }

void SoundDataClass::ReleaseBuffer()
{
    // Stopping first lets the stop notifications fire while the buffer still exists.
    if (buffer_) buffer_->Stop();
    buffer_.reset();
}

bool SoundDataClass::Open(const char16_t* packPath, uint32_t kind, uint32_t memberSize, uint32_t memberOffset)
{
    // A loaded object keeps everything: a stream's refill thread is still reading with its reader,
    // path and member.
    if (buffer_) {
        ErrorReport::Show(u"取得エラー。::SetSoundData(0)");
        return false;
    }
    if (packPath) {
        std::u16string_view p(packPath);
        // Keeps at most 127 units of the path, and a longer one is cut without a message. With a
        // null path the stored one is used again.
        path_.assign(p.substr(0, kPathUnits - 1));
    }
    reader_ = std::make_unique<DSWaveOpenClass>();
    kind_ = kind;
    memberSize_ = memberSize;
    memberOffset_ = memberOffset;
    return SetSoundData();
}

SoundDataClass::LoadStart SoundDataClass::StartLoading()
{
    // Open makes the same test, but SetSoundData is public and can be called directly. Open must
    // have run before that, since reader_ is used below.
    if (buffer_) {
        ErrorReport::Show(u"取得エラー。::SetSoundData(0)");
        return LoadStart::AlreadyLoaded;
    }
    format_ = std::make_unique<WaveFormat>();
    if (!reader_->ReadFormat(path_, *format_, &spare_, memberSize_, memberOffset_)) {
        ErrorReport::Show(u"WAVEFORMATEX設定失敗。::SetSoundData(4)");
        return LoadStart::NoFormat;
    }
    return LoadStart::Ready;
}

bool SoundDataClass::SetSoundData()
{
    if (StartLoading() != LoadStart::Ready) return false;
    std::vector<uint8_t> data;
    uint32_t bytes = reader_->ReadData(path_, data, *format_, 0, memberSize_, memberOffset_, 0, &spare_);
    if (bytes == 0) {
        ErrorReport::Show(u"ファイルオープンエラー。::SetSoundData(3)");
        return false;
    }
    reader_->OnDataRead(&spare_);
    if (!CreateBuffer(bytes, *format_)) {
        ErrorReport::Show(u"取得エラー。::SetSoundData(1)");
        return false;
    }
    if (!buffer_->Write(0, data.data(), bytes)) {
        ErrorReport::Show(u"バッファロック失敗。::SetSoundData(2)");
        // Dropping the unfilled buffer leaves the object unloaded, so Open can be tried again.
        buffer_.reset();
        return false;
    }
    return true;
}

bool SoundDataClass::CreateBuffer(uint32_t bytes, const WaveFormat& format)
{
    buffer_ = DSoundData::GetInstance()->mixer().CreateBuffer(format, bytes);
    if (!buffer_) {
        ErrorReport::Show(u"サウンドバッファ作成失敗。(SoundData)");
        return false;
    }
    return true;
}

bool SoundDataClass::Play(uint32_t flags, uint32_t /*priority*/)
{
    // Only the looping bit of flags counts. The result is true even without a buffer, so callers
    // that need to know must ask HasBuffer.
    if (buffer_) buffer_->Play((flags & kPlayLooping) != 0);
    return true;
}

void SoundDataClass::Stop()
{
    if (!buffer_) return;
    buffer_->Stop();
    // The rewind also happens when the buffer was not playing, so Stop after Pause returns to the
    // start.
    buffer_->SetCurrentPosition(0);
}

void SoundDataClass::Pause(uint32_t /*ignored*/)
{
    if (buffer_) buffer_->Stop();
}

int32_t SoundDataClass::ClampVolume(int32_t attenuation)
{
    // Setting 0 of VolumeOfSetting gives -3000 and so becomes full silence, while setting 1 gives
    // -2700 and passes unchanged.
    if (attenuation < -2999) return -10000;
    if (attenuation >= 0) return 0;
    return attenuation;
}

bool SoundDataClass::SetVolume(int32_t attenuation)
{
    attenuation = ClampVolume(attenuation);
    // The value is not remembered, so a volume set before loading has no effect on the buffer made
    // later.
    if (!buffer_) return true;
    return buffer_->SetVolume(attenuation);
}
