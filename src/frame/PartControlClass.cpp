// The scene base: owned resources, the stream at the scene's end, and the present with loss handling.
#include "frame/PartControlClass.h"

#include <atomic>

#include "frame/GameClock.h"
#include "platform/D3DDeviceData.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "world/StageData.h"

namespace {
std::atomic<PartControlClass::PresentFn> g_present{nullptr};
std::atomic<PartControlClass::StreamReleaseFn> g_streamRelease{nullptr};
std::atomic<PartControlClass::QuitFn> g_quit{nullptr};

// Stops and frees a stream that its scene did not pass on: first wait while its refill thread
// writes into its buffer.
void StopAndFreeStream(StreamSData* stream)
{
    while (stream->filling.load()) GameClock::SleepMs(20);
    stream->Stop();
    delete stream;
}
}  // namespace

PartControlClass::~PartControlClass()
{
    delete[] stages;
    stages = nullptr;
    delete[] textures;
    textures = nullptr;
    if (!passOn && handOver) {
        StreamReleaseFn release = g_streamRelease.load();
        if (release)
            release(handOver);
        else
            StopAndFreeStream(handOver);
        handOver = nullptr;
    }
}

int PartControlClass::Present()
{
    PresentFn fn = g_present.load();
    int r = fn ? fn() : D3DDeviceData::GetInstance()->Present();
    if (r == 2) {
        // Lost, and still lost after the checks: the main thread waits until it can be reset.
        GameClock::SleepMs(1000);
        stillLost = 1;
        resetRequest = 1;
    } else if (r == -2) {
        // Must be reset now.
        GameClock::SleepMs(1000);
        stillLost = 0;
        resetRequest = 1;
    }
    return 0;
}

void PartControlClass::SetPresentForTest(PresentFn fn) { g_present.store(fn); }

void PartControlClass::SetStreamReleaseForTest(StreamReleaseFn fn) { g_streamRelease.store(fn); }

void PartControlClass::SetQuitRequest(QuitFn fn) { g_quit.store(fn); }

void PartControlClass::RequestQuit()
{
    QuitFn fn = g_quit.load();
    if (fn) fn();
}
