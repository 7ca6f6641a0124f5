// The race scene: loading, the frame with its one simulation pass, the count-in, the race rules with
// the time-up lightning, the section switch, the pause before a section, and the results.
#include "events/PartAthletic1.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "chara/CharaRaceAction.h"
#include "cpu/RaceCPUData.h"
#include "events/RaceSections.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"
#include "scenes/PauseMenu.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/StageHolder.h"
#include "world/StageMoveQuery.h"

namespace {

// Indexed by how many runners had already finished, so the first one home takes entry 0. A runner
// who leaves the course in the final section also draws from the final table, indexed by the
// runners still going.
constexpr int16_t kSectionPoints[4] = {20, 10, 6, 1};
constexpr int16_t kFinalPoints[4] = {100, 50, 30, 10};
constexpr int kFinalSection = 12;
constexpr int kSeGong = 10, kSeFalseStart = 16, kSeCourseOut = 20, kSeGoal = 21;
constexpr int kReadyPose = 67, kStandPose = 0, kHopBack = 68, kEnterFalling = 9, kEnterRunning = 3;

struct Cell {
    float x, y, w, h;
};

// A sheet of image.npf into an effect set with its cells; the set is kept (empty) when it is missing.
std::unique_ptr<EffectSet> LoadSheet(const char16_t* name, std::initializer_list<Cell> cells)
{
    auto set = std::make_unique<EffectSet>();
    set->tex = std::make_unique<TexData>();
    if (RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", name, &set->tex->texture, 0, 0, 0))
        set->tex->GetSize();
    set->tex->InitRect(static_cast<uint32_t>(cells.size()));
    uint32_t i = 0;
    // Cells are numbered in list order, and the animations below refer to them by that number, so
    // inserting a cell in the middle shifts every later reference.
    for (const Cell& c : cells) set->tex->SetRect(c.x, c.y, c.w, c.h, i++);
    return set;
}

// Appends one single-cell animation per listed cell. An animation's index therefore depends on how
// many were pushed before it, and the order of calls matters.
void OneFrameAnims(EffectSet& set, std::initializer_list<uint16_t> cells, uint16_t duration)
{
    for (uint16_t c : cells) set.anims.push_back(EffectAnim{{{c, duration}}});
}

// Asked at the start line, to tell a runner who ran over it from a body that is past it in some
// other state.
bool IsMoving(int32_t state)
{
    return state == 3 || state == 7 || state == 24 || state == 25 || state == 26 || state == 27;
}

}  // namespace

PartAthletic1::PartAthletic1() = default;

PartAthletic1::~PartAthletic1()
{
    thunderSet.reset();
    partsSet.reset();
    courseSet.reset();
    if (sectionMap) sectionMap->Release();
    sectionMap.reset();
}

// The table argument is ignored: the points come from what ApplyRules noted in the final section.
// The mask keeps the index within 0..3.
int PartAthletic1::BoardPlacePoints(int seat, const int* /*table*/) const
{
    return finalPlacePoints[static_cast<size_t>(seat & 3)];
}

void PartAthletic1::ReadVariant()
{
    const GameSetting* gs = GameSetting::GetInstance();
    const uint16_t e = gs->progress.eventIndex, r = gs->progress.round;
    // The rules were checked when the race loaded: both indices lie inside the table.
    variant_ = e < RuleBlock::kSlots && r < RuleBlock::kMaxRounds ? gs->rules.roundVariant[e][r] : 0;
}

// Loading takes one call and moves on to the count-in. Then the race alternates between running,
// closing a section and resuming in the next one, until the final section leads to the results.
// Those five states share Frame, which does the state's own work first and the simulation
// afterwards.
int PartAthletic1::Run()
{
    switch (subState) {
    case kLoad:
        Load();
        return loadExit;
    case kRaceReady:
    case kRaceRun:
    case kChangeSection:
    case kResume:
    case kFinish: return Frame();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

// ---------------------------------------------------------------- loading

void PartAthletic1::LoadSheets()
{
    partsSet = LoadSheet(u"raceparts.bmp", {{0, 0, 64, 480}, {64, 0, 64, 480}, {128, 0, 128, 128}, {128, 128, 128, 128}});
    thunderSet = LoadSheet(u"thunder.bmp", {{0, 0, 124, 480},
                                            {124, 0, 124, 480},
                                            {248, 0, 124, 480},
                                            {372, 0, 124, 480},
                                            {496, 0, 108, 86},
                                            {496, 86, 108, 86},
                                            {496, 172, 108, 86}});
    EffectAnim bolt;
    // Nine frames of 3 make 27, which fits within the life of 28 that Strike gives the effect. It
    // is the first animation of this set, so Strike asks for index 0.
    for (uint16_t c : {0, 1, 2, 3, 1, 2, 3, 0, 3}) bolt.frames.push_back({c, 3});
    thunderSet->anims.push_back(bolt);
    const std::initializer_list<Cell> common = {{2, 2, 124, 124},   {130, 2, 124, 124}, {258, 2, 112, 109},
                                                {0, 208, 64, 48},   {64, 176, 90, 26},  {155, 177, 71, 16}};
    if (variant_ == 0) {
        courseSet = LoadSheet(u"raceparts2-1.bmp", common);
        OneFrameAnims(*courseSet, {0, 1, 2}, 1000);
        return;
    }
    courseSet = LoadSheet(u"raceparts2-2.bmp",
                          {{2, 2, 124, 124},   {130, 2, 124, 124},  {258, 2, 112, 109},  {0, 208, 64, 48},
                           {65, 193, 62, 62},  {129, 193, 62, 62},  {193, 193, 62, 62},  {257, 193, 62, 62},
                           {321, 193, 62, 62}, {64, 256, 96, 96},   {0, 192, 64, 64},    {0, 128, 64, 64},
                           {1, 353, 126, 126}, {129, 353, 126, 126}, {160, 256, 96, 96}, {256, 256, 96, 96},
                           {257, 353, 98, 114}, {0, 256, 64, 96},   {320, 128, 64, 64},  {64, 128, 64, 64},
                           {128, 128, 64, 64}, {192, 128, 64, 64},  {256, 128, 64, 64},  {373, 1, 10, 61}});
    OneFrameAnims(*courseSet, {0, 1, 2}, 10000);
    EffectAnim trap;
    // Runs out to cell 8 and back in eight steps of 6, 48 in total, and then rests on cell 4 for a
    // long hold.
    for (uint16_t c : {4, 5, 6, 7, 8, 7, 6, 5}) trap.frames.push_back({c, 6});
    trap.frames.push_back({4, 10000});
    courseSet->anims.push_back(trap);
    // With the three still cells and the trap already pushed, these five become animations 4 to 8.
    OneFrameAnims(*courseSet, {9, 12, 13, 14, 15}, 10000);
}

void PartAthletic1::Load()
{
    // Tested before anything is set up. On a mismatch subState stays at loading and Run hands back
    // the title scene.
    if (!RulesFitEvent(kRaceScene)) {
        loadExit = kTitleScene;
        return;
    }
    // Has to come before the entry lookup, the stage, the routes and the course sheet, which are
    // all picked by variant_.
    ReadVariant();
    specialBgm = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->SetupEvent();
    if (section != 0) {
        // Started at a later section (a test or the debug start): the runners stand at its entry.
        const RaceEntry& entry = RaceSections::Entry(section, variant_);
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm->GetStatus(s, i);
            s.x = entry.x;
            s.y = entry.y;
            // The entry depth is cut into four equal lanes and each runner gets the middle of one:
            // a range of 0 to 80 gives 10, 30, 50 and 70.
            s.z = entry.entryLow + (entry.entryHigh - entry.entryLow) * (static_cast<float>(i) + 0.5f) / 4.0f;
            s.facing = variant_ != 0 && section == 10 ? 0 : 1;
            cm->SetStatus(s, i);
        }
        cam[1] = GetSectionOffsetY(1);
    }
    LoadMemberSheets();
    for (int seat = 0; seat < 4; ++seat) {
        CharaParam p;
        cm->GetParam(p, seat);
        // One such character in any seat is enough, and the choice then overrides the layout's own
        // music.
        if (p.charaId == CharaName::Oru) specialBgm = 1;
    }
    StageHolder* stages = StageHolder::GetInstance();
    if (stages->Create(1)) stages->LoadRaceStage(section, variant_);
    RaceCPUData* routes = RaceCPUData::GetInstance();
    if (routes->Create(1)) routes->Load(section, variant_);
    sectionMap = std::make_unique<TexData>();
    RaceSections::LoadSectionMap(*sectionMap, section, variant_);

    EffectManager* effects = EffectManager::GetInstance();
    effects->Clear();
    if (effects->InitTexTable(2)) effects->LoadTex();

    LoadHudPictures(5);
    TexData& gauge = (*hudTex)[1];
    gauge.SetRect(688, 0, 164, 56, 16);
    gauge.SetRect(688, 224, 164, 56, 17);
    gauge.SetRect(688, 280, 164, 56, 18);
    gauge.SetRect(524, 256, 164, 64, 19);
    gauge.SetRect(524, 0, 164, 64, 20);
    chipTex = std::make_unique<TexData>();
    if (RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", u"charachip.bmp", &chipTex->texture, 0xFFFF00FF, 0, 0))
        chipTex->GetSize();
    chipTex->InitRect(1);
    chipTex->SetRect(0, 56, 28, 56, 0);
    LoadSheets();

    CreatePauseMenu();
    cam[0] = 0.0f;
    cam[1] = section != 0 ? GetSectionOffsetY(1) : 0.0f;
    AttackList::GetInstance()->Reset();
    GameClock::SleepMs(50);
    if (specialBgm)
        bgmStream = OpenStream(u"race02.wav", 20098);
    else
        bgmStream = OpenStream(variant_ == 0 ? u"race00.wav" : u"race01.wav", variant_ == 0 ? 9116 : 6300);
    GameClock::SleepMs(50);
    handOver = OpenStream(u"fanfare.wav", 29669);

    SoundManager::GetInstance()->LoadSE();
    ItemList::GetInstance()->InitTexture();
    ItemList::GetInstance()->Clear();
    ArmsList::GetInstance()->InitTexture();
    ArmsList::GetInstance()->Clear();

    drinkCount = 0;
    SetupSection();
    ApplyVolumes();
    FrameTimer::GetInstance()->Init();
    // Set at the end of a successful load, so the next call of Run enters Frame with everything in
    // place.
    subState = kRaceReady;
    timeLeft = kSectionTime;
    arrivalX.fill(0.0f);
}

// ---------------------------------------------------------------- the frame

int PartAthletic1::Frame()
{
    FrameTimer* timer = FrameTimer::GetInstance();
    // Until the timer grants a tick nothing below happens, so counters and rules advance at most
    // once per tick however often Run is called.
    if (!timer->Wait()) return 0;
    if (shownFrames < 0xFFFF) ++shownFrames;
    nextScene = 0;
    pads.fill(0);
    int next = 0;
    // A failed step ends the scene at once only while no fade is running; during a fade the frame
    // carries on and the fade decides the exit.
    if (!StepFrame(next, pads) && fadeLevel == 0) {
        SendFrame();
        return next;
    }

    // The state's own work.
    const int state = subState;
    // The switch works on the state the frame began in, and so do the pause and fade tests below.
    // The work may change subState, which SimulationPass reads afresh, so a new state takes effect
    // in this same frame's pass.
    switch (state) {
    case kRaceReady:
        if (ReadyWork()) return 0;
        break;
    case kRaceRun:
        if (RaceWork(next)) return next;
        break;
    case kChangeSection:
        // The frame that ends the race already runs its pass in this state, so 25 passes are
        // simulated before the switch. Paused frames do not count.
        if (stateFrame > 24) {
            // The switch: no drawing, no sending, the attack list kept, in this tick.
            SwitchSection();
            return 0;
        }
        break;
    case kResume:
        // Another 25 passes with the bodies held still. The intro counter then starts over for the
        // new section.
        if (stateFrame > 24) {
            stateFrame = 0;
            introFrame = 0;
            subState = kRaceRun;
            return 0;
        }
        break;
    case kFinish: FinishWork(next); break;
    default: break;
    }

    // The pause menu (the race checked it before its rules; the results have none).
    if (state != kRaceRun && state != kFinish && pauseMenu && pauseMenu->Update()) return kTitleScene;

    // The closing fade.
    if (fadeLevel >= kFadeEnd) {
        if (state == kFinish) {
            // The round's points were multiplied at tick 120: the write-back adds no placement
            // points and multiplies nothing more.
            return EndRound({0, 0, 0, 0, 0}, EventKind::Race);
        }
        NextPart(next);
        SendFrame();
        return next;
    }
    // A fade is started by setting the level to 1. From there it grows by itself each frame, and
    // the end test above sees the new value in the next frame.
    if (fadeLevel != 0 && fadeLevel < kFadeCap) fadeLevel = static_cast<uint16_t>(fadeLevel + kFadeStep);

    const bool paused = pauseMenu && pauseMenu->open;
    passRan_ = false;
    if (!paused) {
        SimulationPass();
        passRan_ = true;
    } else {
        // The pads were cleared at the top of the frame and no pass runs to fill them, so they are
        // read here on their own.
        CharaManager::GetInstance()->ReadPads(pads.data());
    }

    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) cm->GetStatus(statusCopy[static_cast<size_t>(i)], i);
    std::array<CharaStatus, kStatuses> all{};
    for (int g = -1; g < CharaManager::kGroups; ++g)
        for (int i = 0; i < 4; ++i) cm->GetStatus(all[static_cast<size_t>((g + 1) * 4 + i)], i, g);
    if (!paused) UpdateCamera(all);

    SendFrame();
    if (passRan_ && passObserver) passObserver();
    // Drawing can be left out for a tick, but the simulation and the sending above never depend on
    // it.
    if (timer->IsDraw()) DrawRace();
    // Emptied at the end of the frame because the rules may add a lightning attack before the
    // pass, and it must survive until ResolveAttacks has run.
    AttackList::GetInstance()->Clear();
    return nextScene;
}

// One tick of the world. The closing and resuming states count stateFrame here, so it stops while
// the pause menu is open; the results count theirs in FinishWork.
void PartAthletic1::SimulationPass()
{
    CharaManager* cm = CharaManager::GetInstance();
    const int state = subState;
    if (state == kChangeSection) {
        ++stateFrame;
        --courseAnim;
    }
    if (state == kResume) {
        ++stateFrame;
        return;
    }
    // From tick 160 of the results the world is frozen, but the pads are still read.
    if (state == kFinish && stateFrame >= 160) {
        cm->ReadPads(pads.data());
        return;
    }
    RaceCamera camera{cam[0], cam[1]};
    uint8_t input = 1;
    void* arg = nullptr;
    if (state == kRaceReady) {
        // The input argument stays 0 for the first 110 ticks of the count-in and becomes 1 in the
        // tick that also starts the ready pose.
        input = stateFrame >= 110 ? 1 : 0;
        arg = &camera;
    } else if (state == kRaceRun) {
        // The camera is passed during the count-in and the race; in the closing and results states
        // the argument stays null.
        arg = &camera;
    }
    cm->UpdateActions(input, arg, pads.data());
    if (state == kRaceRun || state == kChangeSection)
        for (int i = 0; i < 4; ++i) UpdateWaterEffect(i);
    ArmsList::GetInstance()->Update();
    std::array<CharaStatus, 4> st{};
    // Read after the actions and the weapons have moved, so the course devices work on this tick's
    // positions and not on statusCopy, which still holds the last frame's.
    for (int i = 0; i < 4; ++i) cm->GetStatus(st[static_cast<size_t>(i)], i);
    UpdateGimmick(st);
    ArmsList::GetInstance()->CheckAttacked();
    cm->AfterActions();
    cm->ResolveAttacks();
    cm->CheckOwnHits();
    ArmsList::GetInstance()->CheckOwnHit();
    ItemList::GetInstance()->Update(nullptr, 0);
    EffectManager::GetInstance()->Update();

    switch (state) {
    case kRaceReady:
        --courseAnim;
        ++stateFrame;
        ++introFrame;
        break;
    case kRaceRun:
        // Race time runs in this state alone: the count-in, the section switch and the pause cost
        // the runners nothing.
        --timeLeft;
        --courseAnim;
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- count-in

bool PartAthletic1::ReadyWork()
{
    // The count-in by stateFrame: weapons at 0, ready pose at 110, standing pose at 140, start
    // line watched from 141, music at 175, race from 181.
    CharaManager* cm = CharaManager::GetInstance();
    const int f = stateFrame;
    // While the pause menu holds the count-in, a frame's own steps run once: the weapons, the
    // music start and the poses are not repeated (and draw no extra random numbers).
    const bool fresh = readyWorkFrame_ != f;
    readyWorkFrame_ = f;
    if (fresh && f == 0) {
        ArmsList::GetInstance()->Clear();
        PlaceSectionArms();
    }
    if (fresh && f == 175) StartStream(bgmStream, true, 5);
    if (f > 180) {
        subState = kRaceRun;
        introFrame = 0;
        return true;
    }
    if (fresh && (f == 110 || f == 140)) {
        const int pose = f == 110 ? kReadyPose : kStandPose;
        for (int g = -1; g < CharaManager::kGroups; ++g)
            for (int i = 0; i < 4; ++i) cm->RunAction(pose, i, g);
    }
    // The start line of the first section (a race started later for a test has none).
    if (f >= 141 && section == 0) {
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm->GetStatus(s, i);
            // The position is corrected for whoever is past the line, but the penalty needs a
            // moving state. Since x is then exactly 128, the same crossing is not charged again in
            // the next tick.
            if (s.x <= 128.0f) continue;
            s.x = 128.0f;
            cm->SetStatus(s, i);
            if (!IsMoving(s.state)) continue;
            s.pendingPoints = -15;
            // Stored before the hop starts: writing this copy back afterwards would overwrite what
            // the action changed in the record.
            cm->SetStatus(s, i);
            for (int g = -1; g < CharaManager::kGroups; ++g) cm->RunAction(kHopBack, i, g);
            SoundManager::GetInstance()->PlaySE(kSeFalseStart, 0);
        }
    }
    return false;
}

void PartAthletic1::PlaceSectionArms() { RaceSections::PlaceArms(section, variant_, drinkCount); }

// ---------------------------------------------------------------- the race rules

bool PartAthletic1::RaceWork(int& next)
{
    if (pauseMenu && pauseMenu->Update()) {
        next = kTitleScene;
        return true;
    }
    if (ApplyRules()) {
        subState = kChangeSection;
        stateFrame = 0;
        showGo = 0;
        // After the last section there is nothing to switch to, so the results follow instead.
        // Negative totals are raised to 0 first, before the results take up the points.
        if (section == kFinalSection) {
            CharaManager* cm = CharaManager::GetInstance();
            for (int i = 0; i < 4; ++i) {
                CharaStatus s;
                cm->GetStatus(s, i);
                if (s.points < 0) s.points = 0;
                cm->SetStatus(s, i);
            }
            subState = kFinish;
            stateFrame = 0;
        }
    }
    // Moves by 2 a tick, so the intro is through after 90 unpaused ticks.
    if (!(pauseMenu && pauseMenu->open) && introFrame < 180) introFrame = static_cast<int16_t>(introFrame + 2);
    return false;
}

// Judges the runners once per tick, on the statuses left by the last pass, and returns true when
// the section is over. A nonzero placement marks a runner as settled and keeps the later branches
// from handling him twice.
bool PartAthletic1::ApplyRules()
{
    CharaManager* cm = CharaManager::GetInstance();
    std::array<CharaStatus, 4> st{};
    int arrived = 0, running = 0;
    // Both counts are taken before anyone is judged. Two runners who arrive in the same tick
    // therefore share the same place and the same points, and so do two who leave the course
    // together.
    for (int i = 0; i < 4; ++i) {
        cm->GetStatus(st[static_cast<size_t>(i)], i);
        if (st[static_cast<size_t>(i)].out != 0) ++arrived;
        if (st[static_cast<size_t>(i)].active != 0 && st[static_cast<size_t>(i)].courseOut == 0) ++running;
    }
    const bool final = section == kFinalSection;
    bool changed = false;
    bool haveId = false;
    uint16_t strikeId = 0;
    for (int i = 0; i < 4; ++i) {
        CharaStatus& s = st[static_cast<size_t>(i)];
        // The goal is tested first, so a runner who arrives in the very tick the time runs out is
        // placed and not struck.
        if (RaceSections::CheckGoal(s, section, variant_)) {
            const int16_t p = final ? kFinalPoints[arrived] : kSectionPoints[arrived];
            s.points = SaturatingAdd(s.points, p);
            s.chainPoints = p;
            if (final) finalPlacePoints[static_cast<size_t>(i)] = p;
            s.placement = static_cast<uint16_t>(arrived + 1);
            cm->SetStatus(s, i);
            arrivalX[static_cast<size_t>(i)] = s.x;
            // An arrival shortens the time left for the others but never lengthens it.
            if (timeLeft > kCutTime) timeLeft = kCutTime;
            SoundManager::GetInstance()->PlaySE(kSeGoal, 0);
            changed = true;
        } else if ((s.courseOut != 0 || s.active == 0) && s.placement == 0) {
            // Left the course: the last place free behind the runners still going.
            const int r = std::min(running, 3);
            // Leaving the course earns points in the final section only, and only for an active
            // runner. With two still going the index is 2, which gives 30 points and third place.
            if (final && s.active != 0) {
                s.points = SaturatingAdd(s.points, kFinalPoints[r]);
                s.chainPoints = kFinalPoints[r];
                finalPlacePoints[static_cast<size_t>(i)] = kFinalPoints[r];
            }
            s.placement = static_cast<uint16_t>(running + 1);
            cm->SetStatus(s, i);
            changed = true;
            SoundManager::GetInstance()->PlaySE(kSeCourseOut, 0);
        } else if (timeLeft <= 0 && s.placement == 0 && s.active != 0) {
            if (s.struck == 0) {
                // One id is drawn on first need and shared by every bolt of this tick.
                if (!haveId) {
                    strikeId = AttackList::GetInstance()->NextId();
                    haveId = true;
                }
                Strike(i, s, strikeId);
                s.pendingPoints = static_cast<int16_t>(s.pendingPoints - 10);
            }
            s.struck = 1;
            cm->SetStatus(s, i);
            // Set for each unplaced runner on every tick after time-up, even when he was struck
            // before. Without it the time-out test below would not be reached once the bolts had
            // fallen.
            changed = true;
        }
    }
    if (!changed) return false;
    bool stillRunning = false;
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        // Read back from the manager, so that what was just stored counts.
        cm->GetStatus(s, i);
        if (s.active != 0 && s.out == 0 && s.courseOut == 0) stillRunning = true;
    }
    if (!stillRunning) return true;
    // timeLeft keeps falling past zero, which gives the struck runners a last stretch before they
    // are ranked where they are.
    if (timeLeft < kTimeOutEnd) {
        RankTimeOut();
        return true;
    }
    return false;
}

// Sorts by x from the smallest up and hands out places from 4 downward to the struck runners: if
// those two stand at 300 and 900, they get 4 and 3. No points are given here.
void PartAthletic1::RankTimeOut()
{
    CharaManager* cm = CharaManager::GetInstance();
    std::array<CharaStatus, 4> st{};
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) cm->GetStatus(st[static_cast<size_t>(i)], i);
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (st[static_cast<size_t>(order[j])].x < st[static_cast<size_t>(order[i])].x) std::swap(order[i], order[j]);
    uint16_t place = 4;
    for (int k = 0; k < 4; ++k) {
        CharaStatus& s = st[static_cast<size_t>(order[k])];
        if (s.struck == 0) continue;
        s.placement = place--;
        cm->SetStatus(s, order[k]);
    }
}

void PartAthletic1::Strike(int i, const CharaStatus& s, uint16_t attackId)
{
    // The floor under the body, probed from just above it: the triangle floors first, then the
    // ordinary floors; the body's own height when neither is found.
    float height = s.y;
    StageHolder* stages = StageHolder::GetInstance();
    if (stages->Current() != nullptr) {
        StageMoveQuery q;
        // Heights grow downward, so subtracting 8 starts the probe above the feet and still finds
        // a floor the body is standing on.
        q.SetDownRay(s.x, s.y - 8.0f, s.z);
        if (stages->LandOnTriangle(q, nullptr)) {
            height = q.y + q.vy;
        } else {
            // The ray is set again so that the second test starts from the same point, whatever
            // the first one did to the query.
            q.SetDownRay(s.x, s.y - 8.0f, s.z);
            if (stages->LandOnFloor(q)) height = q.y + q.vy;
        }
    }
    (void)i;
    auto* e = new CharaEffect();
    // The effect borrows the sheet through a plain pointer. thunderSet stays the owner and has to
    // outlive the bolt.
    e->setTable = thunderSet.get();
    e->setTableCount = 1;
    e->setIndex = 0;
    e->animIndex = 0;
    e->mirror = 0;
    e->drawFlags = 5;
    e->blend = 2;
    e->life = 28;
    e->fadeStart = 20;
    e->seSlot = 24;
    e->seFrame = 4;
    e->pos[0] = s.x;
    e->pos[1] = height + 24.0f;
    e->pos[2] = s.z + 8.0f;
    e->color = 0xFFFFFFFF;
    EffectManager::GetInstance()->Add(e);

    auto* a = new AttackData();
    a->attackId = attackId;
    a->ownerTeam = kNoOwner;
    a->ownerSubBody = kNoOwner;
    a->damage = 30.0f;
    a->counterBonus = 6.0f;  // stun
    a->strength = 2;
    a->launch = 1;
    a->hitRule = 12;
    a->knockBackX = 2.1f;
    a->knockBackY = -6.0f;
    a->attackFacing = 0;
    a->counterProof = 1;
    a->pushFromCentre = 1;
    a->x1 = s.x - 60.0f;
    a->x2 = s.x + 60.0f;
    // The box reaches 1000 above the floor and 50 below it, so a runner in mid-air is covered too.
    // It is 120 wide and 64 deep around him.
    a->y1 = height - 1000.0f;
    a->y2 = height + 50.0f;
    a->z1 = s.z - 32.0f;
    a->z2 = s.z + 32.0f;
    AttackList::GetInstance()->Add(a);
}

// ---------------------------------------------------------------- the section switch

float PartAthletic1::CarryDepth(float z, float exitLow, float exitHigh, float entryLow, float entryHigh)
{
    // Maps the depth at the old section's exit to the same share of the new entry: with an exit of
    // 0 to 100 and an entry of 20 to 60, 25 becomes 30, and 130 is first cut to 100 and becomes
    // 60.
    z = std::clamp(z, exitLow, exitHigh);
    // The equality test also covers an exit range of zero width, where the division would be 0 by
    // 0.
    const float t = z == exitLow ? 0.0f : (z - exitLow) / (exitHigh - exitLow);
    return entryLow + t * (entryHigh - entryLow);
}

void PartAthletic1::SwitchSection()
{
    CharaManager* cm = CharaManager::GetInstance();
    // Raised before everything else, because the stage, routes, map, weapons and entry below are
    // looked up by the new number.
    section = static_cast<int16_t>(section + 1);
    stateFrame = 0;
    subState = kResume;
    ReadVariant();

    bool pictures = false;
    std::array<int16_t, 4> shown{-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        CharaData* rec = cm->GetData(i);
        CharaActionClass* action = cm->GetAction(i);
        if (rec && action && action->OnSectionChange(*rec, section, static_cast<int16_t>(variant_), &shown[static_cast<size_t>(i)]))
            pictures = true;
    }
    GameClock::SleepMs(10);
    if (pictures) {
        // The whole array is replaced when a single character asks for new pictures, so every
        // valid seat has to be loaded again, not just the one that changed.
        memberTex = std::make_unique<std::array<TexData, 4>>();
        const bool recolour = GameSetting::GetInstance()->rules.allowDuplicates != 0;
        for (int seat = 0; seat < 4; ++seat) {
            CharaParam param;
            cm->GetParam(param, seat);
            if (!IsValidCharaId(param.charaId)) continue;
            CharaOpen::GetCcTex(param.charaId, seat, &(*memberTex)[static_cast<size_t>(seat)], recolour,
                                shown[static_cast<size_t>(seat)]);
        }
    }
    GameClock::SleepMs(10);

    StageHolder* stages = StageHolder::GetInstance();
    // The old stage is released before the new one is created; the routes and the map below follow
    // the same order.
    stages->Release();
    if (stages->Create(1)) stages->LoadRaceStage(section, variant_);
    RaceCPUData* routes = RaceCPUData::GetInstance();
    routes->Release();
    if (routes->Create(1)) routes->Load(section, variant_);
    if (sectionMap) sectionMap->Release();
    sectionMap = std::make_unique<TexData>();
    RaceSections::LoadSectionMap(*sectionMap, section, variant_);
    ArmsList::GetInstance()->Clear();
    PlaceSectionArms();
    GameClock::SleepMs(10);
    EffectManager::GetInstance()->Clear();
    cm->ResetCPU();

    const RaceEntry& entry = RaceSections::Entry(section, variant_);
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        s.x = entry.x;
        s.y = entry.y;
        // Someone no longer active is parked 1000 to the left of the entry, away from the runners.
        if (s.active == 0) s.x = entry.x - 1000.0f;
        s.z = CarryDepth(s.z, entry.exitLow, entry.exitHigh, entry.entryLow, entry.entryHigh);
        // Kept before the field is cleared below, because the starting delay depends on it.
        const int p = s.placement;
        s.facing = 1;
        s.out = 0;
        s.sectionEntryTimer = 60;
        s.courseOut = 0;
        s.struck = 0;
        s.placement = 0;
        s.sectionEntered = 1;
        bool falling = false;
        if (variant_ == 1) {
            if (section == 2) {
                // Carries over how far past 1376 the runner got when he arrived: 1476 puts him 140
                // further right, and anything up to 1376 adds nothing.
                s.x += std::max(0.0f, (arrivalX[static_cast<size_t>(i)] - 1376.0f) * 1.4f);
                falling = true;
            } else if (section == 12) {
                falling = true;
            } else if (section == 10) {
                s.facing = 0;
            }
        }
        s.chainPoints = 0;
        cm->SetStatus(s, i);
        cm->RunAction(falling ? kEnterFalling : kEnterRunning, i, -1);
        // The action has changed the record, so it is read again before the start values are put
        // in; the older copy would undo the new state.
        cm->GetStatus(s, i);
        // The worse the place, the further below zero the counter starts: first place gets -26,
        // fourth -101.
        s.stateFrame = static_cast<int16_t>(-1 - 25 * p);
        s.attackLock = 16;
        cm->SetStatus(s, i);
        // The water marks belong to the stage just left and exist only in the race action, hence
        // the cast with its null test.
        if (auto* race = dynamic_cast<CharaRaceAction*>(cm->GetAction(i))) {
            race->waterSplash = 0;
            race->enteredWaterFalling = 0;
            race->inWater = 0;
            race->rippleTimer = 0;
        }
        // Cleared after the entry offset above has used it, so that a runner who does not arrive
        // next time carries nothing over.
        arrivalX[static_cast<size_t>(i)] = 0.0f;
    }
    cam[0] = 0.0f;
    cam[1] = GetSectionOffsetY(1);
    timeLeft = kSectionTime;
    courseAnim = kCourseAnimStart;
    courseTimer = courseCycleA = courseCycleB = 0;
    SetupSection();
    stages->SetBackgroundAlpha(255);
    GameClock::SleepMs(10);
}

// ---------------------------------------------------------------- the results

bool PartAthletic1::FinishWork(int& /*next*/)
{
    // Runs on its own clock: at 60 the race music gives way to the fanfare, at 120 the points are
    // settled, and from then on the players can confirm.
    CharaManager* cm = CharaManager::GetInstance();
    const AthleticProgress progress = GameSetting::GetInstance()->progress;
    const int f = stateFrame;
    if (f == 60) {
        if (bgmStream) bgmStream->Stop();
        StartStream(handOver, true, 0);
    }
    if (f == 120) {
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm->GetStatus(s, i);
            // Noted before the multiplier is applied, so roundPoints keeps the plain total. This
            // happens in exactly one tick, which keeps the factor from being applied twice.
            roundPoints[static_cast<size_t>(i)] = s.points;
            if (progress.multiplier != 1.0f) {
                s.points = ApplyMultiplier(s.points, progress.multiplier);
                cm->SetStatus(s, i);
            }
        }
    }
    if (f >= 120) {
        const int humans = GameSetting::GetInstance()->humanPlayers;
        bool all = true;
        for (size_t i = 0; i < 4; ++i) {
            // Seats without a human player count as ready at once. The mark stays set, so the
            // players may confirm in different ticks.
            if (static_cast<int>(i) >= humans || (pads[i] & 16) != 0) resultReady[i] = 1;
            if (!resultReady[i]) all = false;
        }
        // Without full confirmation the idle limit ends the results. The test for 0 keeps a fade
        // already under way from being started again.
        if ((all || f > kIdleLimit) && fadeLevel == 0) fadeLevel = 1;
    }
    // Held at the top value so that it cannot come round to 60 or 120 and repeat those steps.
    if (stateFrame < 0xFFFF) ++stateFrame;
    return false;
}
