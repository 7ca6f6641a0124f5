// The failure report: message box, stderr, or a test sink.
#include "platform/ErrorReport.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Utf16.h"

namespace {
// Sends a failure text to one of two places: a sink, when one is set, takes it alone; otherwise it
// goes to stderr as UTF-8 and then, where wanted, into an SDL message box. The longer Show only
// builds a string and passes it to the shorter one. The mutex guards the sink, and the atomic
// holds the box setting.
std::mutex g_sinkMutex;
ErrorReport::Sink g_sink;
std::atomic<int> g_boxes{-1};  // -1: decide from the environment

bool BoxesWanted()
{
    int b = g_boxes.load();
    // A setting made through SetBoxesEnabled wins; the environment is asked only while none was
    // made.
    if (b >= 0) return b == 1;
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return false;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    return true;
}
}  // namespace

void ErrorReport::Show(std::u16string_view text)
{
    std::u16string t(text);
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        // The sink runs with the lock held, so it must not call Show or SetSink itself: the mutex
        // is not recursive.
        if (g_sink) {
            g_sink(t);
            return;
        }
    }
    std::string u8 = utf16::ToUtf8(t);
    std::fprintf(stderr, "%s %s\n", kCaption, u8.c_str());
    std::fflush(stderr);
    if (BoxesWanted()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kCaption, u8.c_str(), nullptr);
}

void ErrorReport::Show(std::u16string_view text, std::string_view where, int step)
{
    std::u16string t(text);
    t += utf16::FromUtf8(where);
    t += u"(";
    t += utf16::Number(step);
    t += u")";
    Show(t);
}

void ErrorReport::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void ErrorReport::SetBoxesEnabled(bool on) { g_boxes.store(on ? 1 : 0); }
