// Where the window's events reach the input devices, the text entry and the clipboard.
#pragma once

union SDL_Event;

class InputPump {
public:
    // Main thread, once the window exists: text input stays off until an edit opens.
    static void Init();
    // Main thread: every event of the pump. A long composition's text (SDL_TEXTEDITING_EXT) is
    // freed here, so the caller must not free it again.
    static void HandleEvent(SDL_Event& event);
    // Main thread, once the queue is drained: publishes the input snapshot, follows the text
    // entry's state and answers a waiting clipboard request.
    static void AfterPump();
};
