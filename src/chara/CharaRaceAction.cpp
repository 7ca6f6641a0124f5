// The race behaviour: the dispatcher with the course rules, commands, upkeep, the movement,
// water and course states, the attacks and hit reactions, and the weapon states.
#include "chara/CharaRaceAction.h"

#include <cmath>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/AcceptAttack.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaTinkonAction.h"
#include "chara/CharaWorld.h"
#include "chara/CourseKit.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Runs one racer for one frame: Action prepares the record, applies the off-screen and goal rules,
// and hands the frame to a single state method, after which the frame is closed. A state method
// called with a state number enters that state, and called with -1 it continues it; Begin makes
// that split. Methods work on a local copy of the status and store it with SetStatus, so a copy
// must not be stored after another state has taken over. Speeds, attack ids and flags that must
// outlive a frame sit in the scratch slots, which entering a state clears, so anything handed from
// one state to the next is read before that. The attack states put boxes into the shared
// AttackList, and ReceiveAttack turns boxes that reach this body into damage and a reaction state.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// Covers 0 to 4 and 8 to 10. PostAction uses it to decide whether the protection after entering a
// section may run its full time; a state outside the set cuts it short.
bool IsPlainMoveState(int32_t st) { return (st >= 0 && st <= 4) || (st >= 8 && st <= 10); }

// A jump started from one of these states becomes a running jump, which StateJumpStart tests with
// the state it remembered on entry.
bool IsRunLike(int32_t st) { return st == 3 || st == 13 || st == 17; }

// The running attacks' figures (A: 24, B: 25).
struct RunAttackSpec {
    int motion;
    // boost is added to the run speed for the flight, slide is the ground speed before take-off,
    // and lift is the first vertical speed, negative because up is negative y.
    float boost, slide, lift;
    // Counted from the attacker's rating, like the other frame figures: the feet leave the ground
    // on frame rating + takeOff, so a lower and stronger rating starts sooner.
    int takeOff;
    // From frame rating + dragFrom the forward speed is multiplied by drag each frame, until it is
    // below 3.
    int dragFrom;
    float drag;
    // The box is out from rating + window1 up to, but not including, rating + window2. For A that
    // is 11 frames, for B 14.
    int window1, window2;
    float multiplier;
    // Box edges relative to the body: x1 and x2 run forwards and are mirrored for a body facing
    // left, top and bottom are negative because they lie above the feet.
    float x1, x2, top, bottom;
    float kx, ky;
    // Extra landing frames: landLong when the body comes down more than 8 below its starting
    // height, landShort otherwise.
    int landLong, landShort;
    // Index into the ratings array; it selects both the power and the timing of the attack.
    int rating;
};

// With rating 2 this leaves the ground on frame 4, can hit on frames 6 to 16 and slows down from
// frame 19.
constexpr RunAttackSpec kRunA{37, 4.0f, 3.0f, -2.4f, 2, 17, 0.92f, 4, 15, 1.6800001f,
                              -8.0f, 34.0f, -38.0f, -12.0f, 3.8f, -4.0f, 21, 9, 0};
// With rating 2 this leaves the ground on frame 7, can hit on frames 11 to 24 and slows down from
// frame 30. It rises more steeply than A and reaches higher.
constexpr RunAttackSpec kRunB{38, 2.6f, 1.6f, -4.6f, 5, 28, 0.96f, 9, 23, 1.5600001f,
                              8.0f, 31.0f, -62.0f, -40.0f, 3.1f, -5.1f, 11, 8, 1};

}  // namespace

CharaRaceAction::CharaRaceAction()
{
    ClearScratch();
    attackAllowed = 1;
}

// ---- Shared pieces ----

int16_t CharaRaceAction::JumpFrames(const CharaActionClass& action, int rating, const CharaStatus& status, int extra)
{
    // A positive extra lowers the level index and so lengthens the jump.
    const int m = action.GetLevelIndex(2, rating, status) - extra;
    // The product is negative for levels below 7, and subtracting it below adds frames. Truncation
    // drops the half: level 2 gives -7.5, cut to -7, so 14 frames; level 0 gives -10.5, cut to
    // -10, so 17; level 7 gives the base of 7.
    const float p = static_cast<float>(7 - m) * -1.5f;
    return static_cast<int16_t>(7 - static_cast<int>(std::trunc(p)));
}

// Plays a flash that counts tintTimer down from 60: five frames of growing light, five at full
// strength with the extra brightness draining away, then a fade towards black. It edits the stored
// status directly, so a caller holding its own copy must reload it afterwards.
void CharaRaceAction::Tint(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    if (status.tintTimer > 0) {
        // Only the exact starting value plays the sound, so it is heard once per flash.
        if (status.tintTimer == 60) PlaySE(15);
        const int t = 60 - static_cast<int>(status.tintTimer);
        int add;
        float scale;
        // At step 0 a channel of 100 becomes (100 + 1) * 0.2, about 20; at step 4 it becomes (100
        // + 105) * 1.0 = 205.
        if (t < 5) {
            add = t * 26 + 1;
            scale = static_cast<float>(t + 1) * 0.2f;
        } else if (t < 10) {
            add = (10 - t) * 26;
            scale = 1.0f;
        } else {
            add = 0;
            // Loses a fiftieth per frame: 0.98 at step 10, 0.02 at step 58 and 0 at step 59.
            scale = 1.0f - static_cast<float>(t - 9) * 0.02f;
        }
        // Alpha stays full; the loop fills the three colour bytes from the highest down, each
        // clamped before it is narrowed to a byte.
        uint32_t colour = 0xFF000000u;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const int channel = static_cast<int>((status.tintColour >> shift) & 0xFFu);
            float v = static_cast<float>(channel + add) * scale;
            // A timer above 60 gives a negative step: the channel stays at 0 then.
            if (v > 255.0f) v = 255.0f;
            if (!(v > 0.0f)) v = 0.0f;
            colour |= static_cast<uint32_t>(static_cast<uint8_t>(v)) << shift;
        }
        status.colour = colour;
        status.colourOp = 7;
        --status.tintTimer;
    }
    // Tested after the countdown, so the call that brings the timer from 1 to 0 already restores
    // plain white and the black of step 59 is not shown. It also means that each call with no
    // flash running resets the colour.
    if (status.tintTimer == 0) {
        status.colour = 0xFFFFFFFFu;
        status.tintColour = 0;
        status.colourOp = 0;
    }
    record.SetStatus(status);
}

// Fades a beaten body out over frames 0 to 19 and then takes it out of play. The behaviour object
// is passed in because the static method needs its EnterState, FrameTick and scratch slots.
void CharaRaceAction::Vanish(CharaActionClass& action, CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        // Comes before the fields below, since EnterState sets defenceMode to 0 and would undo the
        // protection given here.
        action.EnterState(status);
        status.state = kStateKnockedOut;
        status.airborne = 0;
        status.stun = 0;
        status.stunClearTimer = 0;
        status.defenceMode = 1;
        if (status.recoverCount == -1) status.recoverCount = 0;
        action.scratch[0] = 0;
    } else {
        action.FrameTick(status, record.param);
    }
    // Falls from 255 to 65 on frame 19. The byte would wrap after frame 25, so a longer fade needs
    // a smaller step.
    const uint8_t alpha = static_cast<uint8_t>(255 - 10 * status.stateFrame);
    status.colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
    if (status.stateFrame == 9)
        CharaWorld::Get().SetEffect(2, status.x, status.y - 30.0f, status.z + 20.0f, status.facing, -1, 0, 0.0f);
    // The body is moved far off the course and made inactive, after which Action sends it to
    // InactiveAction and no state method runs for it.
    if (status.stateFrame == 19) {
        status.y = -10000.0f;
        status.active = 0;
        status.chainPoints = 0;
    }
    record.SetStatus(status);
}

// ---- Slots borrowed from the Tinkon behaviour and the level tables ----

void CharaRaceAction::FrameTick(CharaStatus& status, CharaParam /*param*/) { CharaTinkonAction::Tick(status); }

// Frame and hold count are ignored, so the differing first arguments the states pass (0, -1, a
// motion number) make no difference in the race.
float CharaRaceAction::GetFallSpeed(int /*frame*/, float vy, int /*holdCount*/) { return CharaTinkonAction::FallSpeed(vy); }

void CharaRaceAction::StateDown(CharaData& record, int newState) { CharaTinkonAction::Down(*this, record, newState); }

void CharaRaceAction::StatePickUp(CharaData& record, int newState) { CharaTinkonAction::PickUp(*this, record, newState); }

int16_t CharaRaceAction::GetJumpFrames(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    return JumpFrames(*this, rating, status, extra);
}

float CharaRaceAction::GetJumpSpeed(const uint16_t* history, float vx, float vy, float /*vz*/, int moving)
{
    // The depth speed plays no part; only the input history, the two other speeds and the moving
    // flag shape the drift in the air.
    return AirControl(history, vx, vy, moving);
}

float CharaRaceAction::GetRunSpeed(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    static constexpr float kSpeed[9] = {6.0f, 5.5f, 5.2f, 4.9f, 4.6f, 4.4f, 4.2f, 3.6f, 3.0f};
    // Level 0 without extra picks entry 1, 5.5, which gives 4.125 per frame. Entry 0 is reached
    // when level minus extra is -1, and anything outside the table yields a speed of 0.
    const int i = GetLevelIndex(2, rating, status) - extra + 1;
    if (i < 0 || i > 8) return 0.0f;
    return kSpeed[i] * 0.75f;
}

int16_t CharaRaceAction::GetRecoverFrames(int rating, const CharaStatus& status, int /*extra*/)
{
    // Level 0 takes 54 frames, level 3 takes 126; extra has no effect here.
    return static_cast<int16_t>(GetLevelIndex(3, rating, status) * 24 + 54);
}

// ---- Commands, dispatcher, upkeep ----

int CharaRaceAction::ReadCommand(CharaData& record)
{
    // Turns the input into the state to enter, or -1 for no change. What may interrupt the present
    // state depends on its number, and states not named below accept no command.
    CharaStatus status;
    record.GetStatus(status);
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    const int requested = record.requestedStates[0];
    const int32_t st = status.state;
    int r = -1;
    // The first answer wins, which makes the order of the calls the priority. The tests of r
    // before the later calls also keep those checks from running at all once an answer is found.
    auto ask = [&](int v) {
        if (r == -1) r = v;
    };
    // Jump comes before attack B, B before A, and both before moving. A run can start only from
    // states 0 and 1 and a walk only from 0, so a body already walking is not told to walk again.
    if (st == 0 || st == 1 || st == 2 || st == 3 || st == 4) {
        ask(CheckJump(status, history, 0));
        if (r == -1) ask(CheckAttackB(record, status, history));
        if (r == -1) ask(CheckAttackA(record, status, history));
        if (st <= 1 && r == -1) ask(CheckRun(status, history, requested));
        if (st == 0 && r == -1) ask(CheckWalk(status, history));
    } else if (st == 6 || st == 7 || st == 9 || st == 10) {
        ask(CheckAttackB(record, status, history));
        if (r == -1) ask(CheckAttackA(record, status, history));
    } else if ((st >= 12 && st <= 20) || st == 24 || st == 25) {
        // These states take a jump as their only command, with the last argument 1 to mark the
        // cancel.
        ask(CheckJump(status, history, 1));
    }
    return r;
}

// Advances the record by one frame. newState is -1 when the current state goes on; arg must be
// null or point to a RaceCamera, since it is cast without a check.
void CharaRaceAction::Action(CharaData& record, CharaData* records, int newState, void* arg)
{
    PreAction(record, records);
    if (record.status.active == 0) {
        InactiveAction(record, records);
        return;
    }
    CharaStatus status;
    record.GetStatus(status);
    // A negative frame number is a delay in which nothing else happens, not even EndFrame. A value
    // of -3 uses up three calls, and the state runs on the fourth.
    if (status.stateFrame < 0) {
        ++status.stateFrame;
        record.SetStatus(status);
        return;
    }
    // chosen selects the method, while newState stays -1 unless the state is being entered. Both
    // are set together below, because a method that received -1 would continue instead of
    // entering.
    int chosen = newState == -1 ? status.state : newState;
    if (status.state != 69 && status.state != 66 && status.out == 0) {
        const int r = CheckOffScreen(record, static_cast<const RaceCamera*>(arg));
        if (r != -1) chosen = newState = r;
        // CheckOffScreen may have stored a lower vitality in the record, so the copy is fetched
        // again.
        record.GetStatus(status);
    }
    // Once out is set, a body on the ground is sent to 66 whatever was asked for. One in the air
    // first comes down and one that is landing finishes that, so neither is cut off halfway.
    if (status.out != 0 && status.airborne == 0 && status.state != 66 && status.state != kStateLanding)
        chosen = newState = 66;

    // The race's own states; the others route as in every course event.
    if (!CourseKit::RunSharedState(*this, record, records, chosen, newState)) {
        switch (chosen) {
        case 24: StateRaceMove24(record, newState); break;
        case 25: StateRaceMove25(record, newState); break;
        case 26: StateRaceMove26(record, newState); break;
        case 27: StateRaceMove27(record, newState); break;
        case 37: State37(record, records, newState); break;
        // Both numbers share one method, whose entry always stores kStateDrink as the state.
        case 50:
        case 51: State50(record, newState); break;
        case 66: State66(record, newState); break;
        case 67: State67(record, newState); break;
        case 68: State68(record, newState); break;
        case 69: StateWarp(record, newState); break;
        default: break;
        }
    }
    // Reached by each frame that ran a state, and also when the number matched none of the cases.
    CourseKit::EndFrame(*this, record);
}

// Returns 69 when the body has to be taken away and -1 otherwise. The counter lives in this object
// and counts frames in a row: one frame back inside the picture sets it to 0.
int CharaRaceAction::CheckOffScreen(CharaData& record, const RaceCamera* camera)
{
    if (camera == nullptr) return -1;
    CharaStatus status;
    record.GetStatus(status);
    // Height and depth are added to give the vertical place in the picture. There is a limit at
    // the left, top and bottom but none at the right, so running ahead of the camera is not
    // counted.
    const float h = status.y + status.z;
    const bool off = status.x < camera->left - 81.0f || h > camera->top + 472.0f || h < camera->top - 48.0f;
    if (off)
        ++offScreenFrames;
    else
        offScreenFrames = 0;
    // After 300 frames in a row the body goes without losing vitality; this is tested first, so
    // the loss below cannot be added to it.
    if (offScreenFrames >= 300) {
        offScreenFrames = 0;
        return 69;
    }
    // A body that has dropped well below the picture waits only until the count passes 60, but
    // pays a quarter of its vitality, for example 200 down to 150. The change is stored here
    // because the caller reloads the status.
    if (status.y > 128.0f && status.y > camera->top + 256.0f && offScreenFrames > 60) {
        status.vitality *= 0.75f;
        offScreenFrames = 0;
        record.SetStatus(status);
        return 69;
    }
    return -1;
}

void CharaRaceAction::AfterAction(CharaData& record, CharaData* /*records*/)
{
    // A held weapon runs its own step here, and a false answer ends it. It is unlinked before it
    // is destroyed, so that nothing is left pointing at it.
    if (record.heldArms != nullptr && !record.heldArms->Behave()) {
        record.heldArms->Unlink();
        record.DestroyHeldArms();
    }
    // Pick-up is tried only in these states; 14, 18 and 19 are left out of the range. The state is
    // read after the weapon's step, from the record itself.
    const int32_t st = record.status.state;
    if (st == 12 || st == 13 || st == 15 || st == 16 || st == 17 || st == 20 || st == 24 || st == 25)
        TryPickUp(record);
}

// Sets everything a state may rely on to neutral, in the given copy only. State number, facing,
// airborne, motion and stun are left alone, so the entering method must set those it needs
// afterwards.
void CharaRaceAction::EnterState(CharaStatus& status)
{
    // Wipes the speeds and ids of the previous state. Methods that inherit them, such as StateFall
    // and AirEntry, read the slots before they get here.
    ClearScratch();
    status.stateFrame = 0;
    status.motionTimer = 0;
    status.defenceMode = 0;
    status.carried = -1;
    status.bumpArmed = 0;
    status.attacking = 0;
    status.superArmour = 0;
    // While a flash is running its colour is kept, otherwise a change of state would blink to
    // white in the middle of it.
    if (status.tintTimer == 0) status.colour = 0xFFFFFFFFu;
    for (uint8_t& f : status.hitTeamFlags) f = 0;
    fromRun = 0;
    jumpCancel = 0;
    noJump = 0;
    specialLiftCheck = 0;
    noPickUp = 0;
    attackAllowed = 1;
    status.waterDepth = 0;
}

// Puts a box around the body that carries no damage of its own setting. The offsets are not
// mirrored, which suits the boxes used here since they reach equally far to both sides.
void CharaRaceAction::PostPushBox(const CharaData& record, const CharaStatus& status, float x1, float x2, float y1,
                                  float y2)
{
    auto* a = new AttackData;
    a->hitRule = 11;
    a->strength = 2;
    a->breaksObject = 1;
    a->ownerTeam = static_cast<uint16_t>(record.param.team);
    a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    // The push is marked with the direction opposite to the way the body looks.
    a->attackFacing = status.facing == 0 ? 1 : 0;
    a->effectKind = 0;
    a->x1 = status.x + x1;
    a->x2 = status.x + x2;
    a->y1 = status.y + y1;
    a->y2 = status.y + y2;
    a->z1 = status.z - 18.0f;
    a->z2 = status.z + 17.0f;
    // The list receives the pointer and nothing here deletes it, so the box must not be touched
    // after this call.
    AttackList::GetInstance()->Add(a);
}

// Runs after the state: refreshes what the body knows about the water under it and counts down the
// protection given on entering a section.
void CharaRaceAction::PostAction(CharaData& record)
{
    CharaActionClass::PostAction(record);
    CharaStatus status;
    record.GetStatus(status);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 0.0f, 64.0f, 0.0f);
    int32_t depth = 64;
    // The depth goes in as the search range and comes back as the result. 0 is kept for no water,
    // so water found with a depth of 0 or less is stored as -1.
    if (CheckStage2(record, q, status, &depth))
        status.waterDepth = static_cast<int16_t>(depth > 0 ? depth : -1);
    else
        status.waterDepth = 0;
    // The second query has no length at all, so it answers for the exact point of the feet instead
    // of the 64 below them.
    q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    depth = 1000;
    status.onWaterSurface = CheckStage2(record, q, status, &depth) ? 1 : 0;
    // From 60 down to 11 the body pushes others away and is protected, 50 frames if it stays in
    // plain states. defenceMode is set again each frame because entering any state clears it.
    if (status.sectionEntryTimer != 0) {
        const bool plain = IsPlainMoveState(status.state);
        if (status.sectionEntryTimer > 10) {
            PostPushBox(record, status, -32.0f, 32.0f, -72.0f, -8.0f);
            status.defenceMode = 1;
            // Doing anything else ends the push: the timer drops to 10 and, with the decrement
            // below, stands at 9 by the end of this frame.
            if (!plain) status.sectionEntryTimer = 10;
        }
        --status.sectionEntryTimer;
        // Protection is lifted here only in a plain state; in another state that mode is left to
        // the state itself. The off-screen count starts afresh, so time spent arriving is not held
        // against the body.
        if (status.sectionEntryTimer == 0 && plain) {
            status.defenceMode = 0;
            offScreenFrames = 0;
        }
    }
    record.SetStatus(status);
}

// Notes in scratch[1] that the present running attack has struck something. RunAttack and
// StateRaceMove26 read the note on touching down and then run on instead of landing.
void CharaRaceAction::CheckOwnHit(CharaData& record)
{
    const int32_t st = record.status.state;
    if (st != 24 && st != 25 && st != 26) return;
    // States 24, 25 and 26 keep the id of their attack in this slot, which is why no other state
    // may get past the test above.
    const uint16_t id = static_cast<uint16_t>(scratch[0]);
    AttackList* list = AttackList::GetInstance();
    // The attack leaves one box per frame under the same id, so all boxes with that id are looked
    // at until one shows a hit.
    for (AttackData* a = list->Find(id); a != nullptr; a = list->Find(id, a)) {
        bool hit = a->struckMark != 0;
        // A slot still holding kNoEntry is unused; any other value is a body that was struck.
        for (uint16_t t : a->bodiesHit) hit = hit || t != kNoEntry;
        if (hit) {
            scratch[1] = 1;
            return;
        }
    }
}

// ---- Movement helpers ----

bool CharaRaceAction::Begin(CharaData& record, CharaStatus& status, int newState, bool keepCarried, bool keepFromRun)
{
    // Starts nearly every state method: loads the status, then either ticks it or resets it for a
    // new state. Returns true on entry. Changes in the caller's copy that were not stored before
    // are lost.
    record.GetStatus(status);
    if (newState == -1) {
        FrameTick(status, record.param);
        return false;
    }
    // Saved first because EnterState clears both; they are put back only for states that ask to
    // keep them.
    const int16_t carried = status.carried;
    const uint8_t run = fromRun;
    EnterState(status);
    if (keepCarried) status.carried = carried;
    if (keepFromRun) fromRun = run;
    // Only the copy changes. Until SetStatus the record still shows the old state, and methods
    // that need to know where they came from read it there before calling Begin.
    status.state = newState;
    return true;
}

// Lets one state serve both looks: the second motion is for a body that holds something, and the
// first is for empty hands.
int CharaRaceAction::HoldMotion(CharaData& record, const CharaStatus& status, int plain, int holding) const
{
    return IsHolding(record, status) ? holding : plain;
}

// Moves a body on the ground. False means that another state has taken over and stored its own
// status, so the caller has to return at once and must not store its copy, which would undo the
// change.
bool CharaRaceAction::GroundMove(CharaData& record, CharaStatus& status, StageMoveQuery& query)
{
    const float asked = query.vx;
    CharaWorld::Get().HitWalls(query);
    // Any change of vx by the wall test counts as running into a wall. The shortened move is made
    // and stored first, since State37 starts by loading the record.
    if (query.vx != asked) {
        AddMove(status, query);
        record.SetStatus(status);
        UpdateAttachments(record);
        // The sign is turned so that State37 sees a push against the facing: a body running right
        // passes a negative value and is thrown back to the left.
        SetScratchFloat(10, -asked);
        State37(record, nullptr, 37);
        return false;
    }
    if (CheckFallOff(record, query, status)) return false;
    AddMove(status, query);
    return true;
}

// One frame of flight for the air attacks, with speeds in slots 10 to 12. False means the body has
// landed and the landing state owns the record; on true the caller still has to store the status.
bool CharaRaceAction::AirMove(CharaData& record, CharaStatus& status, bool restoreVy, int landingExtra)
{
    float vx = ScratchFloat(10);
    float vy = GetFallSpeed(0, ScratchFloat(11), 0);
    const float vz = ScratchFloat(12);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, vz);
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != vx) {
        // The rebound counts from the next frame: 4 becomes -3 in the slot, while this frame uses
        // the move the wall allowed.
        vx *= -0.75f;
        if (restoreVy) q.vy = vy;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    if (CourseKit::TouchDown(*this, record, status, q, landingExtra)) return false;
    LandInWater(record, q, status);
    return true;
}

// Keeps a grounded body on the floor as it moves, or starts its fall. On false query.vy may have
// been set so that the move follows the ground; on true StateFall has already run and stored the
// record.
bool CharaRaceAction::CheckFallOff(CharaData& record, StageMoveQuery& query, CharaStatus& status)
{
    // A body in the air has no floor to lose, so the test does not apply.
    if (status.airborne != 0) return false;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery probe;
    uint16_t flags = 0;
    // Looks for sloping ground up to 20 below the place the body is moving to. Ground found 5 down
    // gives a drop of 4, which leaves the feet 1 above it.
    probe.Set(status.x + query.vx, status.y, status.z + query.vz, 0.0f, 20.0f, 0.0f);
    bool slope = world.LandOnTriangle(probe, &flags);
    if (slope) {
        query.vy = probe.vy - 1.0f;
    } else {
        flags = 0;
        // Starts 10 higher to catch ground that rises. Since the search begins 10 up, 11 is taken
        // off: a hit after 4 gives -7, so the body is lifted by 7.
        probe.Set(status.x + query.vx, status.y - 10.0f, status.z + query.vz, 0.0f, 10.0f, 0.0f);
        slope = world.LandOnTriangle(probe, &flags);
        if (slope) query.vy = probe.vy - 11.0f;
    }
    if (slope) {
        if (flags == 4) query.vz *= 0.5f;
        return false;
    }
    // With no slope, flat floor is sought 6 to each side, so the body stands on an edge as long as
    // one side is supported. The answer that keeps it standing is IsOnFloor being false, and a ray
    // length of 10.5 then means no vertical move.
    for (float side : {6.0f, -6.0f}) {
        StageMoveQuery ray;
        ray.SetDownRay(status.x + query.vx + side, status.y - 10.0f, status.z + query.vz);
        ray.vy = 20.0f;
        if (!world.IsOnFloor(ray)) {
            query.vy = ray.vy - 10.5f;
            return false;
        }
    }
    // The reset comes first because it clears the slots, and StateFall picks the speeds up from
    // them. The caller's copy is reset as well, a point StateRunStop has to allow for.
    EnterState(status);
    SetScratchFloat(10, query.vx);
    SetScratchFloat(11, 0.0f);
    SetScratchFloat(12, query.vz);
    StateFall(record, kStateFall);
    return true;
}

// Looks for a place to land in order of preference: sloping ground with the full move, sloping
// ground without the depth part, then flat floor. On success the query holds the shortened move
// for AddMove.
bool CharaRaceAction::CheckGround(StageMoveQuery& query, CharaStatus& /*status*/)
{
    CharaWorld& world = CharaWorld::Get();
    if (world.LandOnTriangle(query, nullptr)) return true;
    const float vz = query.vz;
    query.vz = 0.0f;
    if (world.LandOnTriangle(query, nullptr)) return true;
    const float x = query.x;
    // Flat floor is tried 6 to the right and then 6 to the left, so half a body over an edge still
    // lands. x is put back afterwards in either case, as AddMove must not shift the body sideways.
    query.x = x + 6.0f;
    bool landed = world.LandOnFloor(query);
    if (!landed) {
        query.x = x - 6.0f;
        landed = world.LandOnFloor(query);
    }
    query.x = x;
    // Depth speed comes back only when nothing was found. After a landing that needed it at 0 it
    // stays 0, because the full move had no ground under it.
    if (!landed) query.vz = vz;
    return landed;
}

// Notices the moment a body in flight meets water, starts the splash and returns true for that
// frame only. It changes no speed.
bool CharaRaceAction::LandInWater(CharaData& record, StageMoveQuery& query, CharaStatus& status)
{
    if (inWater == 0) {
        int32_t depth = 32;
        if (CheckStage2(record, query, status, &depth)) {
            PlaySE(23);
            rippleTimer = 0;
            inWater = 1;
            waterSplash = 1;
            if (query.vy > 0.0f) enteredWaterFalling = 1;
            return true;
        }
    }
    // A body that touched the water while rising is let go once it falls, so the next call can
    // splash again as it comes down. One that went in falling stays marked until a new jump clears
    // both flags.
    if (query.vy > 0.0f && enteredWaterFalling == 0) inWater = 0;
    return false;
}

// ---- Movement states ----

void CharaRaceAction::StateWalk(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) status.motion = static_cast<int16_t>(HoldMotion(record, status, 1, 24));
    const uint16_t in = record.inputHistory[0];
    // Leaves before the copy is stored, so a walk entered without a direction held goes straight
    // to standing.
    if ((in & (kInputUp | kInputDown | kInputLeft | kInputRight)) == 0) {
        StateStand(record, 0);
        return;
    }
    float vx = 0.0f, vz = 0.0f;
    if ((in & kInputUp) != 0) vz -= 2.0f;
    if ((in & kInputDown) != 0) vz += 2.0f;
    if ((in & kInputLeft) != 0) {
        SetFacing(status, 0);
        vx -= 2.0f;
    }
    if ((in & kInputRight) != 0) {
        SetFacing(status, 1);
        vx += 2.0f;
    }
    // Each axis drops from 2 to 1.5, which brings the diagonal to about 2.1 per frame instead of
    // 2.8.
    if (vx != 0.0f && vz != 0.0f) {
        vx *= 0.75f;
        vz *= 0.75f;
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    CharaWorld::Get().HitWalls(q);
    // Unlike a run, a walk into a wall just stops at the shortened move; only losing the floor
    // changes the state.
    if (CheckFallOff(record, q, status)) return;
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateRun(CharaData& record, int newState)
{
    // Read before Begin and from the record, which still holds the state the run started from.
    const int32_t prev = record.status.state;
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    const bool entering = Begin(record, status, newState, true);
    if (entering) {
        // Only a start from standing turns the body by the held direction. From any other state
        // the old facing counts, and holding against it stops the run below.
        if (prev == 0) {
            if ((in & kInputLeft) != 0) SetFacing(status, 0);
            if ((in & kInputRight) != 0) SetFacing(status, 1);
        }
        status.airborne = 0;
        status.motion = static_cast<int16_t>(HoldMotion(record, status, 2, 25));
        scratch[0] = 0;
        record.FreeTransform();
    } else {
        ++scratch[0];
    }
    // Counts 0 to 57, so running costs 1 vitality on entry and again every 58 frames.
    if (scratch[0] >= 58) scratch[0] = 0;
    if (scratch[0] == 0) status.vitality -= 1.0f;
    float vz = 0.0f;
    if ((in & kInputUp) != 0) vz -= 1.0f;
    if ((in & kInputDown) != 0) vz += 1.0f;
    const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0);
    float vx;
    if (status.facing == 1) {
        vx = speed;
        if ((in & kInputLeft) != 0) {
            StateRunStop(record, 4);
            return;
        }
    } else {
        vx = -speed;
        if ((in & kInputRight) != 0) {
            StateRunStop(record, 4);
            return;
        }
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    // The two kinds of slow ground multiply: on both at once the speed is 0.68 * 0.68, about 0.46
    // of normal.
    if (CheckStage1(record, q, status)) q.vx *= 0.68f;
    int32_t depth = 64;
    const bool water = CheckStage2(record, q, status, &depth);
    if (water) q.vx *= 0.68f;
    // Slot 10 has not been set by the run, so State37 finds no speed there and lets the body
    // tumble forwards rather than back.
    if (CheckStage3(record, q, status)) {
        State37(record, nullptr, 37);
        return;
    }
    // Waits for the water test above, since that decides which of the two sounds a starting run
    // makes.
    if (entering) PlaySE(water ? 22 : 17);
    if (!GroundMove(record, status, q)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateRunStop(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) status.motion = static_cast<int16_t>(HoldMotion(record, status, 0, 23));
    if (status.stateFrame >= 10) {
        StateStand(record, 0);
        return;
    }
    const uint16_t in = record.inputHistory[0];
    float vz = 0.0f;
    if ((in & kInputUp) != 0) vz = -0.25f;
    if ((in & kInputDown) != 0) vz = 0.25f;
    StageMoveQuery q;
    // Slides 1 per frame the way the body faces, for the ten frames 0 to 9.
    q.Set(status.x, status.y, status.z, status.facing == 1 ? 1.0f : -1.0f, 0.0f, vz);
    CharaWorld::Get().HitWalls(q);
    const int16_t frame = status.stateFrame;
    // A stopping run does not slip over an edge. If the slide loses the floor, the same test is
    // made with no move at all, and only a body without floor where it stands really falls.
    if (CheckFallOff(record, q, status)) {
        q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
        if (CheckFallOff(record, q, status)) return;
        // The first test already put a fall into the record and reset this copy. Restoring the
        // frame and storing the copy below overwrites that fall, and the stop goes on from where
        // it was.
        status.stateFrame = frame;
    }
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// A crouch of two frames before the jump. The direction is fixed on entry, so input changed during
// the crouch does not steer the take-off.
void CharaRaceAction::StateJumpStart(CharaData& record, int newState)
{
    const int32_t prev = record.status.state;
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    if (Begin(record, status, newState, false, true)) {
        // Remembered because from the next frame on the record shows this state and no longer the
        // one before it.
        scratch[0] = prev;
        scratch[1] = (in & kInputLeft) != 0 ? -1 : ((in & kInputRight) != 0 ? 1 : 0);
        // A running jump always goes the way the body faces, whatever is held. fromRun, kept
        // through Begin, carries the same meaning for states outside IsRunLike.
        if (IsRunLike(prev) || fromRun != 0) scratch[1] = status.facing == 1 ? 1 : -1;
        scratch[2] = (in & kInputUp) != 0 ? -1 : ((in & kInputDown) != 0 ? 1 : 0);
        status.motion = 3;
    }
    if (status.stateFrame >= 2) {
        const bool running = IsRunLike(scratch[0]) || fromRun != 0;
        PlaySE(13);
        // StateJump takes the directions from slots 1 and 2, so nothing may clear the scratch
        // between here and its entry.
        StateJump(record, running ? kStateRunJump : kStateJump);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateJump(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The directions left by StateJumpStart, -1, 0 or 1 each; Begin below clears them, and
        // both slots then get new meanings.
        const int dx = scratch[1];
        const int dz = scratch[2];
        record.GetStatus(status);
        float vx = newState == kStateRunJump
                       ? static_cast<float>(dx) * GetRunSpeed(record, record.param.ratings[4], status, 0)
                       : static_cast<float>(dx) * 2.7f;
        float vz = static_cast<float>(dz) * 0.75f;
        // A diagonal jump is shortened on both axes: standing, 2.7 becomes about 2.54 across and
        // 0.75 about 0.59 in depth.
        if (dx != 0 && dz != 0) {
            vz *= 0.785f;
            vx *= 0.942f;
        }
        Begin(record, status, newState, true);
        status.motion = static_cast<int16_t>(HoldMotion(record, status, 4, 26));
        SetScratchFloat(10, vx);
        SetScratchFloat(11, -4.8299994f);
        SetScratchFloat(12, vz);
        status.airborne = 1;
        inWater = 0;
        enteredWaterFalling = 0;
        scratch[0] = 0;
        // From here on slot 1 says whether the jump moves sideways, which StateAirAttackB also
        // reads to pick its attack. Slot 2 says whether the rise has ended.
        scratch[1] = vx != 0.0f ? 1 : 0;
        scratch[2] = 0;
        if (vx == 0.0f && vz != 0.0f) status.bumpArmed = 0;
    } else {
        Begin(record, status, newState, true);
    }
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    const uint16_t in = history[0];
    if ((in & kInputLeft) != 0) SetFacing(status, 0);
    if ((in & kInputRight) != 0) SetFacing(status, 1);
    float vx = ScratchFloat(10);
    float vy = ScratchFloat(11);
    const float vz = ScratchFloat(12);
    const int16_t limit = GetJumpFrames(record, record.param.ratings[5], status, 0);
    const bool held = (in & kInputJump) != 0 || ((in & kInputA) != 0 && (in & kInputB) != 0);
    // The rise keeps its full speed while the button is held and the frame is within the limit.
    // With a limit of 14 that is 15 frames of 4.83, about 72 units. Once released, slot 2 stays
    // set, so pressing again cannot restart the rise.
    if (!(status.stateFrame <= limit && scratch[2] == 0 && held)) {
        vy = GetFallSpeed(0, vy, 0);
        scratch[2] = 1;
    }
    vx = GetJumpSpeed(history, vx, vy, vz, scratch[1]);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, vz);
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    // Only a moving run jump rebounds, at three quarters of its speed. In other jumps the wall
    // just holds back the move, and the stored speed keeps pressing against it.
    if (q.vx != vx && scratch[1] != 0 && status.state == kStateRunJump) {
        vx *= -0.75f;
        q.vy = vy;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    if (CourseKit::TouchDown(*this, record, status, q)) return;
    LandInWater(record, q, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateFall(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // Taken out before Begin clears them; the caller, such as CheckFallOff, leaves its speeds
        // in these slots.
        float vx = ScratchFloat(10);
        float vy = ScratchFloat(11);
        float vz = ScratchFloat(12);
        if (vz > 0.785f) vz = 0.785f;
        if (vz < -0.785f) vz = -0.785f;
        Begin(record, status, kStateFall, true);
        status.motion = static_cast<int16_t>(HoldMotion(record, status, 4, 26));
        // A body that walked off an edge starts with a small hop upwards; one already flying keeps
        // its vertical speed.
        if (status.airborne == 0) vy = -2.0f;
        // At the very start of a section entry the inherited speeds are replaced by a fixed leap
        // forwards and down.
        if (status.sectionEntryTimer >= 59) {
            vx = status.facing == 1 ? 4.0f : -4.0f;
            vy = 2.0f;
            vz = 0.0f;
        }
        status.airborne = 1;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vy);
        SetScratchFloat(12, vz);
    } else {
        Begin(record, status, newState, true);
    }
    const uint16_t in = record.inputHistory[0];
    if ((in & kInputLeft) != 0) status.facing = 0;
    if ((in & kInputRight) != 0) status.facing = 1;
    float vx = ScratchFloat(10);
    const float vy = GetFallSpeed(0, ScratchFloat(11), 0);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, ScratchFloat(12));
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != vx) vx *= -0.75f;
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    // The entry frame is not tested, since the body is still next to the ground it has just left
    // and would land again at once.
    if (status.stateFrame != 0 && CheckGround(q, status)) {
        AddMove(status, q);
        // Stored before the change, because the landing state loads the record and would otherwise
        // start from the place before this move.
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    AddMove(status, q);
    LandInWater(record, q, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// A tumble after running into something. Slot 10 tells where the push comes from, and the flight
// ends in an ordinary landing.
void CharaRaceAction::State37(CharaData& record, CharaData* /*records*/, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // Must be read before Begin, which empties the slot; a value of 0 counts as a push from
        // behind.
        const float fall = ScratchFloat(10);
        Begin(record, status, 37, true);
        int dir = 1;
        // A push along the facing tumbles forwards with motion 18, one against it backwards with
        // motion 17. For a body facing left and pushed right, -2.4 is mirrored to 2.4, so it flies
        // to the right, backwards.
        if ((fall > 0.0f && status.facing == 1) || (fall < 0.0f && status.facing == 0) || fall == 0.0f) {
            status.motion = 18;
        } else {
            status.motion = 17;
            dir = -1;
        }
        DropWeapon(record);
        status.airborne = 1;
        float vx = 2.4f * static_cast<float>(dir);
        if (status.facing == 0) vx = -vx;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, -3.6f);
        record.FreeTransform();
    } else {
        Begin(record, status, newState, true);
    }
    float vx = ScratchFloat(10);
    const float vy = GetFallSpeed(-1, ScratchFloat(11), 0);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    Transform2D* t = record.GetTransform();
    CharaWorld::Get().HitWalls(q);
    // A wall turns the flight round, so the motion changes to its counterpart, the rotation starts
    // again from 0 and the flag in slot 1 flips with it.
    if (q.vx != vx) {
        vx *= -0.75f;
        status.motion = status.motion == 17 ? 18 : 17;
        t->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    if (CheckGround(q, status)) {
        record.FreeTransform();
        AddMove(status, q);
        // Rounds up on the screen to a whole unit, so the body rests at an even height after the
        // fractional flight.
        status.y = std::floor(status.y);
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    AddMove(status, q);
    LandInWater(record, q, status);
    record.SetStatus(status);
}

// The run out after the course is done: straight on at 3 per frame without reading input. No wall
// test is made, so walls do not hold the body back, but losing the floor still makes it fall.
void CharaRaceAction::State66(CharaData& record, int newState)
{
    const int32_t prev = record.status.state;
    const uint16_t timer = record.status.motionTimer;
    CharaStatus status;
    if (newState != -1) {
        record.GetStatus(status);
        SetFacing(status, status.goalLeft != 0 ? 0 : 1);
        // The turn has to be stored first, because Begin loads the record again and would bring
        // back the old facing.
        record.SetStatus(status);
        Begin(record, status, 66, true);
        // Coming from a run, the animation carries on at the same point instead of starting over.
        if (prev == kStateRun) status.motionTimer = timer;
        scratch[0] = status.goalLeft != 0 ? 1 : 0;
        status.defenceMode = 1;
        status.motion = static_cast<int16_t>(HoldMotion(record, status, 2, 25));
    } else {
        Begin(record, status, newState, true);
    }
    // 170 frames of 3 make 510 units; after that the body stays where it is in the same state.
    const float vx = status.stateFrame < 170 ? (scratch[0] != 0 ? -3.0f : 3.0f) : 0.0f;
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, 0.0f);
    if (CheckFallOff(record, q, status)) return;
    AddMove(status, q);
    record.SetStatus(status);
    PostPushBox(record, status, -40.0f, 40.0f, -80.0f, 0.0f);
    UpdateAttachments(record);
}

// Walks to the right at 2 per frame with no regard to input or facing. Nothing here ends it except
// losing the floor, so a change has to come from outside.
void CharaRaceAction::State67(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) status.motion = static_cast<int16_t>(HoldMotion(record, status, 1, 24));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 2.0f, 0.0f, 0.0f);
    CharaWorld::Get().HitWalls(q);
    if (CheckFallOff(record, q, status)) return;
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// A throw like State37, but always to the left and ending on the ground lying down instead of in a
// landing.
void CharaRaceAction::State68(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        // Fixed direction: the facing is neither read nor changed, unlike in the tumble of
        // State37.
        SetScratchFloat(10, -1.0f);
        SetScratchFloat(11, -4.1f);
        status.motion = 17;
        status.defenceMode = 1;
        status.airborne = 1;
        scratch[0] = 0;
        DropWeapon(record);
    }
    float vx = ScratchFloat(10);
    const float vy = GetFallSpeed(status.motion, ScratchFloat(11), 0);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != vx) {
        vx *= -0.75f;
        status.motion = status.motion == 17 ? 18 : 17;
        record.GetTransform()->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    // Comes after the wall test, so the spin already follows the turned speed of this frame.
    CharaTinkonAction::SpinFlight(*this, record, status, vx, scratch[0]);
    if (CheckGround(q, status)) {
        record.FreeTransform();
        AddMove(status, q);
        status.y = std::floor(status.y);
        record.SetStatus(status);
        StateDown(record, kStateDown);
        return;
    }
    AddMove(status, q);
    LandInWater(record, q, status);
    record.SetStatus(status);
}

// Parks a body that was lost off screen and flags it with courseOut. The state has no way out of
// its own, and Action makes no off-screen test in it.
void CharaRaceAction::StateWarp(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        record.GetStatus(status);
        SetFacing(status, 1);
        record.SetStatus(status);
        Begin(record, status, 69, true);
        status.courseOut = 1;
        // A held weapon is destroyed, not dropped, so none is left behind at the place the body
        // vanished from.
        record.DestroyHeldArms();
        status.x = -1000.0f;
    } else {
        Begin(record, status, newState, true);
    }
    record.SetStatus(status);
}

// ---- Attacks ----

void CharaRaceAction::PostAttack(CharaData& record, const CharaStatus& status, float damage, float bonus, float front1,
                                 float front2, float top, float bottom, uint16_t id, uint8_t launch, int effect,
                                 float kx, float ky)
{
    // Builds one attack box that lasts under the given id. Boxes of one blow spread over several
    // frames share an id from NextId, while single-frame blows pass 0. The list takes the pointer
    // over.
    auto* a = new AttackData;
    a->damage = damage;
    a->counterBonus = bonus;
    a->ownerTeam = static_cast<uint16_t>(record.param.team);
    a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    a->attackFacing = status.facing;
    // front1 and front2 are distances ahead of the body. With 5 and 40 at x 100 the box covers 105
    // to 140 facing right and 60 to 95 facing left, so x1 stays the smaller edge.
    if (status.facing == 1) {
        a->x1 = status.x + front1;
        a->x2 = status.x + front2;
    } else {
        a->x1 = status.x - front2;
        a->x2 = status.x - front1;
    }
    a->y1 = status.y + top;
    a->y2 = status.y + bottom;
    a->z1 = status.z - 18.0f;
    a->z2 = status.z + 17.0f;
    a->effectKind = static_cast<uint16_t>(effect);
    a->knockBackX = kx;
    a->knockBackY = ky;
    a->attackId = id;
    a->launch = launch;
    AttackList::GetInstance()->Add(a);
}

void CharaRaceAction::StateAttackA(CharaData& record, int newState)
{
    // The record still shows the run here, so the running attack can take over before anything of
    // the standing one is set up.
    if (newState != -1 && record.status.state == kStateRun) {
        StateRaceMove24(record, 24);
        return;
    }
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        status.motion = 6;
        status.attacking = 1;
    }
    if (status.stateFrame >= 14) {
        StateStand(record, 0);
        return;
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    // Done even though the body stands still: the floor or a wall may have changed, and on false
    // no blow is struck.
    if (!GroundMove(record, status, q)) return;
    if (status.stateFrame == 5) {
        // The bonus is 8 less the rating, so the strongest level, 0, gives 8 and the weakest, 5,
        // gives 3.
        const int r = record.param.ratings[0];
        PostAttack(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * 1.0f,
                   static_cast<float>(8 - r), 5.0f, 40.0f, -48.0f, -32.0f, 0, 0, 0, 1.0f, -3.0f);
        PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The slower counterpart of StateAttackA: it strikes on frame 8 instead of 5, reaches from 25 to
// 50 ahead and uses the press rating. A run turns it into move 25.
void CharaRaceAction::StateAttackB(CharaData& record, int newState)
{
    if (newState != -1 && record.status.state == kStateRun) {
        StateRaceMove25(record, 25);
        return;
    }
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        status.motion = 8;
        status.attacking = 1;
    }
    if (status.stateFrame >= 14) {
        StateStand(record, 0);
        return;
    }
    if (status.stateFrame == 8) {
        const int r = record.param.ratings[1];
        PostAttack(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * 1.0f,
                   static_cast<float>(8 - r), 25.0f, 50.0f, -34.0f, -22.0f, 0, 0, 0, 1.0f, -3.0f);
        PlaySE(3);
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    if (!GroundMove(record, status, q)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Enters an air attack without breaking the flight: the three speeds are carried across the reset.
// prev is handed in by the caller, and slot 2 remembers a running jump for a stronger blow.
void CharaRaceAction::AirEntry(CharaData& record, CharaStatus& status, int state, int32_t prev, int motion)
{
    const float vx = ScratchFloat(10), vy = ScratchFloat(11), vz = ScratchFloat(12);
    Begin(record, status, state, false);
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    SetScratchFloat(12, vz);
    scratch[2] = prev == kStateRunJump ? 1 : 0;
    status.motion = static_cast<int16_t>(motion);
    status.attacking = 1;
}

void CharaRaceAction::StateAirAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        AirEntry(record, status, newState, prev, 11);
    } else {
        Begin(record, status, newState, false);
    }
    // Flight comes first, so a body that lands on the striking frame no longer strikes.
    if (!AirMove(record, status, false)) return;
    if (status.stateFrame == 5) {
        const int r = record.param.ratings[0];
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        PostAttack(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r),
                   5.0f, 40.0f, -48.0f, -32.0f, 0, 0, 0, 1.0f, -3.0f);
        PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateAirAttackB(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        // A jump that moves sideways, or one of the states 9 to 11, gives the lasting attack
        // instead. Slot 1 still belongs to the jump here, so the test must come before AirEntry
        // clears it.
        if (((prev == kStateJump || prev == kStateRunJump) && scratch[1] == 1) || prev == 9 || prev == 10 ||
            prev == 11) {
            StateAirAttackB2(record, kStateAirAttackB2);
            return;
        }
        AirEntry(record, status, newState, prev, 12);
    } else {
        Begin(record, status, newState, false);
    }
    if (!AirMove(record, status, false)) return;
    if (status.stateFrame == 8) {
        const int r = record.param.ratings[1];
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        PostAttack(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r),
                   25.0f, 50.0f, -34.0f, -22.0f, 0, 0, 0, 1.0f, -3.0f);
        PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateAirAttackB2(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // StateAirAttackB hands over without touching the record, so this still finds the jump and
        // not attack B.
        const int32_t prev = record.status.state;
        AirEntry(record, status, kStateAirAttackB2, prev, 13);
        // One id for the whole flight ties together the boxes posted on each frame, so they count
        // as a single blow.
        scratch[3] = AttackList::GetInstance()->NextId();
    } else {
        Begin(record, status, newState, false);
    }
    if (!AirMove(record, status, false)) return;
    // The box is out from frame 1 until the body lands; the attack has no end of its own.
    if (status.stateFrame >= 1) {
        const int r = record.param.ratings[1];
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        PostAttack(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r),
                   20.0f, 40.0f, -28.0f, -20.0f, static_cast<uint16_t>(scratch[3]), 0, 0, 1.0f, -3.0f);
        if (status.stateFrame == 1) PlaySE(4);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// One frame of the leap in the running attacks. Returns -1 when a wall has started State37, in
// which case the caller stops at once, 1 when the body touched down, and 0 in flight. On 0 and 1
// the move is made but not stored.
int CharaRaceAction::LeapFrame(CharaData& record, CharaStatus& status, StageMoveQuery& q, bool drag, float minSpeed,
                               float factor)
{
    float vx = ScratchFloat(10);
    // Slowing stops as soon as the speed is under the minimum. With 3.0 and 0.92, a speed of 3.1
    // falls to about 2.85 and then stays there.
    if (drag && std::fabs(vx) >= minSpeed) vx *= factor;
    const float vy = GetFallSpeed(0, ScratchFloat(11), 0);
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    q.Set(status.x, status.y, status.z, vx, vy, ScratchFloat(12));
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != vx) {
        AddMove(status, q);
        record.SetStatus(status);
        UpdateAttachments(record);
        // The reversed speed tells State37 that the push came from the front, as in GroundMove.
        SetScratchFloat(10, -vx);
        State37(record, nullptr, 37);
        return -1;
    }
    const bool landed = status.airborne != 0 && CheckGround(q, status);
    AddMove(status, q);
    return landed ? 1 : 0;
}

// Shared body of moves 24 and 25, with figures from the table: a short slide on the ground, then a
// leap with a box out for part of it.
void CharaRaceAction::RunAttack(CharaData& record, int newState, int state)
{
    const RunAttackSpec& k = state == 24 ? kRunA : kRunB;
    const int r = record.param.ratings[k.rating];
    CharaStatus status;
    if (newState != -1) {
        const uint16_t in = record.inputHistory[0];
        const bool up = (in & kInputUp) != 0, down = (in & kInputDown) != 0;
        const float zdir = (up && !down) ? -1.0f : ((down && !up) ? 1.0f : 0.0f);
        // Begin loads the status only later, but the run speed and the facing are needed before
        // it.
        record.GetStatus(status);
        const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0) + k.boost;
        const float air = status.facing == 1 ? speed : -speed;
        const float ground = status.facing == 1 ? k.slide : -k.slide;
        Begin(record, status, state, false);
        // Slots 10 to 12 are the flight speeds LeapFrame works on, 13 is the slide on the ground
        // and 14 the starting height for the landing test.
        SetScratchFloat(10, air);
        SetScratchFloat(11, k.lift);
        SetScratchFloat(12, zdir);
        SetScratchFloat(13, ground);
        SetScratchFloat(14, status.y);
        scratch[0] = AttackList::GetInstance()->NextId();
        scratch[1] = 0;
        status.motion = static_cast<int16_t>(k.motion);
        status.attacking = 1;
        // Set after Begin, which clears it, so that a jump out of this attack becomes a running
        // jump.
        fromRun = 1;
    } else {
        Begin(record, status, newState, false);
    }
    const int f = status.stateFrame;
    StageMoveQuery q;
    // The rating delays everything: for move 24, rating 0 leaves the ground on frame 2 and rating
    // 5 on frame 7.
    if (f < r + k.takeOff) {
        q.Set(status.x, status.y, status.z, ScratchFloat(13), 0.0f, 0.0f);
        if (!GroundMove(record, status, q)) return;
    } else {
        if (f == r + k.takeOff) {
            status.airborne = 1;
            // Skips the animation ahead to match the earlier take-off: five steps for rating 0,
            // none for rating 5.
            status.motionTimer = static_cast<uint16_t>(status.motionTimer + 5 - r);
        }
        const int leap = LeapFrame(record, status, q, f >= r + k.dragFrom, 3.0f, k.drag);
        if (leap < 0) return;
        if (leap > 0) {
            record.SetStatus(status);
            // Set by CheckOwnHit when the blow struck something: the body then runs on without a
            // landing delay. airborne is cleared and stored first, as StateRun loads the record.
            if (scratch[1] != 0) {
                status.airborne = 0;
                record.SetStatus(status);
                StateRun(record, kStateRun);
            } else {
                // Landing more than 8 below the start counts as a drop and costs the long delay,
                // for move 24 it is 21 frames instead of 9.
                StateLanding(record, kStateLanding, status.y - 8.0f > ScratchFloat(14) ? k.landLong : k.landShort);
            }
            return;
        }
    }
    if (f >= r + k.window1 && f < r + k.window2) {
        const float damage = static_cast<float>(GetAttackPower(r, status, 0, 0)) * k.multiplier;
        PostAttack(record, status, damage, static_cast<float>(8 - r), k.x1, k.x2, k.top, k.bottom,
                   static_cast<uint16_t>(scratch[0]), 1, 1, k.kx, k.ky);
        if (f == r + k.window1) PlaySE(4);
    }
    if (status.airborne != 0) LandInWater(record, q, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateRaceMove24(CharaData& record, int newState) { RunAttack(record, newState, 24); }

void CharaRaceAction::StateRaceMove25(CharaData& record, int newState) { RunAttack(record, newState, 25); }

// ---- Hit reactions ----

void CharaRaceAction::ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack, const HitRect& hurt)
{
    // Takes in one attack box: damage, stun and bookkeeping are stored first, then the reaction
    // state is chosen from the stun reached. Attacks that AcceptAttack refuses leave no trace in
    // the stored status.
    CharaStatus status;
    record.GetStatus(status);
    const int16_t downHits = status.downHits;
    const uint8_t lock = status.recoveryLock;
    if (!AcceptAttack(status, record.param, record, attack, AttackRuleForm::Race)) return;
    // The race counts no hits on a lying body.
    status.downHits = downHits;
    status.recoveryLock = lock;

    ++status.hitsTaken;
    status.lastAttackerTeam = attack.ownerTeam;
    status.lockKey = attack.attackId;
    status.lastHitFacing = attack.attackFacing;
    float d = attack.damage;
    // Damage shrinks as hits follow each other: a blow of 5 counts 4 as the third hit and 3 from
    // the fourth on, and never less than 1 before defence is applied.
    if (status.hitsTaken >= 4)
        d -= 2.0f;
    else if (status.hitsTaken == 3)
        d -= 1.0f;
    if (d < 1.0f) d = 1.0f;
    if (attack.ignoreDefence == 0) d = GetDefenceRate(record.param.ratings[6], status, d);
    if (attack.noImmediateDamage == 0) {
        // rawDamage takes the full figure off the vitality, but the stun below still uses the
        // reduced one.
        const float taken = attack.rawDamage != 0 ? attack.damage : d;
        status.vitality -= taken;
        status.damaged = 1;
        status.lastDamage = taken;
        status.lastLoss = taken;
        AddDamageGauge(status, taken);
    }
    // A body already staggering, at 18 or more, is lifted to the limit of 36, so the next hit
    // sends it flying however weak it is.
    if (status.stun >= 18) status.stun = 36;
    // From 10, a hit of 7 gives 17 and a light stagger, one of 9 gives 19 and the heavy one.
    status.stun = static_cast<int16_t>(status.stun + TruncToInt(d));
    record.AddHitId(attack.attackId);
    if (attack.instantRecovery != 0) {
        status.recoverCount = 10000;
        status.downExtra = 0;
    }
    // The numbers must be in the record before the reaction, because the state methods load it
    // again.
    record.SetStatus(status);

    if (attack.effectKind != kNoEntry) CharaTinkonAction::HitSpark(attack, hurt, status, false);
    if (attack.hitSound != -1) PlaySE(attack.hitSound);
    CharaTinkonAction::MarkAttacker(attack, record.param.team);
    attack.RecordHit(static_cast<uint16_t>(record.param.team));

    record.GetStatus(status);
    // An attack of this rule does its damage to a protected body but does not move it out of its
    // state.
    if (attack.hitRule == 13 && status.defenceMode != 0) return;
    // Only a grounded body under the limit, hit by a blow that does not launch, stays on its feet.
    if (status.stun < 36 && status.airborne == 0 && attack.launch == 0) {
        if (status.stun >= 18)
            StateHitStun2(record, records, kStateHitStun2, &attack);
        else
            StateHitStun(record, records, kStateHitStun, &attack);
        return;
    }
    const uint32_t kind = attack.flyingKind;
    // Other kinds leave the body in its present state, with the damage already taken.
    if (kind == 0 || kind == 1 || kind == 3 || kind == 4) StateBlownAway(record, records, kStateBlownAway, &attack);
}

void CharaRaceAction::StateHitStun(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) {
        // Without an attack the push is taken to come from the front, opposite to the facing.
        const uint8_t facing = attack != nullptr ? attack->attackFacing : (status.facing != 0 ? 0 : 1);
        SetScratchFloat(10, facing == 1 ? 1.0f : -1.0f);
        status.motion = status.facing == facing ? 15 : 14;
        status.stunClearTimer = 0;
    }
    // Pushed by 1 on frames 0 and 1, so 2 units in all; the floor is tested only while it moves.
    if (status.stateFrame <= 1) {
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, ScratchFloat(10), 0.0f, 0.0f);
        CharaWorld::Get().HitWalls(q);
        if (CheckFallOff(record, q, status)) return;
        AddMove(status, q);
    }
    if (status.stateFrame >= 35) {
        // Recovering ends the series of hits, so the next one counts as the first again. The stun
        // itself is not cleared here; only its timer is set.
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, 0);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The heavy stagger: 50 frames instead of 35, no push, and the weapon is lost.
void CharaRaceAction::StateHitStun2(CharaData& record, CharaData* /*records*/, int newState, AttackData* /*attack*/)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) {
        status.motion = 16;
        status.stunClearTimer = 0;
        DropWeapon(record);
    }
    if (status.stateFrame >= 50) {
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, 0);
        return;
    }
    record.SetStatus(status);
}

// Flight after a strong hit. Entering needs both a state number and an attack to take the speeds
// from; any other call continues the flight.
void CharaRaceAction::StateBlownAway(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    CharaStatus status;
    if (newState != -1 && attack != nullptr) {
        // The old rotation is dropped only on a new flight whose rule differs from the number in
        // slot 0. It is tested before Begin, which clears that slot.
        if (record.status.state != kStateBlownAway && static_cast<uint32_t>(scratch[0]) != attack->hitRule)
            record.FreeTransform();
        Begin(record, status, kStateBlownAway, true);
        CharaTinkonAction::BlowAwayEntry(*this, record, status, *attack);
        SetScratchFloat(14, attack->knockBackZ);
    } else {
        Begin(record, status, -1, true);
    }
    float vx = ScratchFloat(10);
    float vy = GetFallSpeed(-1, ScratchFloat(11), 0);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, ScratchFloat(14));
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != vx) {
        vx *= -0.75f;
        status.motion = status.motion == 17 ? 18 : 17;
        record.GetTransform()->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    CharaTinkonAction::SpinFlight(*this, record, status, vx, scratch[0]);
    if (CheckGround(q, status)) {
        CharaTinkonAction::FlightTouchDown(*this, record, status, q, true);
        return;
    }
    AddMove(status, q);
    // When slot 2 is set the flying body is an attack itself, and slot 3 holds the id its boxes
    // use.
    if (scratch[2] != 0) CharaTinkonAction::PostFlyingBodyAttacks(record, status, static_cast<uint16_t>(scratch[3]));
    LandInWater(record, q, status);
    record.SetStatus(status);
}

// ---- Weapon states ----

void CharaRaceAction::WallBlowAway(CharaData& record, CharaStatus& status)
{
    // A made-up attack that only carries speeds and a direction for StateBlownAway. It lives on
    // the stack for this call and must never be put into the AttackList, which works with boxes
    // made by new.
    AttackData attack;
    attack.knockBackX = 1.0f;
    attack.knockBackY = -4.1f;
    attack.attackFacing = status.facing == 0 ? 1 : 0;
    StateBlownAway(record, nullptr, kStateBlownAway, &attack);
}

// Turns the held weapon into a flying one: speed, spin angle, owner and damage are set, then it
// leaves the hand. Does nothing with empty hands.
void CharaRaceAction::ThrowHeld(const CharaActionClass& action, CharaData& record, CharaStatus& status, int level,
                                float hFactor, float vFactor, float multiplier, float extra, bool fromAir, bool moving)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) return;
    const int r = record.param.ratings[3];
    const float speed = action.GetThrowSpeed(r, &status, level);
    const float h = hFactor * speed;
    w->vx = status.facing == 1 ? h : -h;
    // About 20 degrees, tilted according to the side the weapon flies to.
    w->angle = status.facing == 1 ? -0.34906557f : 0.34906557f;
    w->x = status.x;
    w->y += static_cast<float>(w->gripX) * 0.5f;
    w->vy = vFactor * speed;
    w->vz = 0.0f;
    w->transform.offsetX = 0.0f;
    w->transform.offsetY = 0.0f;
    // The weapon's first flight frame makes its launch: the push off the hand, the lob or rise.
    w->moving = 1;
    w->attacking = 1;
    w->launchPending = 1;
    w->flightFrames = 0;
    w->held = 0;
    w->owner = static_cast<uint16_t>(record.param.team);
    w->owner2 = static_cast<uint16_t>(record.param.subBody);
    w->throwRating = static_cast<int16_t>(r);
    // Each throw has an id of its own, so its hits are not mixed up with those of an earlier one.
    w->attackId = AttackList::GetInstance()->NextId();
    w->damage = action.GetDamageRate(r, status, static_cast<float>(w->power)) * multiplier + extra;
    if (fromAir) w->airThrow = 1;
    if (moving) w->runThrow = 1;
    // The hand is emptied before the weapon joins the list, so it is never in both. After this the
    // thrower's states must not expect a held weapon.
    record.HoldArms(nullptr);
    ArmsList::GetInstance()->Add(w);
    PlaySE(3);
}

// Swings the weapon from standing. The weapon supplies the timing and the box, and is checked on
// each frame because it may be gone since the last one.
void CharaRaceAction::StateWeaponSwing(CharaData& record, int newState)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) {
        StateStand(record, 0);
        return;
    }
    if (newState != -1) {
        // Some weapons are used rather than swung, and a true answer means that such a state has
        // already been entered.
        if (CourseKit::EnterHeldUse(*this, record)) return;
        if (record.status.state == kStateRun) {
            StateRaceMove26(record, 26);
            return;
        }
    }
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        status.motion = 29;
        status.attacking = 1;
        scratch[1] = AttackList::GetInstance()->NextId();
    }
    const int lead = w->swingLead;
    // With a lead of 10 and a recovery of 4 the swing ends on frame 22.
    if (status.stateFrame >= lead + w->swingRecovery + 8) {
        StateStand(record, 0);
        return;
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    if (!GroundMove(record, status, q)) return;
    // Takes a step off the animation on the early frames so that a heavier weapon is held back
    // longer: a lead of 12 does so on frames 0 to 4, a lead under 8 never.
    if (status.stateFrame <= lead - 8) --status.motionTimer;
    // Six frames with one shared id, so the blow is one hit however long it touches.
    if (status.stateFrame >= lead && status.stateFrame <= lead + 5) {
        const int r = record.param.ratings[2];
        // The weapon's box is laid out for a body facing left, so its x edges swap and change
        // sign: left -40 and right -10 become 10 to 40 ahead.
        PostAttack(record, status, GetDamageRate(r, status, static_cast<float>(w->power)), static_cast<float>(8 - r),
                   static_cast<float>(-w->heldBox.right), static_cast<float>(-w->heldBox.left),
                   static_cast<float>(w->heldBox.top), static_cast<float>(w->heldBox.bottom),
                   static_cast<uint16_t>(scratch[1]), 0, 0, 1.0f, -3.0f);
        if (status.stateFrame == lead) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) {
        StateStand(record, 0);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        AirEntry(record, status, newState, prev, 30);
        scratch[3] = AttackList::GetInstance()->NextId();
    } else {
        Begin(record, status, newState, false);
    }
    // The swing lasts as long as the flight; landing ends it, even before the blow has come.
    if (!AirMove(record, status, false)) return;
    const int lead = w->swingLead;
    if (status.stateFrame <= lead - 8) --status.motionTimer;
    if (status.stateFrame >= lead && status.stateFrame <= lead + 5) {
        const int r = record.param.ratings[2];
        const float m = scratch[2] != 0 ? 1.35f : 1.25f;
        PostAttack(record, status, GetDamageRate(r, status, static_cast<float>(w->power)) * m,
                   static_cast<float>(8 - r), static_cast<float>(-w->heldBox.right),
                   static_cast<float>(-w->heldBox.left), static_cast<float>(w->heldBox.top),
                   static_cast<float>(w->heldBox.bottom), static_cast<uint16_t>(scratch[3]), 0, 0, 1.0f, -3.0f);
        if (status.stateFrame == lead) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The running swing: a slide, a leap and a blow in the air, built like RunAttack but timed by the
// weapon's lead as well as the rating.
void CharaRaceAction::StateRaceMove26(CharaData& record, int newState)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) {
        StateStand(record, 0);
        return;
    }
    const int r = record.param.ratings[2];
    CharaStatus status;
    if (newState != -1) {
        const uint16_t in = record.inputHistory[0];
        const bool up = (in & kInputUp) != 0, down = (in & kInputDown) != 0;
        const float zdir = (up && !down) ? -1.0f : ((down && !up) ? 1.0f : 0.0f);
        record.GetStatus(status);
        const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0) + 3.0f;
        const float air = status.facing == 1 ? speed : -speed;
        Begin(record, status, 26, false);
        SetScratchFloat(10, air);
        SetScratchFloat(11, -3.4f);
        SetScratchFloat(12, zdir);
        SetScratchFloat(13, status.facing == 1 ? 2.0f : -2.0f);
        SetScratchFloat(14, status.y);
        // CheckOwnHit looks for this id in slot 0 and answers in slot 1, so neither may be used
        // for anything else here.
        scratch[0] = AttackList::GetInstance()->NextId();
        scratch[1] = 0;
        status.motion = 39;
        status.attacking = 1;
    } else {
        Begin(record, status, newState, false);
    }
    const int f = status.stateFrame;
    const int lead = w->swingLead;
    // With lead 10 and rating 2 the body leaves the ground on frame 8, hits on frames 12 to 28 and
    // slows down from frame 25.
    const int takeOff = lead + r - 4;
    StageMoveQuery q;
    if (f < takeOff) {
        q.Set(status.x, status.y, status.z, ScratchFloat(13), 0.0f, 0.0f);
        if (!GroundMove(record, status, q)) return;
    } else {
        if (f == takeOff) status.airborne = 1;
        const int leap = LeapFrame(record, status, q, f >= lead + r + 13, 2.4f, 0.96f);
        if (leap < 0) return;
        if (leap > 0) {
            record.SetStatus(status);
            if (scratch[1] != 0) {
                status.airborne = 0;
                record.SetStatus(status);
                StateRun(record, kStateRun);
            } else {
                // The weapon's own recovery is added to the landing, so a heavy one costs time
                // even on level ground. A hit avoids it altogether by running on.
                const int extra = w->swingRecovery + (status.y - 8.0f > ScratchFloat(14) ? 21 : 9);
                StateLanding(record, kStateLanding, extra);
            }
            return;
        }
    }
    if (f <= lead - 8) --status.motionTimer;
    if (f >= lead + r && f <= lead + r + 16) {
        PostAttack(record, status, GetDamageRate(r, status, static_cast<float>(w->power)) * 1.1f,
                   static_cast<float>(8 - r), static_cast<float>(-w->heldBox.right) - 6.0f,
                   static_cast<float>(-w->heldBox.left) - 6.0f, static_cast<float>(w->heldBox.top),
                   static_cast<float>(w->heldBox.bottom), static_cast<uint16_t>(scratch[0]), 1, 0, 4.1f, -4.6f);
        if (f == lead + r) PlaySE(3);
    }
    if (status.airborne != 0) LandInWater(record, q, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The running throw. It needs a weapon only on entry, since the hand is empty for the rest of the
// state once the weapon is released.
void CharaRaceAction::StateRaceMove27(CharaData& record, int newState)
{
    const int r = record.param.ratings[3];
    CharaStatus status;
    if (newState != -1) {
        ArmsDataClass* w = record.heldArms;
        if (w == nullptr) {
            StateStand(record, 0);
            return;
        }
        const uint16_t in = record.inputHistory[0];
        const bool up = (in & kInputUp) != 0, down = (in & kInputDown) != 0;
        const float zdir = (up && !down) ? -1.0f : ((down && !up) ? 1.0f : 0.0f);
        record.GetStatus(status);
        const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0) + 3.0f;
        const float air = status.facing == 1 ? speed : -speed;
        Begin(record, status, 27, false);
        SetScratchFloat(10, air);
        SetScratchFloat(11, -3.4f);
        SetScratchFloat(12, zdir);
        SetScratchFloat(13, status.facing == 1 ? 2.0f : -2.0f);
        // Copied now because the weapon no longer belongs to the body after the release, while the
        // timing is still needed.
        scratch[2] = w->throwLead;
        scratch[3] = w->throwRecovery;
        status.motion = 40;
        status.attacking = 1;
    } else {
        Begin(record, status, newState, false);
    }
    const int f = status.stateFrame;
    const int lead = scratch[2];
    // The rating moves the take-off, not the release: with lead 5 and rating 2 the leap starts on
    // frame 9 and the weapon goes on frame 12. Even rating 5 takes off by the frame of the
    // release.
    const int takeOff = lead + r + 2;
    StageMoveQuery q;
    if (f < takeOff) {
        q.Set(status.x, status.y, status.z, ScratchFloat(13), 0.0f, 0.0f);
        if (!GroundMove(record, status, q)) return;
    } else {
        if (f == takeOff) status.airborne = 1;
        const int leap = LeapFrame(record, status, q, f >= lead + r + 19, 2.4f, 0.96f);
        if (leap < 0) return;
        if (leap > 0) {
            status.airborne = 0;
            record.SetStatus(status);
            // A negative extra shortens the landing, as the hands are free by then.
            StateLanding(record, kStateLanding, -3);
            return;
        }
    }
    if (f <= lead) --status.motionTimer;
    if (f == lead + 7 && record.heldArms != nullptr)
        ThrowHeld(*this, record, status, record.heldArms->throwClass + 1, 0.8f, 0.12f, 1.1f, 3.0f, false, true);
    if (status.airborne != 0) LandInWater(record, q, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateWeaponThrow(CharaData& record, int newState)
{
    // Tested on the record's old state, so a running body uses the leaping throw.
    if (newState != -1 && record.status.state == kStateRun) {
        StateRaceMove27(record, 27);
        return;
    }
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        status.motion = 31;
        status.attacking = 1;
        const ArmsDataClass* w = record.heldArms;
        // Kept in the scratch for the frames after the release, when there is no weapon left to
        // ask.
        scratch[1] = w != nullptr ? w->throwLead : 0;
        scratch[2] = w != nullptr ? w->throwRecovery : 0;
    }
    const int t = scratch[1];
    if (status.stateFrame >= t + scratch[2] + 20) {
        StateStand(record, 0);
        return;
    }
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    if (!GroundMove(record, status, q)) return;
    if (status.stateFrame <= t) --status.motionTimer;
    // Thrown seven frames after the lead at the weapon's own level and without vertical speed; the
    // running and air throws go a level or two higher.
    if (status.stateFrame == t + 7 && record.heldArms != nullptr)
        ThrowHeld(*this, record, status, record.heldArms->throwClass, 1.0f, 0.0f, 1.0f, 3.0f, false, false);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaRaceAction::StateWeaponThrowAir(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        AirEntry(record, status, newState, prev, 32);
        // Set after AirEntry, which clears the slots and fills only 2 and 10 to 12.
        scratch[1] = record.heldArms != nullptr ? record.heldArms->throwLead : 0;
    } else {
        Begin(record, status, newState, false);
    }
    if (!AirMove(record, status, false)) return;
    const int t = scratch[1];
    if (status.stateFrame <= t) --status.motionTimer;
    // Landing before this frame ends the state in AirMove, and the weapon stays in the hand.
    if (status.stateFrame == t + 7 && record.heldArms != nullptr) {
        const bool running = scratch[2] != 0;
        // A throw from a running jump gets two levels more and a little extra damage, one from an
        // ordinary jump a single level.
        ThrowHeld(*this, record, status, record.heldArms->throwClass + (running ? 2 : 1), 0.8f, 0.2f, 1.25f,
              running ? 3.2f : 3.0f, true, running);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Uses the charge of a held weapon, with a lunge when it starts from a run or from its stop.
void CharaRaceAction::State49(CharaData& record, int newState)
{
    if (record.heldArms == nullptr) {
        StateStand(record, 0);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        const uint16_t in = record.inputHistory[0];
        float lx = 0.0f, lz = 0.0f;
        int spent = 0;
        const bool run = prev == kStateRun || prev == kStateRunStop;
        if (run) {
            lx = record.status.facing == 1 ? 2.0f : -2.0f;
            lz = (in & kInputUp) != 0 ? -1.0f : ((in & kInputDown) != 0 ? 1.0f : 0.0f);
            // Frames already spent stopping are taken off the lunge, so stopping first gains no
            // distance.
            if (prev == kStateRunStop) spent = record.status.stateFrame;
        }
        Begin(record, status, kStateUseCharge, false);
        if (run) fromRun = 1;
        SetScratchFloat(10, lx);
        SetScratchFloat(11, lz);
        scratch[0] = spent;
        status.motion = 34;
        status.attacking = 1;
    } else {
        Begin(record, status, newState, false);
    }
    if (status.stateFrame >= 12) {
        StateStand(record, 0);
        return;
    }
    // From a stop on frame 4 the lunge lasts 6 frames at 2 each, 12 units; straight from a run it
    // is 10 frames.
    const bool lunge = status.stateFrame < 10 - scratch[0];
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, lunge ? ScratchFloat(10) : 0.0f, 0.0f, lunge ? ScratchFloat(11) : 0.0f);
    const float asked = q.vx;
    CharaWorld::Get().HitWalls(q);
    // Hitting a wall throws the body off its feet through StateBlownAway, not State37. The move is
    // stored first because that state loads the record.
    if (q.vx != asked) {
        AddMove(status, q);
        record.SetStatus(status);
        WallBlowAway(record, status);
        return;
    }
    if (CheckFallOff(record, q, status)) return;
    AddMove(status, q);
    // Placed after the wall and floor tests, so a frame that was interrupted spends nothing.
    CourseKit::SpendCharge(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Drinking, either standing or while running on. It repeats for as long as the button is held and
// something is left to drink.
void CharaRaceAction::State50(CharaData& record, int newState)
{
    if (record.heldArms == nullptr) {
        StateStand(record, 0);
        return;
    }
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    if (newState != -1) {
        const int32_t prev = record.status.state;
        const bool run = prev == kStateRun || prev == kStateRunStop;
        Begin(record, status, kStateDrink, false);
        // Remembers for the whole state which of the two forms is running; the old state can no
        // longer be read after this frame.
        fromRun = run ? 1 : 0;
        status.motion = run ? 43 : 42;
        status.attacking = 1;
    } else {
        Begin(record, status, newState, false);
    }
    const bool running = fromRun != 0;
    bool restart = false;
    if (status.stateFrame >= 18) {
        // Starts the next round by setting the frame back without entering again, so fromRun and
        // the rest of the state survive.
        if ((in & kInputA) != 0 && CourseKit::FilledDrink(record.heldArms) != nullptr) {
            status.stateFrame = 0;
            // The legs keep their rhythm in the running form; only the standing motion begins
            // again.
            if (!running) status.motionTimer = 0;
            restart = true;
        } else {
            if (running)
                StateRun(record, kStateRun);
            else
                StateStand(record, 0);
            return;
        }
    }
    StageMoveQuery q;
    bool water = false;
    if (running) {
        float vz = 0.0f;
        if ((in & kInputUp) != 0) vz = -1.0f;
        if ((in & kInputDown) != 0) vz = 1.0f;
        const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0);
        const bool against = status.facing == 1 ? (in & kInputLeft) != 0 : (in & kInputRight) != 0;
        // Holding against the run stops it and breaks off the drinking, as in StateRun.
        if (against) {
            StateRunStop(record, kStateRunStop);
            return;
        }
        q.Set(status.x, status.y, status.z, status.facing == 1 ? speed : -speed, 0.0f, vz);
        if (CheckStage1(record, q, status)) q.vx *= 0.68f;
        int32_t depth = 64;
        water = CheckStage2(record, q, status, &depth);
        if (water) q.vx *= 0.68f;
        if (CheckStage3(record, q, status)) {
            State37(record, nullptr, 37);
            return;
        }
    } else {
        q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    }
    const float asked = q.vx;
    CharaWorld::Get().HitWalls(q);
    if (q.vx != asked) {
        AddMove(status, q);
        record.SetStatus(status);
        WallBlowAway(record, status);
        return;
    }
    if (CheckFallOff(record, q, status)) return;
    AddMove(status, q);
    // The running form repeats the splash only when a new round begins in water.
    if (restart && running && water) PlaySE(22);
    // One sip in each round of 18 frames, and only if no wall, fall or stop has ended the state
    // before this point.
    if (status.stateFrame == 4) CharaTinkonAction::Sip(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}
