// The window's event handling under the offscreen video driver: dispatch, Alt+Enter, quitting, and
// the game thread's requests.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "app/AppWindow.h"
#include "app/PartManager.h"
#include "platform/D3DDeviceData.h"
#include "platform/DisplayModeData.h"

namespace {

// Drives an AppWindow in two ways: Send hands an event straight to its handler, while the pump
// tests push events through SDL's queue and let PumpOnce fetch them. What gets past the window is
// written down in seen as short strings, which the tests compare. The device, the display mode
// data and the PartManager's requests are shared by the whole process, so SetUp and TearDown bring
// the display state back to a known start around each test.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The video system and the windows stay up to the end of the process: unloading the GL
        // drivers would hide their own allocations from the leak checker's suppressions.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(win.Create(AppWindow::kTitle));
        DisplayModeData::GetInstance()->SetFullScreenSize(1920, 1080);
        win.AddEventHandler([this](SDL_Event& e) { seen.push_back(Describe(e)); });
        // Creating the window queues events of its own; they are dropped here so that seen holds
        // just what a test sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        // The device outlives the fixture, and a test that stopped in full screen would otherwise
        // break the next one, which expects to start windowed.
        if (!D3DDeviceData::GetInstance()->windowed())
            D3DDeviceData::GetInstance()->ChangeDisplayMode(win.window(), 1920, 1080);
    }

    static std::string Describe(const SDL_Event& e)
    {
        if (e.type == SDL_KEYDOWN) return "key " + std::to_string(e.key.keysym.sym);
        if (e.type == SDL_TEXTINPUT) return std::string("text ") + e.text.text;
        if (e.type == SDL_WINDOWEVENT) return "window " + std::to_string(e.window.event);
        return "other " + std::to_string(e.type);
    }

    static SDL_Event Key(SDL_Keycode sym, uint16_t mod, bool repeat = false)
    {
        SDL_Event e;
        // SDL_Event is a union without initial values; clearing it keeps stray bytes out of the
        // fields not set below.
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    static void Send(AppWindow& w, SDL_Event e) { w.HandleEvent(e); }

    AppWindow win;
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(AppWindowTest, AltEnterSwitchesOncePerPressAndIsNotPassedOn)
{
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    ASSERT_TRUE(dev->windowed());
    Send(win, Key(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(dev->windowed());
    EXPECT_EQ(dev->backBufferWidth(), 1920);
    // Had the repeat counted as a press, this would have switched back to the window.
    Send(win, Key(SDLK_RETURN, KMOD_LALT, true));  // held: auto-repeat does nothing
    EXPECT_FALSE(dev->windowed());
    Send(win, Key(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_TRUE(dev->windowed());
    EXPECT_EQ(dev->backBufferWidth(), 852);
    EXPECT_TRUE(seen.empty()) << "text entry must not take Alt+Enter for Enter";
    // The switch was made directly inside HandleEvent, so no request is left that would switch a
    // second time.
    EXPECT_EQ(PartManager::GetInstance()->modeSwitchRequest.load(), 0);

    // Without Alt the same key is ordinary input and reaches the handlers; SDLK_RETURN is 13.
    Send(win, Key(SDLK_RETURN, KMOD_NONE));
    EXPECT_TRUE(dev->windowed());
    EXPECT_EQ(seen, (std::vector<std::string>{"key 13"}));
}

TEST_F(AppWindowTest, PumpGivesEveryEventToTheHandlersInOrderThenRunsPumpHandlers)
{
    std::vector<std::string> order;
    // Added after the fixture's own handler, so the two lists together show that one handler does
    // not use up an event before the other.
    win.AddEventHandler([&](SDL_Event& e) { order.push_back("second " + Describe(e)); });
    win.AddPumpHandler([&] { order.push_back("pump"); });
    SDL_Event k = Key(SDLK_a, KMOD_NONE);
    SDL_PushEvent(&k);
    SDL_Event t;
    SDL_zero(t);
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "あ", sizeof t.text.text);
    SDL_PushEvent(&t);
    EXPECT_TRUE(win.PumpOnce(100));
    EXPECT_EQ(seen, (std::vector<std::string>{"key 97", "text あ"}));
    // A single "pump" after both events: pump handlers run once for the whole PumpOnce call, not
    // once per event.
    EXPECT_EQ(order, (std::vector<std::string>{"second key 97", "second text あ", "pump"}));
}

TEST_F(AppWindowTest, ClosingTheWindowEndsThePump)
{
    for (bool viaQuit : {false, true}) {
        // A new window for each way of closing, so the quit flag set in the first round cannot
        // make the second one pass. It is pumped without Create having been called.
        AppWindow w;
        SDL_Event e;
        SDL_zero(e);
        if (viaQuit) {
            e.type = SDL_QUIT;
        } else {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
        }
        SDL_PushEvent(&e);
        EXPECT_FALSE(w.PumpOnce(100)) << viaQuit;
        EXPECT_TRUE(w.quitRequested());
    }
}

TEST_F(AppWindowTest, QuitAskedFromAnotherThreadWakesThePump)
{
    std::thread other([this] { win.RequestQuit(); });
    // The long timeout is the point: a request that did not wake the pump would show as a minute's
    // wait. The loop allows for other events that make PumpOnce return true first.
    bool pumping = true;
    while (pumping) pumping = win.PumpOnce(60000);
    other.join();
    EXPECT_TRUE(win.quitRequested());
}

TEST_F(AppWindowTest, ServesTheGameThreadsRequests)
{
    PartManager* parts = PartManager::GetInstance();
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    parts->modeSwitchRequest = 1;
    win.ServiceRequests();
    EXPECT_FALSE(dev->windowed());
    EXPECT_EQ(parts->modeSwitchRequest.load(), 0);

    // Both flags are set to show that serving one reset clears the two of them. It is done in full
    // screen so that a fall back to the window would be noticed.
    parts->stillLost = 1;
    parts->resetRequest = 1;
    win.ServiceRequests();
    EXPECT_EQ(parts->resetRequest.load(), 0);
    EXPECT_EQ(parts->stillLost.load(), 0);
    EXPECT_FALSE(dev->windowed()) << "a reset keeps the display mode";

    parts->modeSwitchRequest = 1;
    win.ServiceRequests();
    EXPECT_TRUE(dev->windowed());
}

TEST_F(AppWindowTest, NoSwitchBeforeTheFullScreenSizeIsKnown)
{
    // SetUp has already given a size, so the flag is taken back by hand.
    DisplayModeData::GetInstance()->fullScreenKnown = 0;
    Send(win, Key(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(D3DDeviceData::GetInstance()->windowed());
    // The refused press is not kept as a request either, so it cannot switch the mode later.
    EXPECT_EQ(PartManager::GetInstance()->modeSwitchRequest.load(), 0);
}
