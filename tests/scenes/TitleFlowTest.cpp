// The title's intro, hidden voice input, statistics, prologue timeline and main menu.
#include <gtest/gtest.h>

#include "platform/GameRandom.h"
#include "scenes/KeyNameTable.h"
#include "scenes/TitleFlow.h"

// Advances the title's state objects one Step per frame, passing the buttons held in that frame,
// and reads their state back afterwards. The intro and the menu act on a button going down, not on
// one held, so a Step(0) separates two presses of the same button. Values that follow from a frame
// number alone, such as fades and curtain positions, come from static functions and need no
// object. Key labels are looked up by code, independently of the rest.
TEST(KeyNameTable, HoldsEveryLabelAndNothingOutsideIt)
{
    EXPECT_EQ(KeyNameTable::Count(), 123);
    struct Case {
        int code;
        std::u16string_view name;
    } cases[] = {
        {1, u"Esc"},    {11, u"0"},          {28, u"Enter"},   {43, u"\\"},     {57, u"Space"},
        {83, u"."},     {112, u"かな"},      {148, u"漢字"},   {156, u"Enter(num)"}, {200, u"↑"},
        {208, u"↓"},    {223, u"Sleep"},     {0, u""},         {84, u""},       {224, u""},
        {255, u""},     {-5, u""},           {1000, u""},
    };
    // Codes without a label, negative and large ones included, must give an empty name.
    for (const Case& c : cases) EXPECT_EQ(KeyNameTable::Name(c.code), c.name) << c.code;
}

namespace {
// A press and its release in two intro frames.
void Tap(TitleIntro& intro, uint16_t bits)
{
    intro.Step(bits);
    intro.Step(0);
}
}  // namespace

TEST(TitleIntro, HiddenSequencePlaysARandomVoiceAndCanRepeat)
{
    GameRandom::Seed(1);
    TitleIntro intro;
    Tap(intro, menu::kUp);
    Tap(intro, menu::kButton1);  // a wrong press changes nothing
    EXPECT_EQ(intro.progress(), 1);
    Tap(intro, menu::kDown);
    Tap(intro, menu::kButton1);
    EXPECT_EQ(intro.progress(), 3);
    // Stepped directly instead of through Tap, because the voice number lasts one frame: Tap's
    // Step(0) would set it back to -1 before it could be read.
    intro.Step(menu::kButton2);
    EXPECT_EQ(intro.voiceToPlay(), 41 % 48);
    EXPECT_EQ(intro.voicesPlayed(), 1);
    EXPECT_EQ(intro.progress(), 0);
    intro.Step(0);
    EXPECT_EQ(intro.voiceToPlay(), -1);
    for (uint16_t b : {menu::kUp, menu::kDown, menu::kButton1, menu::kButton2}) Tap(intro, b);
    EXPECT_EQ(intro.voicesPlayed(), 2);
    // The voice is rand() % 48: draws of 47 and 48 give the last voice and the first.
    for (const int draw : {47, 48, 95}) {
        // The last press makes the draw, so the script must be in place before it. 95 wraps to 47,
        // as 95 - 48 = 47.
        GameRandom::Script({draw});
        for (uint16_t b : {menu::kUp, menu::kDown, menu::kButton1}) Tap(intro, b);
        intro.Step(menu::kButton2);
        EXPECT_EQ(intro.voiceToPlay(), draw % 48) << draw;
        intro.Step(0);
    }
    // The generator is shared by the whole process, so a script left in place could reach later
    // tests.
    GameRandom::ClearScript();
}

TEST(TitleIntro, HeldButtonsAreOnePressAndTheIntroEndsOnTime)
{
    TitleIntro intro;
    // Both buttons go down in the first frame, yet the sequence advances by one; the nine held
    // frames add nothing.
    for (int i = 0; i < 10; ++i) intro.Step(menu::kUp | menu::kDown);
    EXPECT_EQ(intro.progress(), 1);
    TitleIntro timed;
    TitleIntro::Result r = TitleIntro::Result::Stay;
    int frames = 0;
    while (r == TitleIntro::Result::Stay) {
        r = timed.Step(0);
        ++frames;
    }
    EXPECT_EQ(r, TitleIntro::Result::ToPrologue);
    // The count includes the frame that returns ToPrologue, so 420 frames stay before it.
    EXPECT_EQ(frames, 421);
    TitleIntro skipped;
    EXPECT_EQ(skipped.Step(menu::kPause), TitleIntro::Result::ToMainMenu);
}

TEST(TitleIntro, LogoPartsRiseAndFadeIn)
{
    EXPECT_FALSE(TitleIntro::Logo(1, 40).shown);
    EXPECT_EQ(TitleIntro::Logo(1, 41).alpha, 7);
    EXPECT_EQ(TitleIntro::Logo(1, 100).y, 205.0f);
    EXPECT_EQ(TitleIntro::Logo(1, 400).y, 180.0f);
    EXPECT_EQ(TitleIntro::Logo(1, 400).alpha, 255);
    EXPECT_FALSE(TitleIntro::Logo(2, 110).shown);
    EXPECT_EQ(TitleIntro::Logo(0, 200).alpha, 70);
}

TEST(TitleIntro, StatisticsCarryQuartersCapTheCountAndKeepTheBest)
{
    struct Case {
        VoiceStats before;
        uint16_t q, n, loadQuarters;
        VoiceStats after;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0, 0, {0, 0, 0, 0}},
        {{10, 3, 2, 1}, 2, 1, 3, {12, 1, 2, 1}},           // quarters carry into the count
        {{999999998, 0, 5, 0}, 0, 4, 0, {999999999, 0, 5, 0}},  // capped
        {{5, 0, 2, 1}, 3, 3, 0, {8, 3, 3, 3}},             // a new best
        {{5, 2, 2, 1}, 1, 2, 2, {7, 3, 2, 1}},             // a tie: the quarters held at load are compared
        {{5, 1, 2, 0}, 0, 2, 1, {7, 1, 2, 0}},
        {{10, 3, 2, 1}, 1, 0, 0, {11, 0, 2, 1}},           // exactly four quarters carry
        {{5, 1, 2, 1}, 3, 2, 1, {8, 0, 2, 1}},             // a tie with equal load quarters keeps the best
    };
    for (const Case& c : cases) {
        VoiceStats s = c.before;
        // The record is changed in place, hence the copy. In the second case 3 + 2 quarters make
        // one whole and 1 left over, so the count is 10 + 1 + 1 = 12. In the last case q is 3
        // against a best of 1, but the load quarters are equal at 1, so the best keeps its 1.
        TitleIntro::UpdateStats(s, c.q, c.n, c.loadQuarters);
        EXPECT_EQ(s.count, c.after.count);
        EXPECT_EQ(s.quarters, c.after.quarters);
        EXPECT_EQ(s.best, c.after.best);
        EXPECT_EQ(s.bestQuarters, c.after.bestQuarters);
    }
}

TEST(TitlePrologue, StripRestsOnEachPanelAndCaptionsFade)
{
    TitlePrologue p;
    struct Check {
        int frame;  // counter before the frame
        float scroll;
        int caption;
    } checks[] = {{0, 0.0f, -1}, {129, 0.0f, -1}, {130, -18.0f, 0}, {160, -352.0f, 0},
                  {765, -370.0f, 1}, {3941, -2130.0f, 6}, {4535, -2464.0f, 6}};
    size_t next = 0;
    for (int t = 0; t < 4536; ++t) {
        ASSERT_FALSE(p.Step(0));
        // The checks are met in one pass, so they must stay in ascending frame order; an entry out
        // of order would block those after it.
        if (next < std::size(checks) && checks[next].frame == t) {
            EXPECT_EQ(p.scroll(), checks[next].scroll) << t;
            EXPECT_EQ(p.caption(), checks[next].caption) << t;
            ++next;
        }
        ASSERT_GE(p.captionAlpha(), 0);
        ASSERT_LE(p.captionAlpha(), 255);
    }
    // Steps 0 to 4535 have all returned false, so this is the 4537th call.
    EXPECT_TRUE(p.Step(0));
    EXPECT_EQ(TitlePrologue::WhiteAlpha(4326), 0);
    // 74 frames after 4326, at two per frame: 148.
    EXPECT_EQ(TitlePrologue::WhiteAlpha(4400), 148);
    EXPECT_EQ(TitlePrologue::PictureAlpha(50), 125);
    EXPECT_EQ(TitlePrologue::PictureAlpha(500), 255);
    TitlePrologue skipped;
    EXPECT_TRUE(skipped.Step(menu::kPause));
}

TEST(TitleMainMenu, CursorWrapsOnNewPressesOnlyAfterTheFadeIn)
{
    TitleMainMenu m;
    m.Step(menu::kDown);
    EXPECT_EQ(m.row(), 0);  // too early
    for (int i = 0; i < 40; ++i) m.Step(0);
    m.Step(menu::kUp);
    EXPECT_EQ(m.row(), TitleMainMenu::kQuit);
    // Up is still down from the step before, so these frames bring no new press and the cursor
    // stays.
    for (int i = 0; i < 5; ++i) m.Step(menu::kUp);
    EXPECT_EQ(m.row(), TitleMainMenu::kQuit);
    m.Step(0);
    m.Step(menu::kDown);
    EXPECT_EQ(m.row(), TitleMainMenu::kGameSetup);
    for (int i = 0; i < 40; ++i) m.Step(0);
    EXPECT_EQ(m.highlightY(), 289);
}

TEST(TitleMainMenu, TheHighlightSettlesOnEachRowsPlace)
{
    struct Case {
        int downs;
        int row;
        int16_t y;
    };
    // Quit lies 56 below Options, while the other rows are 28 apart. Four presses come round to
    // the first row.
    for (const Case c : {Case{1, TitleMainMenu::kNetwork, 317}, Case{2, TitleMainMenu::kOptions, 345},
                         Case{3, TitleMainMenu::kQuit, 401}, Case{4, TitleMainMenu::kGameSetup, 289}}) {
        SCOPED_TRACE(c.row);
        TitleMainMenu m;
        for (int i = 0; i < 40; ++i) m.Step(0);
        for (int i = 0; i < c.downs; ++i) {
            m.Step(menu::kDown);
            m.Step(0);
        }
        ASSERT_EQ(m.row(), c.row);
        for (int i = 0; i < 60; ++i) m.Step(0);
        EXPECT_EQ(m.highlightY(), c.y);
        EXPECT_EQ(TitleMainMenu::RowY(c.row), c.y);
    }
}

TEST(TitleMainMenu, ChoosingRunsTheCurtainForTwentyFramesAndQuitIsImmediate)
{
    TitleMainMenu m;
    for (int i = 0; i < 40; ++i) m.Step(0);
    m.Step(menu::kDown);
    m.Step(0);
    EXPECT_EQ(m.Step(menu::kButton1), TitleMainMenu::Result::Stay);
    int frames = 0;
    TitleMainMenu::Result r = TitleMainMenu::Result::Stay;
    // The bound makes a curtain that never ends fail the checks below instead of hanging the test.
    while (r == TitleMainMenu::Result::Stay && frames < 100) {
        r = m.Step(menu::kUp);  // ignored once something is chosen
        ++frames;
    }
    EXPECT_EQ(r, TitleMainMenu::Result::Chosen);
    // The frame of the press itself returned Stay and is not counted.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(m.chosenRow(), TitleMainMenu::kNetwork);

    TitleMainMenu q;
    for (int i = 0; i < 40; ++i) q.Step(0);
    q.Step(menu::kUp);
    q.Step(0);
    EXPECT_EQ(q.Step(menu::kButton1), TitleMainMenu::Result::Quit);

    // Panel 0 covers 171 in 19 frames, 9 per frame. At rest panel 3 is at 627, or 3 * 209.
    EXPECT_EQ(TitleMainMenu::CurtainPanelX(1, 0), -171);
    EXPECT_EQ(TitleMainMenu::CurtainPanelX(20, 0), 0);
    EXPECT_EQ(TitleMainMenu::CurtainPanelX(20, 3), 627);
    EXPECT_EQ(TitleMainMenu::CurtainSideBarX(10), -100);
    EXPECT_EQ(TitleMainMenu::CurtainSideBarX(15), -50);
}

TEST(TitleMainMenu, TheFirstFramesIgnoreTheButtonsStillHeldFromTheLastScene)
{
    TitleMainMenu m;
    // The buttons are down from the first frame, so their press falls within the fade-in. Once
    // input opens they are merely held, and nothing is chosen until a button is released and
    // pressed again.
    for (int i = 0; i < 40; ++i) m.Step(menu::kButton1 | menu::kButton4);
    EXPECT_EQ(m.decided(), 0);
}
