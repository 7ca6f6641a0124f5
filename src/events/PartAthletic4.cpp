// The melee (scene 8): loading, the 180-frame count-in, the main pass with eliminations, the two weapon
// drop channels, the time-limit drain, the fast-forward and the end phase.
#include "events/PartAthletic4.h"

#include <algorithm>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaManager.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {
// Runs the melee round from loading to the write-back. Load prepares everything and moves to the
// ready state; Ready and Main then hand one pass and one draw function to the base's RunTick.
// ReadyPass counts in and drops the first weapons, and MainPass counts the bodies that are out,
// gives placements from that count and runs Simulate until the end phase. The body states live in
// CharaManager and are copied out, changed and set back, while the counters for the banner, the
// drops and the time limit are members kept from pass to pass.
constexpr int kGongSlot = 10;
constexpr int kEarlyMusicFrame = 105;
constexpr int kWandKind = 6;
}  // namespace

PartAthletic4::PartAthletic4() { subState = kLoad; }

PartAthletic4::~PartAthletic4()
{
    stageTex.reset();
}

// ---------------------------------------------------------------- loading

void PartAthletic4::Load()
{
    // Must come first: it proves that the event index and the round are in range before they index
    // the rule tables below. On a refusal nothing has been loaded yet, and Run returns loadExit.
    if (!RulesFitEvent(kMeleeScene)) {
        loadExit = kTitleScene;
        return;
    }
    GameSetting* gs = GameSetting::GetInstance();
    const Option2Record option2 = gs->option2;
    const RuleBlock rules = gs->rules;
    const AthleticProgress progress = gs->progress;
    const uint16_t e = progress.eventIndex;
    stageVariant = rules.roundVariant[e][progress.round];
    // Has to be set before LoadStage, which picks its pictures by it.
    reducedPictures = option2.altStagePicture != 0;
    bannerCounter = 0;
    endCounter = 0;

    CharaManager* cm = CharaManager::GetInstance();
    cm->SetupEvent();
    LoadMemberSheets();

    StageHolder* stages = StageHolder::GetInstance();
    if (stages->Create(1)) stages->LoadKakutouStage(stageVariant, option2.altStagePicture);
    LoadStage(stageVariant);

    EffectManager* effects = EffectManager::GetInstance();
    effects->Clear();
    if (effects->InitTexTable(2)) effects->LoadTex();

    LoadHudPictures();
    CreatePauseMenu();
    cam[0] = 8.0f;
    cam[1] = 0.0f;
    AttackList::GetInstance()->Reset();

    // Becomes the index of the last event by counting the used slots: an order of {7, 8, 0} gives
    // 1. This relies on the used slots standing first, without a gap.
    int last = -1;
    for (int s = 0; s < 3; ++s)
        if (rules.eventOrder[static_cast<size_t>(s)] != 0) ++last;
    GameClock::SleepMs(50);
    if (progress.multiplier == 2.0f && e >= last)
        bgmStream = OpenStream(u"dairan01.wav", 27700);
    else if (stageVariant == 0)
        bgmStream = OpenStream(u"dairan02.wav", 13793);
    else if (stageVariant == 1)
        bgmStream = OpenStream(u"dairan03.wav", 7500);
    else
        bgmStream = OpenStream(u"dairan04.wav", 14400);
    GameClock::SleepMs(50);
    // Releasing comes before the assignment because OpenStream returns a new stream that handOver
    // then owns; the old one could not be reached afterwards.
    ReleaseStream(handOver);  // the event brings its own fanfare
    handOver = OpenStream(u"fanfare.wav", 29669);

    SoundManager::GetInstance()->LoadSE();
    ItemList::GetInstance()->InitTexture();
    ItemList::GetInstance()->Clear();
    ArmsList::GetInstance()->InitTexture();
    ArmsList::GetInstance()->Clear();

    // Zero means that a drop channel is idle, so both start the round without a pending drop.
    dropChanceA = 0;
    dropChanceB = 0;
    const uint16_t limit = rules.timeLimit[e];
    // A limit of 90 becomes 5400 simulation steps. A limit of 0 leaves timeLeft at -1, which
    // Simulate neither counts down nor treats as run out.
    if (limit != 0) timeLeft = static_cast<int32_t>(limit) * 60;
    // Comes after both streams are opened, since it sets the volume on the streams that exist at
    // this moment.
    ApplyVolumes();
    for (int i = 0; i < 4; ++i) cm->GetStatus(statusCopy[static_cast<size_t>(i)], i);
    FrameTimer::GetInstance()->Init();
    subState = kReady;
}

// ---------------------------------------------------------------- ticks

int PartAthletic4::Ready()
{
    return RunTick([this] { return ReadyPass(); }, [this] { DrawReady(); });
}

int PartAthletic4::Main()
{
    return RunTick([this] { return MainPass(); }, [this] { DrawMain(); });
}

PartAthleticBase::PassOutcome PartAthletic4::ReadyPass()
{
    const int f = ++bannerCounter;
    const GameSetting* gs = GameSetting::GetInstance();
    const bool early = gs->progress.multiplier == 2.0f && gs->progress.eventIndex >= 1;
    // The test is for equality, so the music is started in one pass only: at 105 when the
    // multiplier is 2 and this is not the first event, otherwise at 180.
    if (f == (early ? kEarlyMusicFrame : kCountInFrames)) StartStream(bgmStream, true, 5);
    if (f > kCountInFrames) {
        // Happens in pass 181. The counter goes back to 0 because MainPass uses it again for the
        // start banner, and Leave(0) ends this tick without a draw; the next Run enters Main
        // through subState.
        bannerCounter = 0;
        subState = kMain;
        SoundManager::GetInstance()->PlaySE(kGongSlot, 0);
        return PassOutcome::Leave(0);
    }
    if (f == 60) {
        // Tops the weapons up to one for each body: with one weapon already held, three fall.
        const int n = 4 - CharaManager::GetInstance()->CountHeldArms();
        for (int k = 0; k < n; ++k) DropWeapon(true);
    }
    CharaManager::GetInstance()->UpdateActions(0, nullptr, pads.data());
    ArmsList::GetInstance()->Update();
    UpdateStage();
    EffectManager::GetInstance()->Update();
    return PassOutcome::Continue();
}

// Places whoever is still standing when the round settles. The caller comes here with at least
// three bodies out, so at most one is left: it raises the count from 3 to 4 and takes placement 4.
// With all four out nothing changes.
void PartAthletic4::SettleSurvivors(int& outCount)
{
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        if (s.active == 0) continue;
        ++outCount;
        s.placement = static_cast<uint16_t>(outCount);
        s.active = 0;
        s.colour = 0xFFFFFFFF;
        s.colourOp = 0;
        if (s.points < 0) s.points = 0;
        cm->SetStatus(s, i);
    }
}

// Works in a fixed order: count the bodies out, advance the end phase or the pause menu, give
// placements, step the fade, then simulate. A body that goes out in Simulate is therefore counted
// and placed in the next pass.
PartAthleticBase::PassOutcome PartAthletic4::MainPass()
{
    CharaManager* cm = CharaManager::GetInstance();
    std::array<CharaStatus, 4> st;
    for (int i = 0; i < 4; ++i) cm->GetStatus(st[static_cast<size_t>(i)], i);
    int out = 0;
    for (const CharaStatus& s : st)
        if (s.active == 0) ++out;

    // With three or four bodies out the round is decided. From here on the pause menu is no longer
    // updated, so it cannot leave for the title.
    if (out >= 3) {
        ++endCounter;
        if (endCounter == kSettleFrame) {
            if (ItemList::GetInstance()->Count() == 0) {
                // The music stops once, when the phase goes past its hold.
                if (!musicStopped && bgmStream) bgmStream->Stop();
                musicStopped = true;
                SettleSurvivors(out);
            } else {
                // Stepping back makes the next pass reach the settle frame and test again. It also
                // keeps the counter below kSettleFrame, so Simulate goes on running and the items
                // can still move.
                --endCounter;  // held at 59 while items still fly to their owners
            }
        }
        ResultsStep();
    } else if (pauseMenu && pauseMenu->Update()) {
        return PassOutcome::Leave(kTitleScene);
    }

    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        // Testing for placement 0 keeps the places given earlier. If two bodies go out together
        // first, out is 2 and both get placement 2, worth 50 points; nobody gets placement 1.
        if (s.active == 0 && s.placement == 0) {
            s.placement = static_cast<uint16_t>(out);  // bodies that drop out in one pass share it
            cm->SetStatus(s, i);
        }
    }

    // EndRound adds to the stored totals, so the pass must leave at once; running it again would
    // count the round twice.
    if (FadeStep()) return PassOutcome::Leave(EndRound(kPlacementPoints, EventKind::Melee));

    const bool paused = pauseMenu && pauseMenu->open;
    if (!paused && bannerCounter < kCountInFrames) ++bannerCounter;

    // Fast-forward: every human is out, so the rest runs up to five times as fast while a human
    // holds button 1 or 2.
    const int humans = GameSetting::GetInstance()->humanPlayers;
    bool humansOut = humans >= 1;
    bool humanButton = false;
    for (int i = 0; i < std::min(humans, 4); ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        if (s.active != 0) humansOut = false;
        if ((pads[static_cast<size_t>(i)] & (pad::kButton1 | pad::kButton2)) != 0) humanButton = true;
    }
    // The out count is not taken again between the five runs. Bodies that go out in different runs
    // of one pass share a placement, and the end phase starts no earlier than the next pass.
    const int runs = humansOut && endCounter == 0 && humanButton ? 5 : 1;
    fastForwardRuns = runs;
    for (int r = 0; r < runs; ++r) {
        // RunTick clears the attack list only after the whole pass. Without this, attacks made in
        // one run would still be in the list in the next.
        if (r > 0) AttackList::GetInstance()->Clear();
        if (endCounter < kSettleFrame && !paused)
            Simulate(out);
        else
            cm->ReadPads(pads.data());
    }
    return PassOutcome::Continue();
}

// One step of play. Bodies and weapons move first and the hits are worked out from their new
// positions; weapon drops and the time limit come last, so a weapon dropped here first moves in
// the next step.
void PartAthletic4::Simulate(int outCount)
{
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    cm->UpdateActions(1, nullptr, pads.data());
    arms->Update();
    UpdateStage();
    arms->CheckAttacked();
    cm->AfterActions();
    cm->ResolveAttacks();
    cm->CheckOwnHits();
    arms->CheckOwnHit();
    // Takes the address of channel A's wait, so that counter is shared with the item list and not
    // private to UpdateWeaponDrops.
    ItemList::GetInstance()->Update(&dropWaitA, 4 - outCount);
    EffectManager::GetInstance()->Update();

    UpdateWeaponDrops(arms->Count() + cm->CountHeldArms(), outCount);

    // The step that brings the counter from 1 to 0 already drains. It then stays at 0, so every
    // later step takes 0.035 from each active body, or 2.1 over 60 steps.
    if (timeLeft > 0) --timeLeft;
    if (timeLeft == 0) {
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm->GetStatus(s, i);
            if (s.active == 0) continue;
            s.vitality -= kTimeUpDrain;
            cm->SetStatus(s, i);
        }
        KnockDownDrained();
    }
}

void PartAthletic4::KnockDownDrained()
{
    // Only a knock-down takes a body out of the round, and the drain hits nobody: without this,
    // bodies that nobody strikes would stand on with no vitality left and the round never end.
    // An emptied body open to a plain hit is thrown back by an attack of no one's, as a wall
    // throws back a dash, and goes out where it lands. One already flying from a hit, lying down,
    // under armour or carried is left as it is until it is open again.
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        CharaData* rec = cm->GetData(i);
        CharaActionClass* action = cm->GetAction(i);
        if (rec == nullptr || action == nullptr) continue;
        // A reference into the live record, not a copy, so a drain set through SetStatus just
        // before is what gets tested here.
        const CharaStatus& s = rec->status;
        if (s.active == 0 || s.vitality > 0.0f) continue;
        if (s.defenceMode != 0 || s.superArmour != 0 || s.state == kStateCarried) continue;
        AttackData attack;
        attack.knockBackX = 1.0f;
        attack.knockBackY = -4.1f;
        // Set to the opposite of the body's own facing, as if the blow came from someone turned
        // towards it.
        attack.attackFacing = s.facing == 0 ? 1 : 0;
        action->StateBlownAway(*rec, cm->MainRecords(), kStateBlownAway, &attack);
    }
}

// ---------------------------------------------------------------- weapon drops

void PartAthletic4::UpdateWeaponDrops(int weaponTotal, int outCount)
{
    // Each channel goes through the same stages: idle at chance 0, then a countdown of its wait,
    // then a roll in every step with the chance growing by 10. Channel A answers to having no
    // weapons at all; channel B adds a second drop while nobody is out.
    const int W = weaponTotal, O = outCount;
    auto roll = [](uint32_t chance) {
        // A chance of 11 gives 10 in 8989. By the 899th roll the chance is 8991 and the divisor 9,
        // so every remainder is below 10 and the drop is certain. The lower bound of 1 keeps the
        // remainder from dividing by zero.
        const int divisor = std::max(9000 - static_cast<int>(chance), 1);
        const int draw = GameRandom::Next();
        return draw % divisor < 10;
    };
    // With one weapon left, B starts only while A is idle; with none, it starts either way.
    if (W <= 1 && O == 0 && dropChanceB == 0 && (W == 0 || dropChanceA == 0)) {
        dropChanceB = 1;
        dropWaitB = 1200;
    }
    if (W == 0 && dropChanceA == 0) {
        dropChanceA = 1;
        dropWaitA = static_cast<int16_t>(O == 0 ? 600 : O == 1 ? 1200 : 3000);
        // Counts the starting step, since the branch below is skipped in it. Channel B needs no
        // such line: its own block runs in the same step and takes 1200 to 1199.
        --dropWaitA;
    } else if (dropChanceA != 0) {
        if (dropWaitA > 0) {
            --dropWaitA;
        } else {
            dropChanceA += 10;
            if (roll(dropChanceA)) {
                DropWeapon(false);
                dropChanceA = 0;
                dropWaitA = 0;
            }
        }
    }
    if (dropChanceB != 0) {
        if (dropWaitB > 0) {
            --dropWaitB;
        } else {
            dropChanceB += 10;
            if (roll(dropChanceB)) {
                DropWeapon(false);
                dropChanceB = 0;
                dropWaitB = 0;
            }
        }
    }
}

void PartAthletic4::DropWeapon(bool countIn)
{
    int kind = GameRandom::Next() % 8;
    if (!countIn && kind == kWandKind) {
        const int keep = GameRandom::Next() % 3;
        if (keep != 0) kind = GameRandom::Next() % 8;  // one draw again, whatever it gives
    }
    std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(static_cast<uint16_t>(kind), 0, 0);
    // Lands between 168 and 683 across and 162 and 243 in depth. Both numbers are drawn before the
    // null test, so a weapon that could not be made uses up as many random draws as one that
    // could.
    const int x = GameRandom::Next() % 516 + 168;
    const int z = GameRandom::Next() % 82 + 162;
    if (!w) return;
    w->x = static_cast<float>(x);
    // Starts high above the stage, already falling and not yet open to being picked up. The list
    // takes ownership in Add.
    w->y = -400.0f;
    w->z = static_cast<float>(z);
    w->moving = 1;
    w->falling = 1;
    w->pickable = 0;
    w->launchPending = 0;
    ArmsList::GetInstance()->Add(std::move(w));
}
