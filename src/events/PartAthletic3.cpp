// The Tinkon event's loading, its count-in and its round: the pass orders, the end phase, the fast
// forward, the time limit with its music switches and the vitality drain.
#include "events/PartAthletic3.h"

#include <algorithm>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"
#include "world/StageHolder.h"

namespace {

constexpr uint32_t kStreamPauseMs = 50;  // between the stream opens
constexpr float kWandAngle = 1.570795f;  // the red wands lie flat
// The red wands' places by layout: kind 18 above, kind 19 below, both at x 426.
constexpr float kWandX = 426.0f;
constexpr float kWandY[2][2] = {{39.0f, 119.0f}, {55.0f, 359.0f}};
// A seat is finished for the fast forward when its lane's explosion has reached this step.
constexpr int16_t kExplosionOver = 30;
// Counts the ordinary run as well, so a fast tick takes 5 off the time limit.
constexpr uint32_t kMaxFastRuns = 5;

}  // namespace

PartAthletic3::PartAthletic3() { subState = kLoad; }

PartAthletic3::~PartAthletic3()
{
    laneEffects.reset();
    // lanes holds a plain pointer into laneEffects, so it is cleared once the effects are gone.
    lanes.effects = nullptr;
    ReleaseStream(jingleStream);
    ReleaseStream(hurryStream);
}

// Builds the whole round before handing over to the count-in. subState moves to kReady at the very
// end; the early exit leaves it alone and sets loadExit instead.
void PartAthletic3::Load()
{
    GameSetting* gs = GameSetting::GetInstance();
    // Rules from a file or a peer are checked before they pick tables: a round that does not fit
    // goes back to the title.
    if (!RulesFitEvent(kTinkonScene)) {
        loadExit = kTitleScene;
        return;
    }
    const RuleBlock rules = gs->rules;
    const AthleticProgress progress = gs->progress;
    const uint16_t e = progress.eventIndex, r = progress.round;
    const uint16_t variant = rules.roundVariant[e][r];
    // Every nonzero variant shares layout 1 for music, wands and lanes, while the stage loader
    // still receives the variant itself.
    const int l = variant == 0 ? 0 : 1;

    CharaManager::GetInstance()->SetupEvent();
    LoadMemberSheets();
    StageHolder* stage = StageHolder::GetInstance();
    if (stage->Create(1)) stage->LoadTinkonStage(variant);
    EffectManager* effects = EffectManager::GetInstance();
    effects->Clear();
    if (effects->InitTexTable(2)) effects->LoadTex();
    LoadHudPictures();
    laneEffects = TinkonLanes::LoadEffects();
    lanes.effects = laneEffects.get();
    CreatePauseMenu();
    cam[0] = 8.0f;
    cam[1] = 0.0f;
    AttackList::GetInstance()->Reset();

    GameClock::SleepMs(kStreamPauseMs);
    if (l == 1) {
        bgmStream = OpenStream(u"tinkon200.wav", 11368);
        GameClock::SleepMs(kStreamPauseMs);
        // Layout 1 has no jingle. TimeLimitStep takes the null pointer as the sign to go straight
        // to the hurry music, so each use of this stream needs a null check.
        jingleStream = nullptr;
        hurryStream = OpenStream(u"tinkon201.wav", 12000);
    } else {
        bgmStream = OpenStream(u"tinkon100.wav", 62222);
        GameClock::SleepMs(kStreamPauseMs);
        jingleStream = OpenStream(u"tinkon101.wav", 3900);
        GameClock::SleepMs(kStreamPauseMs);
        hurryStream = OpenStream(u"tinkon102.wav", 0);
    }
    GameClock::SleepMs(kStreamPauseMs);
    handOver = OpenStream(u"fanfare.wav", 29669);

    SoundManager::GetInstance()->LoadSE();
    ItemList* items = ItemList::GetInstance();
    items->InitTexture();
    items->Clear();
    ArmsList* arms = ArmsList::GetInstance();
    arms->InitTexture();
    arms->Clear();
    // The two red wands: the factory draws nothing for these kinds.
    const uint16_t wandKinds[2] = {ArmsList::kRedWand, ArmsList::kRedWand2};
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<ArmsDataClass> wand = arms->Create(wandKinds[k], 0, 0);
        if (!wand) continue;
        wand->x = kWandX;
        // Layout 0 puts the wands at y 39 and 119, layout 1 at 55 and 359. All fields must be set
        // before the move below, which gives the wand to the list.
        wand->y = kWandY[l][k];
        wand->z = 1.0f;
        wand->transform.angle = kWandAngle;
        wand->moving = 0;
        wand->falling = 0;
        wand->pickable = 1;
        wand->launchPending = 1;
        arms->Add(std::move(wand));
    }

    const uint16_t limit = rules.timeLimit[e];
    // Seconds become ticks at 60 each, so 30 gives 1800. A limit of 0 becomes -1, which
    // TimeLimitStep leaves untouched. The product is made in 32 bits because a large limit would
    // not fit in 16.
    timeLeft = limit != 0 ? static_cast<int32_t>(limit) * 60 : -1;
    lanes.Init(l);

    ApplyVolumes();
    // Option 10 gives 0, 5 gives -1500 and 0 gives -3000.
    const int music = (static_cast<int>(gs->option.musicVolume) - 10) * 300;
    if (jingleStream) jingleStream->SetVolume(music);
    if (hurryStream) hurryStream->SetVolume(music);

    FrameTimer::GetInstance()->Init();
    subState = kReady;
}

// ---------------------------------------------------------------- the count-in

int PartAthletic3::Ready()
{
    return RunTick([this] { return ReadyPass(); }, [this] { DrawReady(); });
}

// One tick of the count-in. The world is updated without pad data, and neither attacks, the time
// limit nor the drain run yet.
PartAthleticBase::PassOutcome PartAthletic3::ReadyPass()
{
    ++bannerCounter;
    // A round of exactly 30 seconds starts with the last-stretch music and never switches.
    if (bannerCounter == kMusicFrame) StartStream(timeLeft == 1800 ? hurryStream : bgmStream, true, 0);
    if (bannerCounter > kCountIn) {
        // MainPass counts the same counter up again from 0 to kCountIn, so it must be reset here.
        bannerCounter = 0;
        subState = kMain;
        SoundManager::GetInstance()->PlaySE(kGongSE, 0);
        return PassOutcome::Leave(0);  // this tick sends and draws nothing
    }
    CharaManager::GetInstance()->UpdateActions(0, nullptr, nullptr);
    ArmsList::GetInstance()->Update();
    EffectManager::GetInstance()->Update();
    UpdateLanes();
    return PassOutcome::Continue();
}

// ---------------------------------------------------------------- the round

int PartAthletic3::Main()
{
    return RunTick([this] { return MainPass(); }, [this] { DrawMain(); });
}

void PartAthletic3::StopMusic()
{
    if (bgmStream) bgmStream->Stop();
    if (jingleStream) jingleStream->Stop();
    if (hurryStream) hurryStream->Stop();
}

// One tick of the round: count the finished seats, advance the end phase or the pause menu, check
// the fade, then simulate unless the world is frozen. The pause menu is updated only while some
// seat is still unfinished.
PartAthleticBase::PassOutcome PartAthletic3::MainPass()
{
    CharaManager* cm = CharaManager::GetInstance();
    int done = 0;
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        if (Done(s)) ++done;
    }

    if (done == 4) {
        ++endCounter;
        // While items remain, the counter drops back below kSettleFrame, so Simulate keeps running
        // and the items can finish. Once it gets past this point the world stands still.
        if (endCounter == kSettleFrame) {
            StopMusic();
            // Items still flying hold the phase at 59 until the last one is taken.
            if (ItemList::GetInstance()->Count() != 0) --endCounter;
        }
        // The results step runs once at the fanfare frame, then on every pass from kConfirmFrame
        // on.
        if (endCounter == kFanfareFrame || endCounter >= kConfirmFrame) ResultsStep();
    } else if (pauseMenu && pauseMenu->Update()) {
        return PassOutcome::Leave(kTitleScene);  // quit: nothing is sent or drawn
    }

    if (FadeStep()) return PassOutcome::Leave(EndRound(kPlacementPoints, EventKind::Tinkon));

    const bool paused = pauseMenu && pauseMenu->open != 0;
    if (!paused && bannerCounter < kCountIn) ++bannerCounter;

    // Simulate and its UpdateActions call are skipped here, so the pads are read separately to
    // keep input available for the end phase and the menu.
    if (endCounter >= kSettleFrame || paused) {
        cm->ReadPads(pads.data());
        return PassOutcome::Continue();
    }
    // Decided once, from the pads as they stand before this tick's first run; the extra runs do
    // not ask again.
    const bool fast = FastForward();
    Simulate();
    if (fast) {
        for (uint32_t runs = 1; runs < kMaxFastRuns; ++runs) {
            // Without this, a repeated run would resolve the attacks left by the run before it a
            // second time.
            AttackList::GetInstance()->Clear();
            Simulate();
        }
    }
    return PassOutcome::Continue();
}

// True when every human seat is finished and at least one of them holds either button. A round
// without human players is not sped up, and neither is the end phase.
bool PartAthletic3::FastForward() const
{
    const int humans = GameSetting::GetInstance()->humanPlayers;
    if (humans <= 0 || endCounter != 0) return false;
    CharaManager* cm = CharaManager::GetInstance();
    bool held = false;
    for (int i = 0; i < humans && i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        // An empty seat counts as finished at once. A runner who is out must also wait for the
        // lane's explosion, so it plays at normal speed.
        const bool finished = s.active == 0 || (s.out != 0 && lanes.blastStep[i] >= kExplosionOver);
        if (!finished) return false;
        // No early return here, because a later seat may still be playing and would forbid the
        // fast forward.
        if ((pads[static_cast<size_t>(i)] & (pad::kButton1 | pad::kButton2)) != 0) held = true;
    }
    return held;
}

// One full step of the world, run up to five times in a fast tick. Targets are tested after
// runners and arms have moved and before attacks are resolved. The time limit and drain belong to
// the step, so they speed up with it and stop during a pause.
void PartAthletic3::Simulate()
{
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    UpdateLanes();
    cm->UpdateActions(1, nullptr, pads.data());
    arms->Update();
    arms->CheckAttacked();
    cm->AfterActions();
    HitTargets();
    cm->ResolveAttacks();
    cm->CheckOwnHits();
    arms->CheckOwnHit();
    ItemList::GetInstance()->Update(nullptr, 0);
    EffectManager::GetInstance()->Update();
    TimeLimitStep();
    DrainStep();
}

void PartAthletic3::TimeLimitStep()
{
    if (timeLeft <= 0) return;  // no limit, or the time is up (it stays at 0)
    --timeLeft;
    const int32_t t = timeLeft;
    // With a jingle the change has two stages: jingle at kHurryAt, hurry music at
    // kHurryAfterJingle. Without one the hurry music starts at once. Exact comparisons are enough
    // because each call takes off just one, even in a fast tick.
    if (t == kHurryAt) {
        if (hurryStream) hurryStream->Stop();
        if (bgmStream) bgmStream->Stop();
        StartStream(jingleStream ? jingleStream : hurryStream, true, 0);
    } else if (t == kHurryAfterJingle && jingleStream) {
        if (bgmStream) bgmStream->Stop();
        StartStream(hurryStream, true, 0);
    } else if (t == kJingleEnd && jingleStream) {
        // The jingle has its own stopping point and is not cut when the hurry music starts.
        jingleStream->Stop();
    }
    // Starting from 0, this reaches 254 after 127 steps, and the minimum holds the next one at
    // 255.
    if (t < kHurryAt) hurryAlpha = static_cast<uint16_t>(std::min(hurryAlpha + 2, 255));
}

void PartAthletic3::DrainStep()
{
    if (++drainCounter < kDrainPasses) return;
    drainCounter = 0;
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        // Empty seats, runners who are out and those with more than 10 left on the section entry
        // timer lose nothing in this round of the drain.
        if (s.active == 0 || s.out != 0 || s.sectionEntryTimer > 10) continue;
        CharaParam p;
        cm->GetParam(p, i);
        s.vitality -= 1.0f;
        // The trio loses twice as fast.
        if (p.charaId == CharaName::Triskalen) s.vitality -= 1.0f;
        // s is a local copy, so the loss takes effect only when it is written back.
        cm->SetStatus(s, i);
    }
}
