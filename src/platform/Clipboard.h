// Clipboard text for any thread: the window's thread reads it, other threads ask it to.
#pragma once
#include <optional>
#include <string>

class Clipboard {
public:
    // The text on the clipboard as UTF-16, or nothing when there is none. From the game thread
    // the request is served by the main thread's next pump, waiting at most timeoutMs.
    static std::optional<std::u16string> GetText(int timeoutMs = 500);
    // Main thread: records which thread owns the window.
    static void SetMainThread();
    // Main thread, after each pump: answers a waiting request.
    static void Service();
};
