// The race camera rules, its never-receding x and section limits, the variant course's hazards
// (traps, pillars, conveyors, the fading stage) with their draws, and pixel checks of a curtain
// and a runner ring.
#include <gtest/gtest.h>

#include <array>

#include "TestSupport.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/PartAthletic1.h"
#include "platform/D3DDeviceData.h"
#include "chara/CharaParam.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/StageHolder.h"

namespace {

// One row of the camera height table: section and variant pick the rule, camY is the height before
// the call, leaderX and refY are the arguments, and expected is the height returned.
struct CamCase {
    int16_t section;
    uint32_t variant;
    float camY, leaderX, refY, expected;
};

class RaceCameraY : public ::testing::TestWithParam<CamCase> {};

TEST_P(RaceCameraY, Rules)
{
    const CamCase& c = GetParam();
    PartAthletic1 race;
    race.section = c.section;
    race.SetVariant(c.variant);
    // The moving rules work from the height the camera already has, so cam[1] must be set before
    // the call. In plain section 9, 512 becomes 508 while 66 becomes 64, because the step of 4 is
    // cut short at the target.
    race.cam[1] = c.camY;
    EXPECT_FLOAT_EQ(race.GetCameraY(c.leaderX, c.refY), c.expected);
}

// The ramp of plain section 1 is linear between leaderX 192 and 960: 576 lies 384 of 768 along it,
// so -96 has climbed half of its 96 and gives -48. A camera already past that value keeps its own,
// as -20 does. Y grows downwards, so the climb lowers the number and the descent raises it.
INSTANTIATE_TEST_SUITE_P(
    Sections, RaceCameraY,
    ::testing::Values(
        CamCase{2, 0, 77, 500, 0, 32},            // a constant
        CamCase{4, 0, 0, 500, 0, 8},
        CamCase{1, 0, 5, 192, 0, -96},            // ramp: up to 192 the low end
        CamCase{1, 0, -96, 960, 0, 0},            // from 960 the top
        CamCase{1, 0, -96, 576, 0, -48},          // half-way
        CamCase{1, 0, -20, 576, 0, -20},          // never back down
        CamCase{9, 0, 512, 0, -448, 508},         // climb: 4 a tick toward 64
        CamCase{9, 0, 66, 0, -448, 64},
        CamCase{9, 0, 386, 0, -128, 384},         // toward 384 at -128
        CamCase{9, 0, 100, 0, -384, 100},         // above the target already: it stays
        CamCase{9, 0, 300, 0, -100, 300},         // below -128: min(512, c)
        CamCase{9, 0, 600, 0, -100, 512},
        CamCase{2, 1, 0, 0, 616, 4},              // descent: 4 a tick toward 416
        CamCase{2, 1, 95, 0, 300, 96},
        CamCase{2, 1, 300, 0, 456, 300},          // never rises
        CamCase{2, 1, 50, 0, 200, 50},
        CamCase{2, 1, -5, 0, 200, 0},
        CamCase{12, 1, -272, 0, -400, 0},         // drop: the start's -272 becomes 0
        CamCase{12, 1, 0, 0, -336, 4},
        CamCase{12, 1, 270, 0, 0, 272},
        CamCase{12, 1, 300, 0, 0, 300},
        CamCase{9, 1, 40, 0, 0, 0}),              // the variant's plain constant
    [](const ::testing::TestParamInfo<CamCase>& info) {
        // Several rows share a section and a variant, so the row index is added to keep the test
        // names unique, which gtest requires.
        return "section" + std::to_string(info.param.section) + "_variant" + std::to_string(info.param.variant) +
               "_row" + std::to_string(info.index);
    });

TEST(RaceCamera, OffsetsAndLimits)
{
    PartAthletic1 race;
    race.section = 9;
    EXPECT_FLOAT_EQ(race.GetSectionOffsetY(1), 512.0f);
    EXPECT_FLOAT_EQ(race.GetSectionOffsetY(0), 0.0f);
    EXPECT_FLOAT_EQ(race.GetCameraLimitX(), 16.0f);
    race.section = 1;
    EXPECT_FLOAT_EQ(race.GetSectionOffsetY(0), -96.0f);
    race.SetVariant(1);
    race.section = 12;
    // This -272 is the height that the first drop row of the table above starts from.
    EXPECT_FLOAT_EQ(race.GetSectionOffsetY(1), -272.0f);
    EXPECT_FLOAT_EQ(race.GetSectionOffsetY(0), 0.0f);
    race.section = 0;
    // The limit depends on the variant as well as the section: 588 here, against 748 for section 0
    // of the plain course in the next test.
    EXPECT_FLOAT_EQ(race.GetCameraLimitX(), 588.0f);
}

// The steps share one race object on purpose, since each expectation depends on the cam[0] left by
// the update before it.
TEST(RaceCamera, XNeverFallsWithinASectionAndStopsAtTheLimit)
{
    PartAthletic1 race;
    race.section = 0;
    std::array<CharaStatus, 12> st{};
    st[2].active = 1;
    st[2].x = 1000.0f;
    st[6].active = 1;   // an extra group's body leads too
    st[6].x = 900.0f;
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[0], 400.0f);
    st[2].x = 500.0f;   // the leader falls back
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[0], 400.0f);
    // With no active body there is no leader to follow, and the camera must hold its place instead
    // of jumping to a default.
    st[2].active = 0;
    st[6].active = 0;   // nobody in play
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[0], 400.0f);
    st[1].active = 1;
    st[1].x = 2000.0f;
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[0], 748.0f);  // plain section 0's limit
    // A section change may pull the camera back: the limit of section 3 wins over the rule that x
    // does not fall, so 748 drops to 428.
    race.section = 3;
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[0], 428.0f);
    // The sweep starts from the 428 left by section 3 and moves the leader from 0 up in steps of
    // 37, past the point where the limit of 748 takes over.
    for (float x = 0; x < 3000; x += 37) {
        const float before = race.cam[0];
        st[1].x = x;
        race.section = 0;
        race.UpdateCamera(st);
        // The lower bound is the smaller of the old position and 748, so being held at the limit
        // does not count as falling back.
        EXPECT_GE(race.cam[0], before < 748.0f ? before : 748.0f);
    }
}

TEST(RaceCamera, ReferenceIsTheHighestBodyOrTheLowestInTheFallingSections)
{
    PartAthletic1 race;
    race.section = 9;  // the climb reads the highest body
    race.cam[1] = 512.0f;
    std::array<CharaStatus, 12> st{};
    st[0].active = 1;
    st[0].y = 0.0f;
    st[3].active = 1;
    // The highest body has the smallest y. Reading -460 starts the climb toward 64 and gives 508;
    // reading the other body's 0 would have left the camera at 512.
    st[3].y = -460.0f;
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[1], 508.0f);
    race.SetVariant(1);
    race.section = 2;  // the descent reads the lowest body
    race.cam[1] = 0.0f;
    // Now the largest y counts: 700 against -460 starts the descent, which moves 4 from 0.
    st[0].y = 700.0f;
    race.UpdateCamera(st);
    EXPECT_FLOAT_EQ(race.cam[1], 4.0f);
}

// ---------------------------------------------------------------- hazards

class RaceHazards : public ::testing::Test {
protected:
    // The attack and effect lists are shared by the whole process, so they are emptied before each
    // test. The variant course is chosen here because the hazards belong to it, and the fixed seed
    // makes the draws repeatable.
    void SetUp() override
    {
        AttackList::GetInstance()->Reset();
        EffectManager::GetInstance()->Clear();
        race.SetVariant(1);
        GameRandom::Seed(5);
    }
    // The characters are set up again as well, because the conveyor test fills the teams and moves
    // the bodies.
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        EffectManager::GetInstance()->Clear();
        CharaManager::GetInstance()->Setup();
    }
    // Builds an active body at x and z; the other fields, height and state among them, keep the
    // defaults of CharaStatus.
    static CharaStatus Runner(float x, float z)
    {
        CharaStatus s;
        s.active = 1;
        s.x = x;
        s.z = z;
        return s;
    }
    // Collects the linked list into a vector of borrowed pointers. They are meant to be used
    // before the next Clear of the list.
    std::vector<AttackData*> Attacks()
    {
        std::vector<AttackData*> out;
        for (AttackData* a = AttackList::GetInstance()->Head(); a; a = a->next) out.push_back(a);
        return out;
    }
    PartAthletic1 race;
};

TEST_F(RaceHazards, PlainCourseAndQuietSectionsChangeNothingAndDrawNothing)
{
    std::array<CharaStatus, 4> st{Runner(200, 200), Runner(400, 200), Runner(0, 0), Runner(0, 0)};
    for (uint32_t v : {0u, 1u}) {
        race.SetVariant(v);
        for (int16_t s : {0, 1, 2, 3, 6, 11}) {
            // The variant's section 3 has ground traps and its section 11 has pillars, so these
            // are not quiet there; the plain course runs through all six sections.
            if (v == 1 && (s == 3 || s == 6 || s == 11)) continue;
            race.section = s;
            race.SetupSection();
            // The state is taken after SetupSection, so the comparison covers the draws of the
            // updates alone. An equal state after 50 ticks shows that no random number was used.
            const uint32_t before = GameRandom::State();
            for (int t = 0; t < 50; ++t) race.UpdateGimmick(st);
            EXPECT_EQ(GameRandom::State(), before);
            EXPECT_TRUE(Attacks().empty());
        }
    }
    race.SetVariant(0);
    race.section = 10;
    race.SetupSection();
    EXPECT_EQ(race.courseTimer, 150);
}

TEST_F(RaceHazards, GroundTrapsDrawOnlyWithARunnerOnAnIdleTrapBurstAt20AndRestAt120)
{
    race.section = 3;
    race.SetupSection();
    EXPECT_FLOAT_EQ(race.gimmickPos[2][0], 552.0f);
    std::array<CharaStatus, 4> nobody{};
    const uint32_t before = GameRandom::State();
    for (int t = 0; t < 100; ++t) race.UpdateGimmick(nobody);
    EXPECT_EQ(GameRandom::State(), before);
    // A runner on trap 0: every idle trap flips a coin, and one is armed in any case.
    std::array<CharaStatus, 4> st{Runner(200, 200), CharaStatus{}, CharaStatus{}, CharaStatus{}};
    race.UpdateGimmick(st);
    EXPECT_NE(GameRandom::State(), before);
    // More than one trap can win its coin, and the loop keeps the last one found. The assertion
    // below must stop the test at -1 before the value is turned into an index.
    int armed = -1;
    for (int j = 0; j < 5; ++j)
        if (race.gimmickOn[static_cast<size_t>(j)]) armed = j;
    ASSERT_GE(armed, 0);
    const size_t k = static_cast<size_t>(armed);
    // The losers cool down for 30 ticks.
    for (int j = 0; j < 5; ++j) {
        if (!race.gimmickOn[static_cast<size_t>(j)]) {
            EXPECT_EQ(race.gimmickCount[static_cast<size_t>(j)], -30);
        }
    }
    // The runner leaves at once: an armed trap has to run through its burst and rest with nobody
    // on it.
    std::array<CharaStatus, 4> away{};
    int burstAt = -1, disarmAt = -1;
    for (int t = 1; t <= 130; ++t) {
        // Emptying the list before each update leaves just the attacks made in that tick.
        AttackList::GetInstance()->Clear();
        race.UpdateGimmick(away);
        for (AttackData* a : Attacks()) {
            // Other traps may be armed too, so the burst is recognised by its left edge, 32 left
            // of the trap's x; for trap 2 at 552 that is 520.
            if (a->x1 == race.gimmickPos[k][0] - 32.0f) {
                // This is overwritten at each burst seen, so a final value of 20 also rules out a
                // later burst of this trap at another count.
                burstAt = race.gimmickCount[k];
                EXPECT_FLOAT_EQ(a->damage, 15.0f);
                EXPECT_EQ(a->attackId, 0);
                EXPECT_EQ(a->hitRule, 12u);
                EXPECT_FLOAT_EQ(a->knockBackY, -6.8f);
            }
        }
        if (disarmAt < 0 && race.gimmickOn[k] == 0) disarmAt = t;
    }
    EXPECT_EQ(burstAt, 20);
    EXPECT_EQ(disarmAt, 120);
    EXPECT_EQ(race.gimmickOn[k], 0);  // idle again from 120
    // The loop runs ten ticks past the disarming, and the count is still 0: a trap that has burst
    // goes back to idle without the -30 that the losers get.
    EXPECT_EQ(race.gimmickCount[k], 0);
}

TEST_F(RaceHazards, PillarsPulseThirtyTimesWithLinkedIdsThenRestFor300)
{
    race.section = 11;
    race.SetupSection();
    // Twenty effects at two a pillar means ten pillars.
    EXPECT_EQ(EffectManager::GetInstance()->Effects().size(), 20u);  // two sparkles per pillar
    std::array<CharaStatus, 4> st{Runner(548, 256), CharaStatus{}, CharaStatus{}, CharaStatus{}};
    race.UpdateGimmick(st);
    ASSERT_EQ(race.gimmickOn[0], 1);
    std::array<CharaStatus, 4> away{};
    std::vector<uint16_t> ids, links;
    for (int t = 0; t < 130; ++t) {
        // Without this an attack left in the list would be collected again in the next tick, and
        // the ids would no longer stand for one pulse each.
        AttackList::GetInstance()->Clear();
        race.UpdateGimmick(away);
        for (AttackData* a : Attacks()) {
            ids.push_back(a->attackId);
            links.push_back(a->lockKeys[0]);
            EXPECT_FLOAT_EQ(a->damage, 5.0f);
            EXPECT_EQ(a->hitRule, 2u);
            EXPECT_EQ(a->victimDefenceMode, 3);
        }
    }
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(links[0], kNoEntry);
    // Every pulse carries the id of the one before it as its first lock key, and the first carries
    // kNoEntry, so the thirty attacks form one unbroken chain.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(links[i], ids[i - 1]);
    EXPECT_EQ(race.gimmickOn[0], 0);
    // The rest counts up from -300, so a value under -250 means that the pulses ended less than 50
    // ticks before the loop did.
    EXPECT_LT(race.gimmickCount[0], -250);
    // Resting: a runner on it does not arm it.
    race.UpdateGimmick(st);
    EXPECT_EQ(race.gimmickOn[0], 0);
}

TEST_F(RaceHazards, ConveyorsPushGroundedRunnersOnly)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], CharaName::Tavra, -1, 0);
        cm->teams[t].memberInPlay = 0;
    }
    cm->SetupEvent();
    StageHolder* stages = StageHolder::GetInstance();
    stages->Release();
    ASSERT_TRUE(stages->Create(1));
    // The stage loaded here must be the one for section 9 of the variant course, which the fixture
    // has already chosen for the race.
    stages->LoadRaceStage(9, 1);
    race.section = 9;
    race.SetupSection();
    EXPECT_FLOAT_EQ(race.objectValue[0], 224.0f);
    // Writes straight into the manager's own status, so it has to run before the copies in st are
    // taken.
    auto place = [&](int i, float x, float z, uint8_t airborne, int32_t state) {
        CharaStatus& s = cm->GetData(i)->status;
        s.active = 1;
        s.x = x;
        s.z = z;
        s.airborne = airborne;
        s.state = state;
    };
    place(0, 200, 320, 0, 3);     // on object 0 (pushes right)
    place(1, 480, 320, 1, 3);     // on object 1, in the air
    place(2, 500, 320, 0, 65);    // on object 1, vanishing
    place(3, -50, 250, 0, 0);     // on object 4 (pushes left)
    std::array<CharaStatus, 4> st{};
    for (int i = 0; i < 4; ++i) cm->GetStatus(st[static_cast<size_t>(i)], i);
    race.UpdateGimmick(st);
    // The race was given copies, but the push shows up in the manager's data: 200 becomes 202 and,
    // on the belt to the left, -50 becomes -52. The airborne and the vanishing runner stay where
    // they were.
    EXPECT_FLOAT_EQ(cm->GetData(0)->status.x, 202.0f);
    EXPECT_FLOAT_EQ(cm->GetData(1)->status.x, 480.0f);
    EXPECT_FLOAT_EQ(cm->GetData(2)->status.x, 500.0f);
    EXPECT_FLOAT_EQ(cm->GetData(3)->status.x, -52.0f);
    EXPECT_EQ(race.objectState[0], 4);
    EXPECT_EQ(race.objectState[3], -4);
    EXPECT_EQ(race.courseTimer, 100);
    EXPECT_EQ(race.courseCycleA, 2);
    // TearDown does not touch the stage holder, so the test gives its stage back itself.
    stages->Release();
}

TEST_F(RaceHazards, SectionEightFadesTheStageOutAndBack)
{
    race.section = 8;
    race.SetupSection();
    std::array<CharaStatus, 4> st{};
    StageHolder* stages = StageHolder::GetInstance();
    race.UpdateGimmick(st);
    EXPECT_EQ(stages->BackgroundAlpha(), 250);
    int invisibleAt = -1, backAt = -1;
    // One update has already run, so t starts at 2 and equals the total number of updates.
    for (int t = 2; t < 300; ++t) {
        race.UpdateGimmick(st);
        if (invisibleAt < 0 && stages->BackgroundAlpha() == 0) invisibleAt = t;
        // The alpha also starts at 255, so the return is looked for only after the stage has been
        // invisible.
        if (invisibleAt > 0 && backAt < 0 && stages->BackgroundAlpha() == 255) backAt = t;
    }
    // At 5 a tick, 51 ticks take away exactly 255. The fade value goes on to 605 at tick 121, and
    // the way back to 0 takes another 121 ticks, which gives 242.
    EXPECT_EQ(invisibleAt, 51);
    EXPECT_EQ(backAt, 242);  // up to 605 by tick 121, then down 5 a tick
    // The stage holder outlives the test, so full alpha is put back for whatever runs next.
    stages->SetBackgroundAlpha(255);
}

// ---------------------------------------------------------------- pixels

class RacePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetZWriteEnable(true);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        // The target is cleared after Begin, so that the clear lands in it. White lets the black
        // curtains show up as a low red value.
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFFFFFFFF, 1.0f);
        CharaManager::GetInstance()->Setup();
    }
    void TearDown() override
    {
        r->ResetRenderTarget();
        CharaManager::GetInstance()->Setup();
    }
    uint32_t At(int x, int y)
    {
        // Draws may still be waiting in the batch, so they are flushed before the pixel is read.
        r->Flush();
        return r->ReadPixels(x, y, 1, 1).at(0);
    }
    static int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
    RenderClass* r = nullptr;
    ErrorRecorder errors;
};

TEST_F(RacePixels, StartCurtainAtFrame16RunsBlackToClearOverTheLeftHalf)
{
    PartAthletic1 race;
    race.stateFrame = 16;
    race.DrawSectionStart();
    EXPECT_LT(Red(At(2, 200)), 12);           // opaque black at the left edge
    // The gradient spans 0 to 426, so 213 is its middle and white shows through at about half of
    // 255. The tolerance leaves room for rounding and filtering.
    EXPECT_NEAR(Red(At(213, 200)), 128, 14);  // half-way across the gradient
    EXPECT_GT(Red(At(424, 200)), 243);        // clear at 426
    EXPECT_GT(Red(At(600, 200)), 250);
    EXPECT_GT(Red(At(100, 420)), 250);        // below the play field nothing is drawn
}

TEST_F(RacePixels, ClearCurtainCoversTheScreenAt24)
{
    PartAthletic1 race;
    race.stateFrame = 24;  // x0 = -426: the gradient has left, the black fills the field
    race.DrawSectionClear();
    for (int x : {2, 300, 600, 849}) EXPECT_LT(Red(At(x, 100)), 8) << x;
}

TEST_F(RacePixels, AnArrivedRunnerGetsItsRing)
{
    PartAthletic1 race;
    race.LoadSheets();
    // Without the sheet there would be no ring to find, so the test stops here instead of failing
    // on the pixels.
    ASSERT_NE(race.partsSet->tex->texture, nullptr);
    // The white of SetUp would swallow an additive draw, as adding light to 255 changes nothing;
    // on black any light shows.
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF000000, 1.0f);
    CharaStatus& s = CharaManager::GetInstance()->GetData(1)->status;
    s.active = 1;
    s.out = 1;
    s.x = 300.0f;
    s.y = 0.0f;
    s.z = 200.0f;
    s.stateFrame = 0;
    race.DrawRunnerMarks();
    // The ring is centred at (x + 8, y + z + 24 - 38) = (308, 186); its halves are 128 wide with a
    // band near the rim, drawn additively at alpha 80.
    const uint32_t centre = At(308, 186);
    EXPECT_LT(Red(centre) + static_cast<int>(centre & 0xFF), 10);  // nothing in the middle
    int lit = 0;
    // Looks for the band along a row 60 above the centre and a column 60 left of it. Each has 129
    // pixels, and counting the lit ones avoids tying the test to exact positions.
    for (int dx = -64; dx <= 64; ++dx) {
        const uint32_t c = At(308 + dx, 186 - 60);
        if ((c & 0xFFFFFF) != 0) ++lit;
    }
    for (int dy = -64; dy <= 64; ++dy) {
        const uint32_t c = At(308 - 60, 186 + dy);
        if ((c & 0xFFFFFF) != 0) ++lit;
    }
    EXPECT_GT(lit, 6);
    // Outside the ring's square nothing changes.
    EXPECT_EQ(At(308 + 90, 186) & 0xFFFFFF, 0u);
}

}  // namespace
