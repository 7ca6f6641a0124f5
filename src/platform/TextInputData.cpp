// Typed text over SDL's text input and editing events, with clipboard paste.
#include "platform/TextInputData.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Utf16.h"

namespace {
// Keeps typed text in two strings under one mutex: the committed text_ and the running
// composition_. HandleEvent passes SDL events to the On handlers, where editing events replace the
// composition and a text input event either commits it or appends plain characters. Readers get
// both strings joined and cut to the limit, which also clears changed_. SyncTextInput separately
// turns SDL's text input on or off to follow active().
bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Cut to at most n units without leaving half of a surrogate pair at the end.
void CutAt(std::u16string& s, size_t n)
{
    if (s.size() > n) s.resize(n);
    // Runs even when nothing was cut. With n = 2, one plain unit plus a surrogate pair shrinks to
    // 2 units, then to 1.
    if (!s.empty() && IsHigh(s.back())) s.pop_back();
}

// The first line of pasted text, without control characters.
std::u16string PastedLine(std::u16string_view clip)
{
    std::u16string out;
    for (char16_t c : clip) {
        // Pasting "ab", a newline and "cd" keeps "ab"; a leading newline leaves nothing, and
        // OnPaste then adds nothing.
        if (c == u'\r' || c == u'\n') break;
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}
}  // namespace

TextInputData::TextInputData() { Clear(); }

void TextInputData::Clear()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        composition_.clear();
        text_.clear();
    }
    active_ = 0;
    enter_ = 0;
    esc_ = 0;
    changed_ = 0;
    // The limit is reset as well, so a caller has to set it after Clear, not before.
    maxLength_ = kNoLimit;
}

bool TextInputData::Open(const void*)
{
    active_ = 1;
    return true;
}

void TextInputData::SetMaxLength(int units) { maxLength_ = units; }

// The caller must already hold mutex_, which cannot be locked twice by one thread. A negative
// limit counts as 0 and empties the string.
void TextInputData::CutLocked(std::u16string& s) const
{
    int m = std::clamp(maxLength_.load(), 0, kMaxUnits);
    CutAt(s, static_cast<size_t>(m));
}

bool TextInputData::composing() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !composition_.empty();
}

void TextInputData::ReadIME(std::u16string_view composition)
{
    std::lock_guard<std::mutex> lock(mutex_);
    composition_.assign(composition);
    CutAt(composition_, kCompositionUnits);
    changed_ = 1;
}

void TextInputData::Commit()
{
    std::lock_guard<std::mutex> lock(mutex_);
    text_ += composition_;
    composition_.clear();
    // The limit covers the joined text: with a limit of 5, 4 units plus a 3-unit composition keep
    // only the first new unit.
    CutLocked(text_);
    changed_ = 1;
}

void TextInputData::ClearComp()
{
    std::lock_guard<std::mutex> lock(mutex_);
    composition_.clear();
    changed_ = 1;
}

void TextInputData::BackSpace()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text_.empty()) {
        // A surrogate pair is one character to the user, so both units go together; half a pair
        // would be invalid text.
        bool pair = text_.size() >= 2 && IsLow(text_.back()) && IsHigh(text_[text_.size() - 2]);
        text_.resize(text_.size() - (pair ? 2 : 1));
    }
    changed_ = 1;
}

void TextInputData::AddChar(std::u16string_view chars)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // While a composition runs, the input method delivers its characters itself.
    if (!composition_.empty()) return;
    text_.append(chars.substr(0, static_cast<size_t>(kMaxUnits)));
    CutLocked(text_);
    changed_ = 1;
}

int TextInputData::GetText(char16_t* out, int capacity)
{
    std::u16string shown = GetText();
    if (!out || capacity <= 0) return 0;
    // One unit is reserved for the terminator, so a capacity of 4 returns at most 3 units.
    size_t n = std::min(shown.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(shown.begin(), n, out);
    out[n] = 0;
    return static_cast<int>(n);
}

std::u16string TextInputData::GetText()
{
    std::u16string shown;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown = text_ + composition_;
        // Only the local copy is cut; text_ and composition_ stay whole.
        CutLocked(shown);
    }
    changed_ = 0;
    return shown;
}

void TextInputData::OnTextEditing(std::string_view utf8)
{
    // Composition events count whether or not an edit is open.
    if (utf8.empty()) ClearComp();
    else ReadIME(utf16::FromUtf8(utf8));
}

void TextInputData::OnTextInput(std::string_view utf8)
{
    std::u16string chars = utf16::FromUtf8(utf8);
    // The final text replaces the composition and is then committed, because AddChar refuses input
    // while a composition runs. This path comes before the active() test.
    if (composing()) {
        ReadIME(chars);
        Commit();
        return;
    }
    if (!active()) return;
    chars.erase(std::remove_if(chars.begin(), chars.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }),
                chars.end());
    if (!chars.empty()) AddChar(chars);
}

void TextInputData::OnEnterKey()
{
    if (active()) enter_ = 1;
}

void TextInputData::OnEscapeKey()
{
    if (active()) esc_ = 1;
}

void TextInputData::OnBackspaceKey()
{
    if (active()) BackSpace();
}

void TextInputData::OnPaste(std::u16string_view clipboard)
{
    if (!active()) return;
    std::u16string line = PastedLine(clipboard);
    if (!line.empty()) AddChar(line);
}

void TextInputData::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_TEXTEDITING:
        OnTextEditing(e.edit.text);
        break;
    case SDL_TEXTEDITING_EXT:
        OnTextEditing(e.editExt.text ? e.editExt.text : "");
        break;
    case SDL_TEXTINPUT:
        OnTextInput(e.text.text);
        break;
    case SDL_KEYDOWN: {
        // The input method uses these keys itself while it composes; Alt+Enter is the display switch.
        if (composing()) break;
        SDL_Keycode key = e.key.keysym.sym;
        Uint16 mod = e.key.keysym.mod;
        // Enter and Escape ignore key repeat, so holding one counts once, while a held Backspace
        // goes on deleting.
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !(mod & KMOD_ALT) && !e.key.repeat) OnEnterKey();
        else if (key == SDLK_ESCAPE && !e.key.repeat) OnEscapeKey();
        else if (key == SDLK_BACKSPACE) OnBackspaceKey();
        else if (active() && ((key == SDLK_v && (mod & KMOD_CTRL)) || (key == SDLK_INSERT && (mod & KMOD_SHIFT)))) {
            if (char* clip = SDL_GetClipboardText()) {
                OnPaste(utf16::FromUtf8(clip));
                // SDL hands over ownership of the clipboard string, so it is freed here, after its
                // converted copy was used.
                SDL_free(clip);
            }
        }
        break;
    }
    default:
        break;
    }
}

void TextInputData::SyncTextInput()
{
    bool want = active();
    // SDL is called only when the state changes, so this can run repeatedly.
    if (want == systemInputOn_) return;
    systemInputOn_ = want;
    if (want) {
        SDL_Rect r{0, 0, 1, 1};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}
