// Clipboard text, read on the window's thread.
#include "platform/Clipboard.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Utf16.h"

namespace {
// Passes a clipboard read from other threads to the one SetMainThread recorded. GetText raises
// g_requested and waits; Service reads the text, stores it in g_answer and wakes the waiter.
// g_mutex guards the variables below.
std::mutex g_mutex;
std::condition_variable g_done;
std::thread::id g_mainThread;
bool g_mainKnown = false;
bool g_requested = false;
bool g_answered = false;
std::optional<std::u16string> g_answer;

std::optional<std::u16string> ReadHere()
{
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::u16string s = utf16::FromUtf8(t);
    SDL_free(t);
    if (s.empty()) return std::nullopt;
    return s;
}
}  // namespace

void Clipboard::SetMainThread()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_mainThread = std::this_thread::get_id();
    g_mainKnown = true;
}

std::optional<std::u16string> Clipboard::GetText(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    // The main thread must read directly: waiting would block the very thread that has to call
    // Service.
    if (!g_mainKnown || std::this_thread::get_id() == g_mainThread) {
        lock.unlock();
        return ReadHere();
    }
    g_requested = true;
    g_answered = false;
    bool ok = g_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_answered; });
    // Dropped after a timeout too, so that a later Service does not read for a caller that has
    // gone.
    g_requested = false;
    if (!ok) return std::nullopt;
    return std::move(g_answer);
}

void Clipboard::Service()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_requested || g_answered) return;
    }
    // Read without the lock, so a waiter whose time runs out can retake g_mutex and return
    // meanwhile.
    std::optional<std::u16string> text = ReadHere();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answer = std::move(text);
        g_answered = true;
    }
    g_done.notify_all();
}
