// A music stream: the one-second buffer, its refill thread and the loop point.
#include "platform/StreamSData.h"

#include <cstring>
#include <system_error>

#include "platform/ErrorReport.h"

StreamSData::StreamSData()
{
    bufferFlags_ = 0x18188;
    kind_ = 1;
    path_.clear();
}

StreamSData::~StreamSData()
{
    if (buffer_) buffer_->Stop();
    // A buffer that never played gives no stop notification: raise it here.
    exit_.store(1);
    notify_.Signal(kStopped);
    JoinThread();
    ReleaseBuffer();
}

void StreamSData::JoinThread()
{
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

bool StreamSData::Play(uint32_t flags, uint32_t /*priority*/)
{
    if (!buffer_ || failed()) return true;
    if (playing.load() || !prepared.load()) return false;
    playing.store(1);
    buffer_->Play((flags & kPlayLooping) != 0);
    return true;
}

void StreamSData::Stop()
{
    if (!playing.load() || !buffer_) return;
    buffer_->Stop();
    playing.store(0);
    buffer_->SetCurrentPosition(0);
}

void StreamSData::Pause(uint32_t rewind)
{
    if (!playing.load() || !buffer_) return;
    buffer_->Stop();
    playing.store(0);
    JoinThread();
    if (rewind == 1) {
        readPos_ = 0;
        reader_->OnPosition(0, &spare_, *format_);
        buffer_->SetCurrentPosition(0);
    }
    // The old thread's last fill marked the stream prepared; the new thread's first fill has to
    // come before the next Play, or that Play starts on what the old thread left in the buffer.
    prepared.store(0);
    if (!StartThread()) Fail();  // reported; Play answers at once from now on
}

bool StreamSData::SetSoundData()
{
    const LoadStart start = StartLoading();
    if (start == LoadStart::AlreadyLoaded) return false;  // the stream that exists plays on
    if (start == LoadStart::NoFormat) {
        Fail();
        return false;
    }
    reader_->OnDataRead(&spare_);
    dataSize_ = reader_->ProbeDataSize(path_, memberSize_, memberOffset_);
    if (dataSize_ == 0) {
        ErrorReport::Show(u"BGMデータ読み込み失敗。");
        Fail();
        return false;
    }
    const float perSec = static_cast<float>(format_->avgBytesPerSec);
    halfSize_ = static_cast<uint32_t>(perSec * bufferSeconds_ * 0.5f);
    // Two whole halves: with an odd byte rate (8-bit mono) one second would leave a byte that no fill
    // ever writes, heard once per turn of the buffer.
    if (!CreateBuffer(2 * halfSize_, *format_)) {
        ErrorReport::Show(u"取得エラー。::SetSoundData(1)");
        Fail();
        return false;
    }
    const std::vector<SoundBuffer::Notification> notes{
        {0, kReachedStart}, {halfSize_, kReachedHalf}, {SoundBuffer::kStopOffset, kStopped}};
    if (halfSize_ == 0 || !buffer_->SetNotificationPositions(notes, &notify_)) {
        ErrorReport::Show(u"イベント通知位置設定失敗。::SetSoundData(3)");
        Fail();
        return false;
    }
    if (!StartThread()) {
        Fail();
        return false;
    }
    return true;
}

bool StreamSData::StartThread()
{
    notify_.Reset();
    exit_.store(0);
    try {
        thread_ = std::thread(StreamThread, this);
    } catch (const std::system_error&) {
        ErrorReport::Show(u"スレッド作成失敗。");
        return false;
    }
    return true;
}

void StreamSData::StreamThread(StreamSData* s)
{
    if (!s->FillHalf(0, true)) {
        ErrorReport::Show(u"ストリーム再生失敗");
        s->Fail();
        return;
    }
    for (;;) {
        const int e = s->notify_.WaitAny();
        if (e == kReachedStart || e == kReachedHalf) {
            // Playback entered one half: the other one has just been played.
            const uint32_t half = e == kReachedStart ? 1 : 0;
            if (!s->FillHalf(half, false)) {
                ErrorReport::Show(half == 1 ? u"WAIT_OBJECT_0(1)" : u"WAIT_OBJECT_0(0)");
                s->Fail();
                s->Stop();
                return;
            }
        } else if (e == kStopped) {
            return;
        }
        if (s->exit_.load()) return;
    }
}

bool StreamSData::FillHalf(uint32_t half, bool first)
{
    if (first && !formatReread_.load()) {
        WaveFormat again;
        if (!reader_->ReadFormat(path_, again, &spare_, memberSize_, memberOffset_)) {
            ErrorReport::Show(u"ストリームデータ取得失敗（初回）");
            return false;
        }
        formatReread_.store(1);
    }
    prepared.store(0);
    filling.store(1);
    if (!buffer_) {
        exit_.store(1);
        filling.store(0);
        return true;
    }
    const FillPlan plan = PlanFill(dataSize_, loopPoint_.load(), readPos_, halfSize_);
    std::vector<uint8_t> bytes(halfSize_);
    std::vector<uint8_t> data;
    WaveFormat f;
    uint32_t done = 0;
    bool ok = plan.ok;
    for (const FillRead& r : plan.reads) {
        if (!ok) break;
        uint32_t got = reader_->ReadData(path_, data, f, r.count, memberSize_, memberOffset_, r.offset, &spare_);
        if (got != r.count) {
            ok = false;
            break;
        }
        std::memcpy(bytes.data() + done, data.data(), got);
        done += got;
    }
    if (!ok) {
        ErrorReport::Show(u"BGMデータ読み込み失敗。");
        filling.store(0);
        return false;
    }
    readPos_ = plan.readPos;
    if (plan.looped) reader_->OnPosition(readPos_, &spare_, f);
    if (!buffer_->Write(half * halfSize_, bytes.data(), halfSize_)) {
        ErrorReport::Show(u"サウンドバッファロック失敗。");
        filling.store(0);
        return false;
    }
    fillCount_.fetch_add(1);
    prepared.store(1);
    filling.store(0);
    return true;
}

StreamSData::FillPlan StreamSData::PlanFill(uint32_t dataSize, uint32_t loopPoint, uint32_t readPos, uint32_t bytes)
{
    FillPlan plan;
    if (dataSize == 0) return plan;
    uint32_t restart = RestartOffset(loopPoint);
    // A restart at or past the end would read nothing for ever: start over from the beginning instead.
    if (loopPoint >= dataSize || restart >= dataSize) restart = 0;
    if (readPos >= dataSize) {
        readPos = restart;
        plan.looped = true;
    }
    uint32_t done = 0;
    while (done < bytes) {
        const uint32_t want = bytes - done;
        const uint32_t left = dataSize - readPos;
        const uint32_t r = want < left ? want : left;
        plan.reads.push_back({readPos, r});
        readPos += r;
        // The end of the data, inside this fill or exactly at its end, loops to the restart offset.
        if (readPos == dataSize) {
            readPos = restart;
            plan.looped = true;
        }
        done += r;
    }
    plan.ok = true;
    plan.readPos = readPos;
    return plan;
}

uint32_t StreamSData::LoopPointBytes(uint32_t milliseconds, uint32_t avgBytesPerSec)
{
    const double bytes = static_cast<double>(milliseconds) * static_cast<double>(0.001f) *
                         static_cast<double>(avgBytesPerSec);
    if (bytes >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(bytes);
}

bool StreamSData::SetLoopPoint(uint32_t milliseconds)
{
    if (!format_) return false;
    const uint32_t lp = LoopPointBytes(milliseconds, format_->avgBytesPerSec);
    if (dataSize_ != 0 && lp >= dataSize_) {
        ErrorReport::Show(u"ループ位置がデータの外です。::SetLoopPoint(0)");
        return false;
    }
    loopPoint_.store(lp);
    return true;
}
