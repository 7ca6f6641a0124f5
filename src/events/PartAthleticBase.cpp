// The base of the three event scenes: owned resources, the tick with its catch-up passes, the results
// phase, the closing fade, the score write-back, the next scene and the members' recovery.
#include "events/PartAthleticBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/IceBlockArmsClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "chara/TeamRecord.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PackFile.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "scenes/PauseMenu.h"

namespace {
// Carries what the event scenes share. Run picks the current state, and RunTick drives it: read
// the pads, run a pass, repeat while catching up, then send and perhaps draw a frame. When a round
// is decided, ResultsStep waits for the players and starts the fade, FadeStep reports its end, and
// EndRound writes points, vitality and weapons back to the teams before NextPart chooses the next
// scene. Both the progress in GameSetting and the teams in CharaManager are copied, changed and
// stored again, so the order of those stores matters.
constexpr const char16_t* kSoundPack = u"data\\Sound.npf";
constexpr uint8_t kEscKey = 1;
}  // namespace

PartAthleticBase::PartAthleticBase() = default;

PartAthleticBase::~PartAthleticBase()
{
    hudTex.reset();
    memberTex.reset();
    chipTex.reset();
    statePartsTex.reset();
    pauseMenu.reset();
    ReleaseStream(bgmStream);
}

int PartAthleticBase::Run()
{
    switch (subState) {
    case kLoad:
        Load();
        return loadExit;
    case kReady: return Ready();
    case kMain: return Main();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

// ---------------------------------------------------------------- rules and progress

bool PartAthleticBase::RulesFitEvent(int eventScene)
{
    const GameSetting* gs = GameSetting::GetInstance();
    const RuleBlock& rules = gs->rules;
    const AthleticProgress& p = gs->progress;
    // The index is tested against the slot count before it is used on the rule tables, so the
    // order of these tests must stay. Callers then rely on the event and round being in range.
    if (!rules.IsValid()) return false;
    if (p.eventIndex >= RuleBlock::kSlots - 1) return false;
    if (rules.eventOrder[p.eventIndex] != eventScene) return false;
    if (p.round >= rules.rounds[p.eventIndex] || p.round >= RuleBlock::kMaxRounds) return false;
    return std::isfinite(p.multiplier);
}

// Only decides and changes nothing; NextPart carries the plan out. The round passed in is already
// raised by EndRound: with two rounds, 1 leads to another member select and 2 ends the event.
PartAthleticBase::NextPartPlan PartAthleticBase::PlanNextPart(uint16_t eventIndex, uint16_t round,
                                                              const std::array<uint16_t, 4>& eventOrder,
                                                              const std::array<uint16_t, 4>& rounds)
{
    NextPartPlan plan;
    const size_t e = eventIndex;
    // Rounds left in this event: the next round's member select. (A round count already passed,
    // which only a damaged record can give, ends the event rather than playing on for ever.)
    if (e < rounds.size() && round < rounds[e]) {
        plan.next = kMemberSelect;
        return plan;
    }
    plan.writeProgress = true;
    if (e + 1 < eventOrder.size() && eventOrder[e + 1] != 0) {
        plan.next = kInterimResults;
        plan.passOn = true;  // the fanfare plays on into the interim results
    } else {
        plan.next = kFinalResults;
    }
    return plan;
}

// Reads the progress from GameSetting, so the raised round must be stored there before the call.
// The event index moves on and the round returns to 0 only when the event is over.
void PartAthleticBase::NextPart(int& next)
{
    GameSetting* gs = GameSetting::GetInstance();
    AthleticProgress p = gs->progress;
    const RuleBlock rules = gs->rules;
    NextPartPlan plan = PlanNextPart(p.eventIndex, p.round, rules.eventOrder, rules.rounds);
    if (plan.writeProgress) {
        p.eventIndex = static_cast<uint16_t>(p.eventIndex + 1);
        p.round = 0;
        gs->progress = p;
    }
    if (plan.passOn) passOn = 1;
    next = plan.next;
}

// Heals one member between rounds, the one in play by 16 and the others by 32, plus 16 for two
// characters. Healing stops at the base value: 90 of 100 with a step of 16 gives 100. A value
// already above the base is left alone.
void PartAthleticBase::RecoverVitality(TeamRecord& team, int16_t member)
{
    if (member < 0 || member >= 5) return;
    CharaParam& m = team.members[member];
    int step = team.memberInPlay == static_cast<uint16_t>(member) ? 16 : 32;
    if (m.charaId == CharaName::Delvra || m.charaId == CharaName::Goska) step += 16;  // they heal faster
    const int c = m.carriedVitality;
    const int b = m.baseVitality;
    if (c + step < b)
        m.carriedVitality = static_cast<int16_t>(c + step);
    else if (c < b)
        m.carriedVitality = static_cast<int16_t>(b);
}

// Adds in 32 bits and then clamps, so 32700 + 100 gives 32767 instead of wrapping to a negative
// score.
int16_t PartAthleticBase::SaturatingAdd(int16_t a, int32_t b)
{
    int32_t v = static_cast<int32_t>(a) + b;
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Cuts towards zero: 25 at 1.5 gives 37, and -25 gives -37. The clamp must come before the cast,
// because converting a float outside the range of int16_t is undefined. A multiplier that is not
// finite leaves the points as they are.
int16_t PartAthleticBase::ApplyMultiplier(int16_t points, float multiplier)
{
    if (!std::isfinite(multiplier)) return points;
    float v = std::trunc(static_cast<float>(points) * multiplier);
    v = std::clamp(v, static_cast<float>(INT16_MIN), static_cast<float>(INT16_MAX));
    return static_cast<int16_t>(v);
}

// ---------------------------------------------------------------- input

bool PartAthleticBase::StepFrame(int& next, std::array<uint16_t, 4>& padWords)
{
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    // After a failed read the keys count as released, so leftover data cannot be taken for the Esc
    // key.
    if (!input->GetKeyState(keys)) std::fill(std::begin(keys), std::end(keys), uint8_t{0});
    if (keys[kEscKey] != 0) {
        next = kTitleScene;
        return false;
    }
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    // The bits are added to what is already in the words, so the caller has to clear them first,
    // as RunTick does in each pass.
    for (size_t i = 0; i < 4; ++i) padWords[i] = static_cast<uint16_t>(padWords[i] | GetPadBits(&seats[i]));
    return true;
}

// ---------------------------------------------------------------- the tick

int PartAthleticBase::RunTick(const std::function<PassOutcome()>& pass, const std::function<void()>& draw,
                              uint32_t maxPasses)
{
    FrameTimer* timer = FrameTimer::GetInstance();
    // When the timer does not grant a tick, nothing is simulated, sent or drawn.
    if (!timer->Wait()) return 0;
    if (shownFrames < 0xFFFF) ++shownFrames;
    nextScene = 0;
    AttackList* attacks = AttackList::GetInstance();
    for (;;) {
        pads.fill(0);
        // Once the closing fade has begun, Esc no longer leaves: the pass runs on with empty pad
        // words, so the round's points still get written back.
        if (!StepFrame(nextScene, pads) && fadeLevel == 0) {
            SendFrame();
            return nextScene;
        }
        PassOutcome outcome = pass();
        if (passObserver) passObserver();
        // Every pass starts with an empty list on every machine, whether the last tick drew or not.
        attacks->Clear();
        // Leaves before the status copy, the send and the draw below, so a pass that ends the
        // scene must do its own sending, as EndRound does.
        if (outcome.leave) return outcome.scene;
        if (!catchUp) break;
        ++catchUpCount;
        // The first pass counts too: with a maximum of 3, at most three passes run in one tick,
        // and catching up cannot hold the loop for ever.
        if (catchUpCount >= maxPasses) break;
    }
    catchUp = 0;
    catchUpCount = 0;
    CharaManager* cm = CharaManager::GetInstance();
    // Refreshed once after the last pass, so a frame drawn now has the state after any catch-up
    // passes.
    for (int i = 0; i < 4; ++i) cm->GetStatus(statusCopy[static_cast<size_t>(i)], i);
    SendFrame();
    if (timer->IsDraw() && drawing) draw();
    return nextScene;
}

// ---------------------------------------------------------------- results, fade, write-back

bool PartAthleticBase::FadeStep()
{
    // A level of 0 means no fade. ResultsStep sets it to 1, each later call adds kFadeStep while
    // it is below the cap, and the call that finds kFadeEnd reached returns true without changing
    // it.
    if (fadeLevel >= kFadeEnd) return true;
    if (fadeLevel != 0 && fadeLevel < kFadeCap) fadeLevel = static_cast<uint16_t>(fadeLevel + kFadeStep);
    return false;
}

// Expects the caller to have moved endCounter on for this pass. Button presses before
// kConfirmFrame are ignored.
void PartAthleticBase::ResultsStep()
{
    if (endCounter == kFanfareFrame) StartStream(handOver, true, 0);
    if (endCounter < kConfirmFrame) return;
    const int humans = GameSetting::GetInstance()->humanPlayers;
    bool all = true;
    for (size_t i = 0; i < 4; ++i) {
        // Seats without a human are ready at once. A press is remembered, so the players need not
        // hold the button at the same time.
        if (static_cast<int>(i) >= humans || (pads[i] & pad::kButton1) != 0) resultReady[i] = 1;
        if (!resultReady[i]) all = false;
    }
    // After kIdleLimit the fade starts without the players. The test for 0 keeps a running fade
    // from being set back to 1.
    if ((all || endCounter > kIdleLimit) && fadeLevel == 0) fadeLevel = 1;
}

// Works in two rounds over the seats: the first makes the points final in CharaManager, the second
// reads them back and moves points, vitality and weapons into the team records. Progress is stored
// after both.
int PartAthleticBase::EndRound(const std::array<int16_t, 5>& placementPoints, EventKind kind)
{
    GameSetting* gs = GameSetting::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    AthleticProgress p = gs->progress;
    p.round = static_cast<uint16_t>(p.round + 1);

    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        const bool scores = kind != EventKind::Tinkon || s.active != 0;
        // In the melee, 30 points with placement 4 become 230, and a multiplier of 2 then makes
        // 460: the placement points are multiplied as well. A body without a placement uses entry
        // 0 of the table.
        if (scores && s.placement < placementPoints.size()) s.points = SaturatingAdd(s.points, placementPoints[s.placement]);
        // The race multiplied its points when its results began.
        if (kind != EventKind::Race && p.multiplier != 1.0f) s.points = ApplyMultiplier(s.points, p.multiplier);
        cm->SetStatus(s, i);
    }

    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        TeamRecord team = cm->teams[static_cast<size_t>(i)];
        // A negative round counts as 0, so it never lowers the team's total or the member's own
        // points.
        const int16_t points = std::max<int16_t>(s.points, 0);
        p.teamTotal[static_cast<size_t>(i)] = SaturatingAdd(p.teamTotal[static_cast<size_t>(i)], points);
        // A member number outside 0 to 4 falls back to 0, so the arrays below are never indexed
        // past their end.
        const int16_t m = static_cast<int16_t>(team.memberInPlay < 5 ? team.memberInPlay : 0);
        team.memberPoints[m] = static_cast<uint16_t>(std::min<int32_t>(team.memberPoints[m] + points, INT16_MAX));
        const float vitality = std::max(s.vitality, 0.0f);
        team.members[m].carriedVitality =
            static_cast<int16_t>(std::min(std::trunc(vitality), static_cast<float>(INT16_MAX)));
        // Has to follow the line that stores the vitality, since healing starts from it: a body
        // that ends on 40.7 stores 40 and, with a step of 16 and a base of 100, carries 56.
        for (int16_t k = 0; k < 5; ++k) RecoverVitality(team, k);

        CharaData* rec = cm->GetData(i);
        ArmsDataClass* held = rec ? rec->heldArms : nullptr;
        ArmsDataClass* carry = nullptr;
        if (held) {
            held->ResetTimer();
            held->Unlink();
            if (held->kind == ArmsList::kIceBlock) {
                // The weapon is taken out of the block before the block is deleted, and ownership
                // passes to carry.
                auto* ice = dynamic_cast<IceBlockArmsClass*>(held);
                // The melee keeps what is frozen inside; the other events let the block and all go.
                if (kind == EventKind::Melee && ice) carry = ice->TakeWeapon().release();
                delete held;
            } else {
                carry = held;
            }
            rec->HoldArms(nullptr);
        }
        if (carry) {
            // What goes on to the next event is the weapon's kind, variant and carried value, made
            // afresh as a spectator's set-up makes it, so that every machine carries the same.
            uint16_t sync = 0;
            ArmsList::GetSyncValue(carry, sync);
            // If no fresh copy can be made, the original goes on instead, so the weapon is not
            // lost.
            if (std::unique_ptr<ArmsDataClass> same = ArmsList::GetInstance()->MakeCarried(carry->kind, carry->variant, sync)) {
                delete carry;
                carry = same.release();
            }
        }
        // The record owns its carried weapon, so the previous one is deleted here unless it is the
        // very same object.
        if (team.members[m].carriedArms != carry) delete team.members[m].carriedArms;
        team.members[m].carriedArms = carry;
        // team is a copy; without this store the manager's record would keep the pointer to the
        // weapon just deleted.
        cm->teams[static_cast<size_t>(i)] = team;
    }

    // Must come before NextPart, which reads the raised round from here.
    gs->progress = p;
    int next = 0;
    NextPart(next);
    SendFrame();
    return next;
}

// ---------------------------------------------------------------- loading and streams

namespace {

bool LoadPicture(TexData& tex, const char16_t* name, uint32_t key)
{
    if (!RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", name, &tex.texture, key, 0, 0)) return false;
    return tex.GetSize();
}

struct Rect {
    float x, y, w, h;
};

// A cell's number is its place in the list, so a new cell in the middle would renumber all that
// follow it.
void SetCells(TexData& tex, std::initializer_list<Rect> cells)
{
    tex.InitRect(static_cast<uint32_t>(cells.size()));
    uint32_t i = 0;
    for (const Rect& c : cells) tex.SetRect(c.x, c.y, c.w, c.h, i++);
}

}  // namespace

void PartAthleticBase::LoadHudPictures(uint32_t extraGaugeCells)
{
    hudTex = std::make_unique<std::array<TexData, 2>>();
    LoadPicture((*hudTex)[0], u"flame.bmp", 0xFFFF00FF);
    SetCells((*hudTex)[0], {{0, 0, 852, 480}});
    LoadPicture((*hudTex)[1], u"gauge.bmp", 0);
    SetCells((*hudTex)[1], {{374, 1, 149, 11},  {374, 46, 149, 11},  {407, 231, 11, 12}, {482, 188, 42, 36},
                            {397, 92, 32, 24},  {586, 349, 133, 37}, {524, 0, 164, 64},  {0, 0, 180, 386},
                            {180, 166, 180, 22}, {180, 276, 180, 22}, {180, 118, 180, 48}, {360, 166, 18, 22},
                            {378, 166, 18, 22}, {396, 210, 22, 22},  {396, 364, 44, 22}, {418, 210, 11, 22}});
    if (extraGaugeCells != 0) {
        TexData& gauge = (*hudTex)[1];
        // The sixteen cells are copied out before InitRect sets up a larger table, then set again
        // under their old numbers. The extra cells follow from 16 on, and their rectangles are not
        // set here.
        std::vector<TexRect> cells(gauge.rect, gauge.rect + gauge.rectCount);
        gauge.InitRect(gauge.rectCount + extraGaugeCells);
        for (uint32_t i = 0; i < cells.size(); ++i) gauge.SetRect(cells[i].x, cells[i].y, cells[i].w, cells[i].h, i);
    }
    statePartsTex = std::make_unique<TexData>();
    LoadPicture(*statePartsTex, u"stateparts.bmp", 0);
    SetCells(*statePartsTex, {{0, 0, 192, 192}, {192, 256, 256, 256}, {192, 0, 256, 256}, {768, 0, 80, 480},
                              {448, 0, 320, 320}, {192, 512, 16, 256}});
}

void PartAthleticBase::LoadMemberSheets()
{
    memberTex = std::make_unique<std::array<TexData, 4>>();
    CharaManager* cm = CharaManager::GetInstance();
    const bool recolour = GameSetting::GetInstance()->rules.allowDuplicates != 0;
    for (int seat = 0; seat < 4; ++seat) {
        CharaParam param;
        cm->GetParam(param, seat);
        // A seat without a valid character keeps an empty sheet.
        if (!IsValidCharaId(param.charaId)) continue;
        CharaOpen::GetCcTex(param.charaId, seat, &(*memberTex)[static_cast<size_t>(seat)], recolour, -1);
    }
}

void PartAthleticBase::CreatePauseMenu()
{
    pauseMenu = std::make_unique<PauseMenu>();
    pauseMenu->InitTexture();
}

// Returns a stream even when the sound is not found or does not open, so a result that is not null
// does not prove it can play. The caller owns it and gives it up through ReleaseStream.
StreamSData* PartAthleticBase::OpenStream(const char16_t* member, uint32_t loopMs)
{
    auto* stream = new StreamSData;
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSoundPack, member, offset);
    if (size != 0 && stream->Open(kSoundPack, 1, size, offset)) stream->SetLoopPoint(loopMs);
    return stream;
}

// Blocks while it retries: up to kStreamTries attempts with a sleep of pauseMs after each failed
// one, or none when that is 0. A null stream gives false at once.
bool PartAthleticBase::StartStream(StreamSData* stream, bool loop, uint32_t pauseMs)
{
    if (!stream) return false;
    for (int i = 0; i < kStreamTries; ++i) {
        if (stream->Play(loop ? 1u : 0u, 0)) return true;
        if (pauseMs) GameClock::SleepMs(pauseMs);
    }
    return false;
}

void PartAthleticBase::ApplyVolumes()
{
    const OptionRecord& opt = GameSetting::GetInstance()->option;
    // Setting 10 gives 0, 7 gives -900 and 0 gives -3000, so the option only ever lowers the sound
    // from full.
    const int music = (static_cast<int>(opt.musicVolume) - 10) * 300;
    if (bgmStream) bgmStream->SetVolume(music);
    if (handOver) handOver->SetVolume(music);
    SoundManager::GetInstance()->SetVolume((static_cast<int>(opt.effectsVolume) - 10) * 300);
}

// Waits until the stream is no longer being filled, because deleting it earlier would free memory
// still in use. The pointer is taken by reference and set to null, so a second call does nothing.
void PartAthleticBase::ReleaseStream(StreamSData*& stream)
{
    if (!stream) return;
    while (stream->filling.load()) GameClock::SleepMs(20);
    stream->Stop();
    delete stream;
    stream = nullptr;
}

// ---------------------------------------------------------------- frame start and end

void PartAthleticBase::BeginDraw()
{
    RenderClass* r = RenderClass::GetInstance();
    // The target is reset before ScreenTarget begins, and the clear follows so that it applies to
    // the target now in use.
    r->ResetRenderTarget();
    ScreenTarget::GetInstance()->Begin();
    r->Clear(3, 0xFF000000, 1.0f);
    r->SetBlendMode(1);
    r->SetZWriteEnable(true);
}

void PartAthleticBase::EndDraw()
{
    RenderClass::GetInstance()->SetBlendMode(0);
    // The screen target has to be ended before Present shows the frame.
    ScreenTarget::GetInstance()->End();
    Present();
}

void PartAthleticBase::DrawWhite(int alpha) const
{
    if (alpha <= 0) return;
    // Without the cap, an alpha of 300 would lose its top bit in the shift and come out as 44,
    // nearly clear instead of full white.
    const uint32_t a = static_cast<uint32_t>(std::min(alpha, 255));
    RenderClass::GetInstance()->DrawRect(0, 0, 852, 480, (a << 24) | 0xFFFFFF, kHudDepth);
}

void PartAthleticBase::DrawFade() const
{
    // The level may climb beyond 255; DrawWhite then keeps the screen fully white.
    if (fadeLevel != 0) DrawWhite(fadeLevel);
}
