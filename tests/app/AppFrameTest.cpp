// The whole frame headless: a window with its device, a game thread presenting scene frames, the
// main thread pumping and switching the display mode, and the hold at the end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <thread>

#include "app/AppWindow.h"
#include "app/PartManager.h"
#include "frame/FrameTimer.h"
#include "frame/PartControlClass.h"
#include "platform/D3DDeviceData.h"
#include "platform/DisplayModeData.h"

namespace {

// A scene paced by the frame timer that presents every frame it draws.
class PresentingScene : public PartControlClass {
public:
    explicit PresentingScene(std::atomic<int>& presented) : presented_(presented) { FrameTimer::GetInstance()->Init(); }
    int Run() override
    {
        FrameTimer* timer = FrameTimer::GetInstance();
        if (!timer->Wait()) return 0;
        if (timer->IsDraw()) {
            Present();
            ++presented_;
        }
        return 0;
    }

private:
    std::atomic<int>& presented_;
};

}  // namespace

TEST(AppFrame, GameThreadPresentsWhileTheMainThreadPumpsAndSwitchesModes)
{
    // The video system and the window stay up to the end of the process (see AppWindowTest).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    AppWindow* window = AppWindow::GetInstance();
    ASSERT_TRUE(window->Create(AppWindow::kTitle));
    D3DDeviceData* device = D3DDeviceData::GetInstance();
    ASSERT_TRUE(device->InitD3D(window->window(), AppWindow::kWidth, AppWindow::kHeight));
    DisplayModeData::GetInstance()->SetFullScreenSize(1280, 720);

    std::atomic<int> presented{0};
    PartManager* parts = PartManager::GetInstance();
    parts->SetSceneFactory([&](int id) -> PartControlClass* {
        return id == 1 ? new PresentingScene(presented) : nullptr;
    });
    parts->Init();

    std::atomic<bool> stop{false};
    std::thread game([&] {
        EXPECT_TRUE(device->MakeCurrent());
        while (!stop) {
            if (parts->GameThreadPass() != PartManager::Pass::Ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SDL_GL_MakeCurrent(window->window(), nullptr);
    });

    auto pumpUntil = [&](int frames) {
        int target = presented.load() + frames;
        for (int i = 0; i < 3000 && presented.load() < target; ++i) ASSERT_TRUE(window->PumpOnce(AppWindow::kPumpTimeoutMs));
        ASSERT_GE(presented.load(), target) << "the game thread stopped presenting";
    };
    pumpUntil(5);
    window->ToggleFullScreen();
    EXPECT_FALSE(device->windowed());
    pumpUntil(5);
    // The scene asks for the other mode: the main thread serves it at its next pump.
    parts->modeSwitchRequest = 1;
    ASSERT_TRUE(window->PumpOnce(AppWindow::kPumpTimeoutMs));
    EXPECT_EQ(parts->modeSwitchRequest.load(), 0);
    EXPECT_TRUE(device->windowed());
    EXPECT_EQ(device->backBufferWidth(), AppWindow::kWidth);
    pumpUntil(5);

    // The end: the game thread is held between passes before anything is closed.
    window->RequestQuit();
    EXPECT_FALSE(window->PumpOnce(AppWindow::kPumpTimeoutMs));
    parts->quitRequest = 1;
    EXPECT_TRUE(parts->WaitUntilHeld(AppWindow::kHoldTimeoutMs));
    int after = presented.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(presented.load(), after) << "no frame after the hold";
    stop = true;
    game.join();
}
