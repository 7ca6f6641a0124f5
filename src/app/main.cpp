// Entry point of the game: services, window, devices, the game thread, then the main thread's pump.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/AppWindow.h"
#include "app/DebugEventStart.h"
#include "app/GameThread.h"
#include "app/PartManager.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "frame/FrameTimer.h"
#include "frame/PartControlClass.h"
#include "net/NetSession.h"
#include "platform/D3DDeviceData.h"
#include "platform/DInputData.h"
#include "platform/DSoundData.h"
#include "platform/DisplayModeData.h"
#include "platform/GameSetting.h"
#include "platform/InputPump.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SoundManager.h"
#include "world/EffectManager.h"

namespace {
// Ends the process at once. The game thread is still alive (held, between passes), so no static
// destructor may run under it.
[[noreturn]] void EndProgram(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}
}  // namespace

int main(int argc, char** argv)
{
    // 1. The services, in this order. Each owner adds its line in its place when its class lands.
    AppWindow::GetInstance();      //  1
    D3DDeviceData::GetInstance();  //  2
    DInputData::GetInstance();     //  3
    DSoundData::GetInstance();     //  4
    PartManager::GetInstance();    //  5
    RenderClass::GetInstance();    //  6
    DisplayModeData::GetInstance(); // 7
    AttackList::GetInstance();     //  8
    CharaManager::GetInstance();   //  9
    EffectManager::GetInstance();  // 10
    FrameTimer::GetInstance();     // 11
    SoundManager::GetInstance();   // 12
    ScreenTarget::GetInstance();   // 13
    GameSetting::GetInstance();    // 14
    ItemList::GetInstance();       // 15
    ArmsList::GetInstance();       // 16
    // RaceCPUData::GetInstance();   17
    NetSession::GetInstance();     // 18
    // TextInputData and StageHolder are made on first use.
    // A scene's quit closes the window.
    PartControlClass::SetQuitRequest([] { AppWindow::GetInstance()->RequestQuit(); });

    // 2-4. The window. On X11 its class is the game's own.
    setenv("SDL_VIDEO_X11_WMCLASS", AppWindow::kClassName, 0);
    AppWindow* window = AppWindow::GetInstance();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !window->Create(AppWindow::kTitle)) {
        // No box without a window system; the reason goes to the terminal.
        std::fprintf(stderr, "%s: %s\n", AppWindow::kTitle, SDL_GetError());
        EndProgram(0);
    }

    // 5. The drawing device (it shows its own message when it fails).
    if (!D3DDeviceData::GetInstance()->InitD3D(window->window(), AppWindow::kWidth, AppWindow::kHeight))
        EndProgram(0);

    // 6. Input: keyboard and joysticks; each step shows its message and ends the program on failure.
    // Every event then reaches the input devices and the text entry, and each round of events ends
    // with the input snapshot that the game thread polls.
    DInputData* input = DInputData::GetInstance();
    if (!input->InitDInput() || !input->InitKeyDevice(window->window()) || !input->InitJoyDevice(window->window()))
        EndProgram(0);
    InputPump::Init();
    window->AddEventHandler([](SDL_Event& e) { InputPump::HandleEvent(e); });
    window->AddPumpHandler([] { InputPump::AfterPump(); });

    // 7. Sound (without a sound card the game plays silently on the dummy driver).
    if (!DSoundData::GetInstance()->InitDSound(window->window())) EndProgram(0);

    // 8. Render states.
    if (!RenderClass::GetInstance()->InitRenderState()) EndProgram(0);

    // 9. The first scene is the start-up scene.
    PartManager::GetInstance()->Init();
    debug_event::Install(debug_event::Parse(argc, argv));  // a developer's short cut into one event

    // 11. The full-screen size is the desktop's.
    DisplayModeData::GetInstance()->SetFullScreenSize();

    // 12. The game thread runs every scene from now on; it is never joined.
    std::thread(GameThread).detach();

    // 13. The main thread pumps events until the window closes or a scene ends the program.
    window->MainLoop();

    // Exit: hold the game thread between passes and close the network session (only when it
    // holds: a running pass may be inside a receive), then end.
    PartManager::GetInstance()->CloseNetworkOnExit(AppWindow::kHoldTimeoutMs);
    EndProgram(0);
}
