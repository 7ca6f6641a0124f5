// The window's events handed to the input devices and the text entry.
#include "platform/InputPump.h"

#include <SDL.h>

#include "platform/Clipboard.h"
#include "platform/DInputData.h"
#include "platform/TextInputData.h"

void InputPump::Init()
{
    // Long compositions arrive whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StopTextInput();
    Clipboard::SetMainThread();
}

void InputPump::HandleEvent(SDL_Event& e)
{
    DInputData::GetInstance()->HandleEvent(e);
    switch (e.type) {
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
        TextInputData::GetInstance()->HandleEvent(e);
        break;
    case SDL_TEXTEDITING_EXT:
        TextInputData::GetInstance()->HandleEvent(e);
        SDL_free(e.editExt.text);
        e.editExt.text = nullptr;
        break;
    default:
        break;
    }
}

void InputPump::AfterPump()
{
    DInputData::GetInstance()->Snapshot();
    TextInputData::GetInstance()->SyncTextInput();
    Clipboard::Service();
}
