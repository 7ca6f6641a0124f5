// The title scene run headless on a fake clock: loading, the intro skip with its statistics, the
// menu drawn into the screen target, the options writing the settings, and a tournament start.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "TestSupport.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DeviceTexture.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/ScreenTarget.h"
#include "platform/SettingsFiles.h"
#include "platform/TexData.h"
#include "scenes/PartTitleClass.h"
#include "scenes/TeamSelectCharaGraphic.h"

namespace {

std::atomic<uint32_t> g_now{5000};
uint32_t FakeNow() { return g_now.load(); }
void FakeSleep(uint32_t ms) { g_now += ms; }

// Portraits that are read at once and counted when made into textures (never drawn).
class CountingPortraits : public PortraitSource {
public:
    std::shared_ptr<void> Decode(int index) override { return std::make_shared<int>(index); }
    std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>&) override
    {
        ++uploads;
        auto* fake = reinterpret_cast<TexData*>(static_cast<uintptr_t>(0x10000 + 64 * index));
        return std::shared_ptr<TexData>(fake, [](TexData*) {});
    }
    std::atomic<int> uploads{0};
};

// The title as the scene machine would make it, entered from a given scene.
class TitleProbe : public PartTitleClass {
public:
    explicit TitleProbe(int from) { prevId = from; }
    int state() const { return subState; }
    int quits = 0;

protected:
    void Quit() override { ++quits; }  // counted, not acted on: the tests share one window
};

class TitleScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        GameClock::SetForTest(FakeNow, FakeSleep);
        gs = GameSetting::GetInstance();
        oldFolder = gs->folder();
        gs->SetFolder(dir.path());
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->option = OptionRecord::Defaults();
        gs->rules = RuleBlock::Defaults();
        for (int code = 0; code < 256; ++code) Key(code, false);
    }
    void TearDown() override
    {
        TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
        portraits->Join();
        portraits->Release();
        portraits->SetSource(nullptr);
        GameClock::SetForTest(nullptr, nullptr);
        gs->SetFolder(oldFolder);
    }
    static void Key(int code, bool down)
    {
        int sc = dik::ToScancode(code);
        if (sc == 0) return;
        DInputData::GetInstance()->OnKey(sc, down);
        DInputData::GetInstance()->Snapshot();
    }
    // n frames, each one due; the result of the last one that was not 0.
    int Frames(PartTitleClass& t, int n)
    {
        int result = 0;
        for (int i = 0; i < n; ++i) {
            g_now += 17;
            int r = t.Run();
            if (r != 0) result = r;
        }
        return result;
    }
    // A key held for one frame, then released for one.
    int Tap(PartTitleClass& t, int code)
    {
        Key(code, true);
        int r = Frames(t, 1);
        Key(code, false);
        int r2 = Frames(t, 1);
        return r ? r : r2;
    }
    static uint32_t TargetPixel(int x, int y)
    {
        DeviceTexture* tex = ScreenTarget::GetInstance()->target()->texture;
        DecodedImage img = tex->Read();
        // A render target keeps its rows from the bottom.
        uint32_t row = tex->flippedV() ? 480u - 1u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
        return img.at(static_cast<uint32_t>(x), row);
    }

    static constexpr int kEnter = 28, kEsc = 1, kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kPauseB = 48;
    TempDir dir;
    GameSetting* gs = nullptr;
    std::filesystem::path oldFolder;
};

}  // namespace

TEST_F(TitleScene, PauseSkipsTheIntroSavesTheStatisticsAndTheMenuIsDrawn)
{
    gs->option.voiceCount = 7;
    gs->option.voiceQuarters = 3;
    TitleProbe title(1);
    Frames(title, 1);
    ASSERT_EQ(title.state(), PartTitleClass::kIntro);
    // Two steps of the hidden sequence, then the pause button.
    Frames(title, 3);
    Tap(title, kUp);
    Tap(title, kDown);
    Key(kPauseB, true);
    Frames(title, 1);
    Key(kPauseB, false);
    EXPECT_EQ(title.state(), PartTitleClass::kMainMenu);
    // 3 carried + 2 steps: one more sequence, one step left over.
    EXPECT_EQ(gs->option.voiceCount, 8u);
    EXPECT_EQ(gs->option.voiceQuarters, 1);
    std::vector<uint8_t> opt = ReadFileBytes(dir.file("Option.dat"));
    ASSERT_EQ(opt.size(), OptionRecord::kSize);
    EXPECT_EQ(opt[268], 8);
    EXPECT_EQ(opt[272], 1);

    // Once the menu has faded in from white the backdrop's sky shows at the top-left corner.
    Frames(title, 120);
    uint32_t sky = TargetPixel(3, 3) & 0xFFFFFF;
    EXPECT_LT(sky >> 16, 0x40u);
    EXPECT_GT(sky & 0xFF, 0x30u);
    // And the ground at the bottom.
    uint32_t ground = TargetPixel(3, 476) & 0xFFFFFF;
    EXPECT_GT((ground >> 8) & 0xFF, ground & 0xFF);
}

TEST_F(TitleScene, ThePortraitsWaitUnmadeWhileTheTitleRunsAndTeamSelectMakesThem)
{
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    portraits->Join();
    portraits->Release();
    auto source = std::make_shared<CountingPortraits>();
    portraits->SetSource(source);
    TitleProbe title(1);
    Frames(title, 1);
    ASSERT_TRUE(portraits->hasPortraits()) << "the title starts the loader";
    portraits->Join();
    Frames(title, 30);
    EXPECT_EQ(source->uploads, 0) << "no texture while the title runs";
    portraits->Pump();  // team select's first frame
    EXPECT_EQ(source->uploads, TeamSelectCharaGraphic::kUploadsPerPump);
    EXPECT_NE(portraits->GetTex(30), nullptr);
}

TEST_F(TitleScene, BackFromTheNetworkMenuOpensOnTheMenuAndQuitIsTheLastRow)
{
    TitleProbe title(15);
    Frames(title, 1);
    EXPECT_EQ(title.state(), PartTitleClass::kMainMenu);
    Frames(title, 40);
    Tap(title, kDown);
    int r = Tap(title, kEnter);
    EXPECT_EQ(r, 0);
    r = Frames(title, 30);
    EXPECT_EQ(r, 15);  // the network menu after the curtain
    EXPECT_EQ(title.state(), PartTitleClass::kNetworkMenu);
}

TEST_F(TitleScene, OptionsBindKeysAndLeavingWritesTheSettingsFiles)
{
    TitleProbe title(15);
    Frames(title, 41);
    Tap(title, kDown);
    Tap(title, kDown);
    Tap(title, kEnter);
    Frames(title, 25);
    ASSERT_EQ(title.state(), PartTitleClass::kKeyConfig);
    Tap(title, kRight);  // effects volume 6
    Tap(title, kDown);
    Tap(title, kDown);
    Tap(title, kDown);
    Tap(title, kEnter);  // the key page
    Tap(title, kRight);  // player 1
    Tap(title, kEnter);  // start a keyboard capture
    for (int code : {17, 31, 30, 32, 36, 37, 38, 57, 25}) Tap(title, code);  // W S A D J K L Space P
    Tap(title, kLeft);   // back position
    Tap(title, kEnter);  // close the page
    Key(kEsc, true);
    Frames(title, 1);
    Key(kEsc, false);
    Frames(title, 15);
    EXPECT_EQ(title.state(), PartTitleClass::kMainMenu);

    std::vector<uint8_t> key = ReadFileBytes(dir.file("Key.dat"));
    ASSERT_EQ(key.size(), 56u);
    const uint8_t codes[9] = {17, 31, 30, 32, 36, 37, 38, 57, 25};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(key[static_cast<size_t>(4 + i)], codes[i]) << i;
    EXPECT_EQ(gs->keyConfig[0].codes[0], 17);
    std::vector<uint8_t> opt = ReadFileBytes(dir.file("Option.dat"));
    ASSERT_EQ(opt.size(), OptionRecord::kSize);
    EXPECT_EQ(opt[264], 6);  // effects volume one up
    EXPECT_EQ(ReadFileBytes(dir.file("Option2.dat")).size(), Option2Record::kSize);
}

TEST_F(TitleScene, EscHeldToLeaveASubMenuDoesNotQuit)
{
    struct Case {
        int downs;  // rows down from the first to the entry
        int state;
    };
    for (const Case c : {Case{0, PartTitleClass::kGameSetup}, Case{2, PartTitleClass::kKeyConfig}}) {
        TitleProbe title(15);
        Frames(title, 41);
        for (int i = 0; i < c.downs; ++i) Tap(title, kDown);
        Tap(title, kEnter);
        Frames(title, 25);
        ASSERT_EQ(title.state(), c.state);
        // Esc backs out and is still held for a moment after the main menu is back.
        Key(kEsc, true);
        Frames(title, 40);
        EXPECT_EQ(title.state(), PartTitleClass::kMainMenu) << c.state;
        Key(kEsc, false);
        Frames(title, 2);
        EXPECT_EQ(title.quits, 0) << c.state;
        // A new Esc in the main menu still ends the program.
        Tap(title, kEsc);
        EXPECT_EQ(title.quits, 1) << c.state;
    }
}

TEST_F(TitleScene, AnEscStillHeldFromTheSceneBeforeDoesNotQuit)
{
    // From the start-up scene the title opens on its intro, from the network menu on its main menu.
    for (int from : {1, 15}) {
        SCOPED_TRACE(from);
        Key(kEsc, true);
        TitleProbe title(from);
        Frames(title, 30);
        EXPECT_EQ(title.quits, 0);
        Key(kEsc, false);
        Frames(title, 2);
        EXPECT_EQ(title.quits, 0);
        Tap(title, kEsc);
        EXPECT_EQ(title.quits, 1);
    }
}

TEST_F(TitleScene, StartingATournamentHandsOverToTeamSelect)
{
    gs->humanPlayers = 1;
    TitleProbe title(15);
    Frames(title, 41);
    Tap(title, kEnter);
    Frames(title, 25);
    ASSERT_EQ(title.state(), PartTitleClass::kGameSetup);
    Tap(title, kDown);
    Tap(title, kRight);  // two players
    EXPECT_EQ(gs->humanPlayers, 2);
    EXPECT_EQ(gs->cpuPlayers, 2);
    Tap(title, kUp);
    Tap(title, kUp);  // row 13
    int r = Tap(title, kEnter);
    for (int i = 0; i < 20 && r == 0; ++i) r = Frames(title, 1);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(gs->seatKeys[1], gs->keyConfig[1]);
}

// The prologue's caption is centred on (426, 404) and 74 high, so it reaches up to y 367 over the
// bottom of the strip's window (0, 76, 852 x 328). The frame's lower gold rule runs above it, whole
// across the screen, the caption's columns too.
TEST_F(TitleScene, ThePrologueCaptionStandsBelowTheFramesLowerRule)
{
    TitleProbe title(1);
    Frames(title, 1);
    for (int i = 0; i < 600 && title.state() == PartTitleClass::kIntro; ++i) Frames(title, 1);
    ASSERT_EQ(title.state(), PartTitleClass::kPrologue);
    Frames(title, 300);  // the first caption is up, opaque
    const uint32_t gold = 0xF0C860;
    int rule = -1;
    for (int y = 300; y < 367 && rule < 0; ++y)
        if ((TargetPixel(100, y) & 0xFFFFFF) == gold && (TargetPixel(426, y) & 0xFFFFFF) == gold &&
            (TargetPixel(700, y) & 0xFFFFFF) == gold)
            rule = y;
    EXPECT_GE(rule, 300);
    // The caption's top edge is its own, not the rule's.
    EXPECT_NE(TargetPixel(426, 367) & 0xFFFFFF, gold);
}
