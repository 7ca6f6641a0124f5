// Typed text: characters, the input method's composition shown after the text, Enter and Esc.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Singleton.h"

union SDL_Event;

// The window side (main thread) feeds it; the menu that edits a name (game thread) opens it,
// reads the text as shown and watches the Enter and Esc flags.
class TextInputData : public Singleton<TextInputData> {
public:
    static constexpr int kMaxUnits = 255;          // a string never grows past this
    static constexpr int kCompositionUnits = 128;  // a composition is cut to this
    static constexpr int kNoLimit = 256;

    TextInputData();

    // Game thread.
    void Clear();
    // Starts text entry (the input method follows on the main thread's next pump). The
    // composition window position is the system's choice here, so form is unused.
    bool Open(const void* form = nullptr);
    void SetMaxLength(int units);
    int maxLength() const { return maxLength_.load(); }
    // The text followed by the composition, cut at the maximum length, into out (capacity in
    // units, terminator included); clears the changed flag. Returns the units copied.
    int GetText(char16_t* out, int capacity);
    std::u16string GetText();
    bool active() const { return active_.load() != 0; }
    bool enter() const { return enter_.load() != 0; }
    bool esc() const { return esc_.load() != 0; }
    bool changed() const { return changed_.load() != 0; }
    bool composing() const;

    // The edits of the window side.
    void ReadIME(std::u16string_view composition);
    void Commit();
    void ClearComp();
    void BackSpace();
    void AddChar(std::u16string_view chars);

    // Window side, main thread: the events as they come.
    void HandleEvent(const SDL_Event& event);
    void OnTextEditing(std::string_view utf8);  // the composition; empty when it ends or is cancelled
    void OnTextInput(std::string_view utf8);    // typed characters, or a composition's result
    void OnEnterKey();
    void OnEscapeKey();
    void OnBackspaceKey();
    void OnPaste(std::u16string_view clipboard);
    // Main thread, after each pump: turns the system's text input on or off to follow active.
    void SyncTextInput();

private:
    void CutLocked(std::u16string& s) const;

    mutable std::mutex mutex_;
    std::u16string composition_;
    std::u16string text_;
    std::atomic<uint8_t> active_{0};
    std::atomic<uint8_t> enter_{0};
    std::atomic<uint8_t> esc_{0};
    std::atomic<uint8_t> changed_{0};
    std::atomic<int> maxLength_{kNoLimit};
    bool systemInputOn_ = false;  // main thread only
};
