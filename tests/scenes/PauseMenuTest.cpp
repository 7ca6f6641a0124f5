// The pause menu: the owner seat, opening and closing, the quit confirmation, held buttons, the lock,
// and its pads read from the seats' own controllers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventHarness.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "scenes/PauseMenu.h"

namespace {

// Feeds the pause menu one word of pad bits per seat per frame and checks its state after each
// frame. The scripts call Step directly on a fresh menu through RunScript, so each starts with no
// button remembered. A further test goes through Update, with the pads set and polled by the
// harness first. The last test opens the menu by hand and reads drawn pixels back from a white
// screen.
constexpr uint16_t P = pad::kButton5, B1 = pad::kButton1, B2 = pad::kButton2;
constexpr uint16_t U = pad::kUp, D = pad::kDown, L = pad::kLeft, R = pad::kRight;

// One row of a script: the pad words by seat, the value Step must return, and the menu's state
// after that step.
struct Frame {
    std::array<uint16_t, 4> bits;
    bool quit;
    uint8_t open;
    uint16_t owner;
    uint8_t confirming;
};

// Runs frames of pad words through a fresh menu and checks what it shows after each.
void RunScript(const std::string& name, const std::vector<Frame>& frames, uint16_t lock = 0)
{
    PauseMenu m;
    // Set before the first step, so the lock holds for the whole script.
    m.lock = lock;
    for (size_t f = 0; f < frames.size(); ++f) {
        const Frame& fr = frames[f];
        EXPECT_EQ(m.Step(fr.bits.data()), fr.quit) << name << " frame " << f;
        EXPECT_EQ(m.open, fr.open) << name << " frame " << f;
        // Owner and confirmation are compared only while the menu is open, so the zeros in closed
        // rows claim nothing.
        if (fr.open) {
            EXPECT_EQ(m.ownerSeat, fr.owner) << name << " frame " << f;
            EXPECT_EQ(m.confirming, fr.confirming) << name << " frame " << f;
        }
    }
}

TEST(PauseMenu, Scripts)
{
    RunScript("two seats press together: the lower opens and owns it",
              {{{0, P, P, 0}, false, 1, 1, 0}, {{0, 0, 0, 0}, false, 1, 1, 0}});
    RunScript("another seat's pause does nothing; the owner's closes",
              {{{0, 0, P, 0}, false, 1, 2, 0}, {{0, 0, 0, 0}, false, 1, 2, 0}, {{P, 0, 0, P}, false, 1, 2, 0},
               {{0, 0, 0, 0}, false, 1, 2, 0}, {{0, 0, P, 0}, false, 0, 0, 0}});
    RunScript("holding pause does not toggle every frame",
              {{{P, 0, 0, 0}, false, 1, 0, 0}, {{P, 0, 0, 0}, false, 1, 0, 0}, {{P, 0, 0, 0}, false, 1, 0, 0}});
    // Going back leaves the cursor on quit, so the eighth frame's button 1 asks again without
    // another press of down. The last frame returns true with the menu still open: quitting shows
    // in the return value, not in open.
    RunScript("quit needs button 1 twice: quit, then the right choice",
              {{{P, 0, 0, 0}, false, 1, 0, 0}, {{D, 0, 0, 0}, false, 1, 0, 0}, {{B1, 0, 0, 0}, false, 1, 0, 1},
               {{0, 0, 0, 0}, false, 1, 0, 1}, {{B1, 0, 0, 0}, false, 1, 0, 0},  // the left choice: back
               {{B1, 0, 0, 0}, false, 1, 0, 0},                                   // held: nothing
               {{0, 0, 0, 0}, false, 1, 0, 0}, {{B1, 0, 0, 0}, false, 1, 0, 1},
               {{R, 0, 0, 0}, false, 1, 0, 1}, {{0, 0, 0, 0}, false, 1, 0, 1}, {{B1, 0, 0, 0}, true, 1, 0, 1}});
    // The empty frame matters: button 2 has to be released before its second press can count and
    // close the menu.
    RunScript("button 2 on the confirmation returns to the menu page, not to play",
              {{{0, P, 0, 0}, false, 1, 1, 0}, {{0, D, 0, 0}, false, 1, 1, 0}, {{0, B1, 0, 0}, false, 1, 1, 1},
               {{0, B2, 0, 0}, false, 1, 1, 0}, {{0, 0, 0, 0}, false, 1, 1, 0}, {{0, B2, 0, 0}, false, 0, 0, 0}});
    RunScript("only the owner steers: seat 3's buttons do nothing",
              {{{P, 0, 0, 0}, false, 1, 0, 0}, {{0, 0, 0, D}, false, 1, 0, 0}, {{0, 0, 0, B1}, false, 1, 0, 0},
               {{0, 0, 0, 0}, false, 1, 0, 0}, {{B1, 0, 0, 0}, false, 0, 0, 0}});  // cursor still on continue
    // The first visit leaves the cursor on quit and the choice on the right, then closes from the
    // confirmation. After reopening, button 1 closes the menu at once; a cursor still on quit
    // would have given open 1 and confirming 1.
    RunScript("opening starts on continue with the left choice",
              {{{P, 0, 0, 0}, false, 1, 0, 0}, {{D, 0, 0, 0}, false, 1, 0, 0}, {{B1, 0, 0, 0}, false, 1, 0, 1},
               {{R, 0, 0, 0}, false, 1, 0, 1}, {{P, 0, 0, 0}, false, 0, 0, 0}, {{P, 0, 0, 0}, false, 0, 0, 0},
               {{0, 0, 0, 0}, false, 0, 0, 0}, {{P, 0, 0, 0}, false, 1, 0, 0}, {{B1, 0, 0, 0}, false, 0, 0, 0}});
    RunScript("locked: the pause button never opens it",
              {{{P, P, P, P}, false, 0, 0, 0}, {{0, 0, 0, 0}, false, 0, 0, 0}, {{P, 0, 0, 0}, false, 0, 0, 0}},
              PauseMenu::kLocked);
}

TEST(PauseMenu, CursorMovesOnlyOnEdgesAndPlaysItsSounds)
{
    PauseMenu m;
    const uint16_t open[4] = {P, 0, 0, 0};
    m.Step(open);
    // The sound list covers the last step alone: opening gives slot 1, a cursor move 0, closing 2,
    // and a step with nothing new leaves it empty.
    EXPECT_EQ(m.sounds().slots(), std::vector<int>{1});
    const uint16_t down[4] = {D, 0, 0, 0};
    // No empty frame is needed after the opening press, since down was not set in the previous
    // word and so counts as new.
    m.Step(down);
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(m.sounds().slots(), std::vector<int>{0});
    m.Step(down);
    EXPECT_TRUE(m.sounds().slots().empty()) << "held: no new move";
    const uint16_t up[4] = {U, 0, 0, 0};
    m.Step(up);
    EXPECT_EQ(m.cursor, 0);
    const uint16_t back[4] = {B2, 0, 0, 0};
    m.Step(back);
    EXPECT_EQ(m.open, 0);
    EXPECT_EQ(m.sounds().slots(), std::vector<int>{2});
    const uint16_t left[4] = {L, 0, 0, 0};
    m.Step(left);
    EXPECT_EQ(m.open, 0);
}

TEST(PauseMenu, UpdateReadsEachSeatsOwnController)
{
    EventHarness h(false);
    PauseMenu m;
    h.SetPads({0, 0, P, 0});
    h.PressAndPoll();
    EXPECT_FALSE(m.Update());
    EXPECT_EQ(m.open, 1);
    EXPECT_EQ(m.ownerSeat, 2);
    // Releases seat 2's button, so that its press further down would be a new one.
    h.SetPads({0, 0, 0, 0});
    h.PressAndPoll();
    m.Update();
    h.SetPads({P, 0, 0, 0});
    h.PressAndPoll();
    m.Update();
    EXPECT_EQ(m.open, 1) << "seat 0 is not the owner";
    // The lock is set while the menu is open. Seat 2 owns it and presses pause afresh, which would
    // close it if the pads were read.
    m.lock = PauseMenu::kLocked;
    h.SetPads({0, 0, P, 0});
    h.PressAndPoll();
    EXPECT_FALSE(m.Update());
    EXPECT_EQ(m.open, 1) << "locked: nothing is read";
    // Seat 2's word was 0 in the last update before the lock; a locked update that stored the pads
    // would leave the pause bit here.
    EXPECT_EQ(m.prevBits[2], 0) << "nor remembered";
}

}  // namespace

namespace {

// The menu drawn over a white screen through the offscreen device.
class PauseMenuDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = std::make_unique<EventHarness>(true);
        ASSERT_TRUE(harness->deviceOpen());
        RenderClass* r = RenderClass::GetInstance();
        r->ResetRenderTarget();
        ScreenTarget::GetInstance()->Begin();
        // White gives the dimming a known start: half black over 255 is 127.5, hence the accepted
        // range 0x7E to 0x80.
        r->Clear(3, 0xFFFFFFFF, 1.0f);
        r->SetBlendMode(1);
        r->SetZWriteEnable(false);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
    }
    void TearDown() override { RenderClass::GetInstance()->ResetRenderTarget(); }
    uint32_t At(int x, int y) { return RenderClass::GetInstance()->ReadPixels(x, y, 1, 1).at(0); }
    std::unique_ptr<EventHarness> harness;
};

TEST_F(PauseMenuDraw, DimsAboveThePanelsInEventsAndEverythingInSelects)
{
    PauseMenu m;
    ASSERT_TRUE(m.InitTexture());
    // Opened without a step, so the menu draws with its initial cursor and no pads are needed.
    m.open = 1;
    m.Draw(false);
    const uint32_t dim = At(10, 10) & 0xFF;
    EXPECT_GE(dim, 0x7E);
    EXPECT_LE(dim, 0x80) << "half black over the playfield";
    EXPECT_EQ(At(10, 450), 0xFFFFFFFFu) << "the panels stay bright in the events";
    EXPECT_EQ(At(150, 190), 0xFF1C2C48u) << "the window at y 165, centred";
    // Draw blends over what is already there, so the screen is made white again; otherwise the
    // first picture would lie under the second.
    RenderClass::GetInstance()->Clear(3, 0xFFFFFFFF, 1.0f);
    m.Draw(true);
    EXPECT_LE(At(10, 450) & 0xFF, 0x80u) << "the select scenes dim the whole screen";
    // The same point of the window as before, 25 pixels below its top edge, moved from y 190 to
    // 226.
    EXPECT_EQ(At(150, 36 + 190), 0xFF1C2C48u) << "and draw 36 pixels lower";
}

}  // namespace
