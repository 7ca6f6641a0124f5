// The Tinkon behaviour: commands and the dispatcher with the launch rule, movement along the
// lanes, the hit reactions with their fixed stun and the down state, attacks and weapon use.
#include "chara/CharaTinkonAction.h"

#include <algorithm>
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
#include "chara/CharaRaceAction.h"
#include "chara/CharaWorld.h"
#include "chara/CourseKit.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// These states count as running: a jump from them is a running jump, and a pick-up from them goes
// back to the run.
bool IsRunLike(int32_t st) { return st == 3 || st == 13 || st == 17; }

// Action() forces this state on a body that is out, and it has no exit of its own.
constexpr int kStateLaunched = 70;

}  // namespace

CharaTinkonAction::CharaTinkonAction()
{
    ClearScratch();
    // The same value EnterState() leaves, so attacks are allowed before the first state has been
    // entered.
    attackAllowed = 1;
}

// ---- Shared bodies ----

void CharaTinkonAction::Tick(CharaStatus& status)
{
    status.stateFrame = static_cast<int16_t>(status.stateFrame + 1);
    status.motionTimer = static_cast<uint16_t>(status.motionTimer + 1);
    // A recoverCount of -1 with no downHits means no recovery is running, so the count must stay
    // at -1. Any other combination counts up by one a frame.
    if (!(status.recoverCount == -1 && status.downHits == 0))
        status.recoverCount = static_cast<int16_t>(status.recoverCount + 1);
    // The caps stop the 16-bit counters from wrapping when a state lasts very long. motionTimer is
    // unsigned, so it is compared as a signed value: one that a weapon state has stepped back
    // below zero must not be taken for a huge number and cut to 30000.
    if (status.stateFrame > 30000) status.stateFrame = 30000;
    if (static_cast<int16_t>(status.motionTimer) > 30000) status.motionTimer = 30000;
    if (status.recoverCount > 30000) status.recoverCount = 30000;
    if (status.attackLock > 0) --status.attackLock;
}

// Adds one frame of gravity. Negative speeds go up, so a jump at -4.83 becomes -4.43 on the next
// frame, and a fall levels off at 7.56.
float CharaTinkonAction::FallSpeed(float vy)
{
    const float v = vy + 0.4f;
    return v < 7.5599995f ? v : 7.5599995f;
}

// The down state for any action object: a newState other than -1 enters it, and -1 runs one more
// frame. It ends in one of three ways: still lying (status stored), knocked out through Vanish(),
// or up again through StateStep().
void CharaTinkonAction::Down(CharaActionClass& action, CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        const uint16_t attacker = status.lastAttackerTeam;
        // The attacker is told once, on entry. The range check keeps a team number that names no
        // body from being used as an index.
        if (attacker < CharaManager::kBodies) {
            if (CharaActionClass* a = CharaManager::GetInstance()->GetAction(attacker))
                a->OnVictimDown(record.param.team, attacker);
        }
        const int16_t motion = status.motion;
        action.EnterState(status);
        status.state = newState;
        status.airborne = 0;
        // Keeps the direction of the flight: motion 18, flying the way the body faces, lies down
        // as 20, and any other motion as 19.
        status.motion = motion == 18 ? 20 : 19;
        status.stun = 0;
        status.stunClearTimer = 0;
        status.defenceMode = 2;
        // Leaving -1 starts the recovery count. Left at -1 it would read as no recovery running.
        if (status.recoverCount == -1) status.recoverCount = 0;
        PlaySE(12);
        status.bumpArmed = 1;
    } else {
        action.FrameTick(status, record.param);
    }
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    // A hit on a lying body sets motionTimer to 1000, far outside its normal run, to play a short
    // jolt. Step 1001 sets the tilt once, it holds through 1014, and 1015 removes it and restarts
    // the motion from 0. Below 1000 no transform is kept.
    if (status.motionTimer < 1000) {
        record.FreeTransform();
    } else if (status.motionTimer == 1001) {
        Transform2D* t = record.GetTransform();
        t->pivotFlags = 3;
        // Picks one of two mirrored tilts, about 75 or 280 degrees, from facing and lying motion
        // together, because motion 19 lies the opposite way round to the other one.
        if ((status.facing == 1 && status.motion != 19) || (status.facing == 0 && status.motion == 19)) {
            t->angle = 1.3089958f;
            t->offsetX = 18.0f;
        } else {
            t->angle = 4.886918f;
            t->offsetX = -24.0f;
        }
    } else if (status.motionTimer >= 1015) {
        record.FreeTransform();
        status.motionTimer = 0;
    }
    const int r = action.GetRecoverFrames(record.param.ratings[7], status, 0);
    // The count is held at 0 for the first 36 frames, so neither waiting nor button presses
    // shorten that part.
    if (status.stateFrame < 36) {
        status.recoverCount = 0;
    } else {
        int add = 0;
        if (Pressed(history, 0, kInputB)) add += 12;
        if (Pressed(history, 0, kInputA)) add += 12;
        status.recoverCount = static_cast<int16_t>(status.recoverCount + add);
        // Takes the presses back if they would bring a body that was hit while down within 25 of
        // getting up, or if recovery is locked. With r = 54 and a count of 30, one press gives 42,
        // which leaves 12, so the count returns to 30.
        if ((r - status.recoverCount <= 25 && status.downHits != 0) || status.recoveryLock != 0)
            status.recoverCount = static_cast<int16_t>(status.recoverCount - add);
        // A carried body gains two extra counts a frame, but the test below keeps it in this state
        // for as long as it is carried, however high the count goes.
        if (status.state == kStateCarried && status.recoveryLock == 0)
            status.recoverCount = static_cast<int16_t>(status.recoverCount + 2);
    }
    // A body with no vitality left does not wait for the count: unless it is carried, it goes
    // straight on to the knockout below.
    if ((status.recoverCount < r && status.vitality > 0.0f) || status.state == kStateCarried) {
        record.SetStatus(status);
        return;
    }
    if (status.vitality <= 0.0f) {
        record.SetStatus(status);
        record.FreeTransform();
        CharaRaceAction::Vanish(action, record, kStateKnockedOut);
        return;
    }
    // Back to -1 with downHits at 0, the pair that stops the counter in Tick(). The status has to
    // be stored before StateStep(), which works from the record.
    status.recoverCount = -1;
    status.hitsTaken = 0;
    status.downHits = 0;
    status.stunClearTimer = 0;
    status.stun = 0;
    record.SetStatus(status);
    record.FreeTransform();
    action.StateStep(record, kStateStep);
}

void CharaTinkonAction::PickUp(CharaActionClass& action, CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        // fromRun and the old state must be read before EnterState(), which clears fromRun and the
        // scratch values. The old state then goes into scratch[0], where the exit test looks for
        // it.
        const uint8_t run = action.fromRun;
        const int32_t prev = status.state;
        action.EnterState(status);
        action.scratch[0] = prev;
        status.state = kStatePickUp;
        status.airborne = 0;
        status.motion = 22;
        // A body that came from a run by way of another state is noted as state 3, so that
        // IsRunLike() sends it back to running.
        if (run != 0) action.scratch[0] = 3;
    } else {
        action.FrameTick(status, record.param);
    }
    // After six frames the body runs on or stands. The local status is not stored here, since the
    // next state writes its own.
    if (status.stateFrame >= 6) {
        if (IsRunLike(action.scratch[0]))
            action.StateRun(record, kStateRun);
        else
            action.StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    action.UpdateAttachments(record);
}

// Places the hit effect where the attack box meets the hurt box. The attack's centre is clamped
// into the hurt box: an attack spanning 10 to 50 against a body spanning 35 to 60 has its centre
// at 30, which moves to 35.
void CharaTinkonAction::HitSpark(const AttackData& attack, const HitRect& hurt, const CharaStatus& victim, bool counter)
{
    float cx = attack.x1 + (attack.x2 - attack.x1) / 2.0f;
    float cy = attack.y1 + (attack.y2 - attack.y1) / 2.0f;
    cx = std::min(std::max(cx, static_cast<float>(hurt.left)), static_cast<float>(hurt.right));
    cy = std::min(std::max(cy, static_cast<float>(hurt.top)), static_cast<float>(hurt.bottom));
    bool middleY = false;
    // An attack that overhangs the body on both sides uses the body's own centre instead. A hurt
    // box from 20 to 41 gives 30, as the half is an integer division.
    if (attack.x1 < static_cast<float>(hurt.left) && attack.x2 > static_cast<float>(hurt.right))
        cx = static_cast<float>(hurt.left + (hurt.right - hurt.left) / 2);
    if (attack.y1 < static_cast<float>(hurt.top) && attack.y2 > static_cast<float>(hurt.bottom)) {
        cy = static_cast<float>(hurt.top + (hurt.bottom - hurt.top) / 2);
        middleY = true;
    }
    // The depth offset d is taken off the height and added to the depth, so the two shift by equal
    // amounts. It is dropped when the height came from the body's own middle.
    const float d = middleY ? 0.0f : attack.z2 - victim.z;
    const float base = (attack.hitRule == 4 || attack.hitRule == 7) ? victim.z : attack.z2;
    int kind = attack.effectKind;
    // A plain effect becomes the stronger kind from 18 damage up. The damage is truncated first,
    // so 17.9 still counts as 17.
    if (kind == 0 && TruncToInt(attack.damage) >= 18) kind = 1;
    const uint8_t mirror = attack.attackFacing == 0 ? 1 : 0;
    CharaWorld& world = CharaWorld::Get();
    world.SetEffect(kind, cx, cy - d - 17.0f, base + d, mirror, -1, 0, 0.0f);
    // A counter hit draws a second effect at the same point on top of the normal one.
    if (counter) world.SetEffect(100, cx, cy - d - 17.0f, base + d, mirror, -1, 0, 0.0f);
}

// Notes on the attacker's own status which team it has hit. The status is fetched, changed and
// written back, and an owner or team outside the valid range is ignored because the team is used
// as an array index.
void CharaTinkonAction::MarkAttacker(const AttackData& attack, int team)
{
    const int owner = attack.OwnerIndex();
    if (owner < 0 || team < 0 || team >= CharaManager::kBodies) return;
    CharaManager* cm = CharaManager::GetInstance();
    if (cm->GetData(owner) == nullptr) return;
    CharaStatus s;
    cm->GetStatus(s, owner);
    // The shot flags hold just the latest hit, as they are cleared each time. The hitTeamFlags
    // build up instead, until the attacker's EnterState() clears them.
    for (uint8_t& f : s.guardHitTeamFlags) f = 0;
    if (attack.shotFlag != 0)
        s.guardHitTeamFlags[team] = 1;
    else
        s.hitTeamFlags[team] = 1;
    cm->SetStatus(s, owner);
}

// Makes a thrown body an attack of its own. It is called on each frame of the flight and posts two
// boxes with the same id: a tall one that launches what it hits, and a low one with hitRule 7, the
// rule ReceiveAttack() uses for bodies lying down.
void CharaTinkonAction::PostFlyingBodyAttacks(const CharaData& record, const CharaStatus& status, uint16_t id)
{
    const float w = static_cast<float>(record.param.weight);
    const float x1 = status.x - 15.0f;
    const float x2 = status.facing == 1 ? status.x + 15.0f : status.x + 25.0f;
    for (int i = 0; i < 2; ++i) {
        auto* a = new AttackData;
        a->ownerTeam = static_cast<uint16_t>(record.param.team);
        a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
        a->attackId = id;
        a->strength = 3;
        a->effectKind = 1;
        a->counterBonus = 6.0f;
        a->attackFacing = status.facing;
        a->x1 = x1;
        a->x2 = x2;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        if (i == 0) {
            // The two damages move in opposite directions with weight: a weight of 3 gives (3 +
            // 14) * 3 = 51 here and 8 - 3 = 5 for the low box.
            a->damage = (w + 14.0f) * 3.0f;
            a->y1 = status.y - 40.0f;
            a->y2 = status.y;
            a->knockBackX = 1.3f;
            a->knockBackY = 5.2f;
            a->launch = 1;
            a->pushFromCentre = 1;
        } else {
            a->damage = 8.0f - w;
            a->hitRule = 7;
            a->y1 = status.y - 5.0f;
            a->y2 = status.y + 8.0f;
        }
        // The list takes over the new object, and it is not touched here afterwards.
        AttackList::GetInstance()->Add(a);
    }
}

// Raises one randomly chosen stat that still has room. It draws again until it meets such a stat
// or has tried all four, so the number of random values used varies from call to call.
void CharaTinkonAction::RaiseStat(const CharaData& record, CharaStatus& status)
{
    static constexpr uint32_t kTint[4] = {0xC80000u, 0x7D7D00u, 0x0000C8u, 0x00C800u};
    bool tried[4] = {false, false, false, false};
    int marked = 0;
    int i = 0;
    bool room = false;
    for (;;) {
        const int draw = GameRandom::Next();
        // This relies on Next() giving no negative number, because a negative remainder would
        // index outside the arrays.
        i = draw % 4;
        if (!tried[i]) {
            tried[i] = true;
            ++marked;
        }
        const int s = status.stats[i];
        // A stat is governed by two ratings, at 2i and 2i + 1, and has room while either one is
        // above it. With ratings 3 and 5 it can climb until it reaches 5.
        room = static_cast<int16_t>(record.param.ratings[2 * i] - s) > 0 ||
               static_cast<int16_t>(record.param.ratings[2 * i + 1] - s) > 0;
        if (room || marked == 4) break;
    }
    // If all four are full nothing is raised, yet the tint and the effect for the last stat drawn
    // still play.
    if (room) ++status.stats[i];
    status.tintColour = kTint[i];
    status.tintTimer = 60;
    CharaWorld::Get().SetEffect(6 + i, status.x, status.y - 50.0f, status.z, 1, record.param.team, 0, 0.0f);
}

void CharaTinkonAction::Sip(CharaData& record, CharaStatus& status)
{
    auto* drink = dynamic_cast<DrinkClass*>(record.heldArms);
    // The cast also gives null for an empty hand or for another kind of item, and then nothing
    // happens.
    if (drink == nullptr) return;
    drink->amount = static_cast<uint16_t>(static_cast<int16_t>(drink->amount) - 4);
    status.vitality += 4.0f;
    // Going over the cap empties the drink, whatever was left in it. From 253 a sip gives 257, so
    // vitality ends at 255 and the amount at 0. From 251 it lands on exactly 255 and the rest is
    // kept.
    if (status.vitality > 255.0f) {
        status.vitality = 255.0f;
        drink->amount = 0;
    }
}

// Sets up a flight from an attack. It must run after EnterState(), which clears the scratch values
// it fills: 0 holds the flying kind, 1 the direction (1 is towards +x), 2 and 3 the body attack
// and its id, and the floats 10 to 13 hold vx, vy, landing damage and bounce speed.
void CharaTinkonAction::BlowAwayEntry(CharaActionClass& action, CharaData& record, CharaStatus& status,
                                      const AttackData& attack)
{
    // A body thrown by its own attack gets no owner here, so it is not credited with its own fall.
    status.lastAttackerTeam =
        attack.ownerTeam == static_cast<uint16_t>(record.param.team) ? kNoOwner : attack.ownerTeam;
    bool plus;
    // With pushFromCentre the body flies away from the middle of the attack box. A box from 100 to
    // 140 has its middle at 120, so a body at 130 goes towards +x. A body exactly on the middle
    // goes towards -x.
    if (attack.pushFromCentre != 0)
        plus = !(attack.x1 + (attack.x2 - attack.x1) / 2.0f >= status.x);
    else
        plus = attack.attackFacing == 1;
    action.scratch[1] = plus ? 1 : 0;
    action.SetScratchFloat(10, plus ? attack.knockBackX : -attack.knockBackX);
    action.SetScratchFloat(11, attack.knockBackY);
    // Motion 18 is for flying the way the body faces and 17 for flying backwards.
    status.motion = (status.facing == 1) == plus ? 18 : 17;
    status.airborne = 1;
    status.defenceMode = attack.victimDefenceMode == 3 ? 3 : 1;
    action.scratch[0] = static_cast<int32_t>(attack.flyingKind);
    action.DropWeapon(record);
    action.scratch[2] = 0;
    if (status.fallsAsAttack != 0) {
        action.scratch[2] = 1;
        action.scratch[3] = AttackList::GetInstance()->NextId();
        // The body records the id of its own flying attack as one that has already hit it.
        // fallsAsAttack is then cleared, so it covers this one flight.
        record.AddHitId(static_cast<uint16_t>(action.scratch[3]));
        status.fallsAsAttack = 0;
    }
    action.SetScratchFloat(12, attack.landingDamage);
    action.SetScratchFloat(13, attack.bounceSpeed);
    if (attack.flyingKind == 1) record.FreeTransform();
}

void CharaTinkonAction::SpinFlight(const CharaActionClass& action, CharaData& record, const CharaStatus& status,
                                   float vx, int kind)
{
    // Kind 1 flies without turning, and BlowAwayEntry() has already freed its transform.
    if (kind == 1) return;
    Transform2D* t = record.GetTransform();
    if (status.stateFrame == 0) {
        t->pivotFlags = 3;
        if (t->pivotY == 0.0f) t->pivotY = 10.0f;
    }
    // Kinds 3 and 4 tumble without limit, 13 or 26 degrees a frame, following the sign of the
    // speed. The others lean one degree a frame towards the direction in scratch[1] and stop at
    // 120 degrees.
    if (kind == 3 || kind == 4) {
        const float step = kind == 3 ? 0.22689262f : 0.45378524f;
        t->angle += vx >= 0.0f ? step : -step;
    } else if (action.scratch[1] != 0) {
        t->angle = std::min(t->angle + 0.01745328f, 2.0943935f);
    } else {
        t->angle = std::max(t->angle - 0.01745328f, -2.0943935f);
    }
}

void CharaTinkonAction::FlightTouchDown(CharaActionClass& action, CharaData& record, CharaStatus& status,
                                        const StageMoveQuery& q, bool race)
{
    const float bounce = action.ScratchFloat(13);
    // A bounce speed turns the landing into a second flight: it becomes the new vertical speed,
    // the kind changes to 3 and the stored value is zeroed, so the body bounces once. Landing
    // damage waits for the touch-down after that.
    if (bounce != 0.0f) {
        action.SetScratchFloat(11, bounce);
        action.scratch[0] = 3;
        action.SetScratchFloat(13, 0.0f);
        record.FreeTransform();
        Transform2D* t = record.GetTransform();
        t->pivotFlags = 3;
        t->pivotY = 10.0f;
        status.stateFrame = 0;
        if (race)
            status.stun = 0;
        else
            status.motionTimer = 0;
        AddMove(status, q);
        record.SetStatus(status);
        PlaySE(12);
        return;
    }
    // Landing damage is reduced by defence and then taken from both vitality and the damage gauge.
    // It has to be settled before the status is stored, because StateDown() reads vitality from
    // the record to decide on a knockout.
    const float landing = action.ScratchFloat(12);
    if (landing > 0.0f) {
        const float loss = action.GetDefenceRate(record.param.ratings[6], status, landing);
        status.vitality -= loss;
        AddDamageGauge(status, loss);
    }
    record.FreeTransform();
    AddMove(status, q);
    // The height is rounded down to a whole number, so the body does not lie at a fractional
    // position.
    status.y = std::floor(status.y);
    record.SetStatus(status);
    action.StateDown(record, kStateDown);
}

// ---- Level tables ----

float CharaTinkonAction::GetRunSpeed(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    static constexpr float kSpeed[9] = {6.0f, 5.6f, 5.2f, 4.8f, 4.4f, 4.2f, 3.9f, 3.6f, 3.0f};
    // The + 1 leaves a slot for level index -1, the fastest at 6.0. Index 2 with no extra reads
    // slot 3, which is 4.8. An index outside the table gives speed 0, not the nearest entry.
    const int i = GetLevelIndex(2, rating, status) - extra + 1;
    return (i >= 0 && i <= 8) ? kSpeed[i] : 0.0f;
}

int16_t CharaTinkonAction::GetRecoverFrames(int rating, const CharaStatus& status, int /*extra*/)
{
    // Each level adds 30 counts of lying time: index 0 needs 24 and index 2 needs 84.
    return static_cast<int16_t>(GetLevelIndex(3, rating, status) * 30 + 24);
}

int16_t CharaTinkonAction::GetJumpFrames(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    return CharaRaceAction::JumpFrames(*this, rating, status, extra);
}

float CharaTinkonAction::GetJumpSpeed(const uint16_t* history, float vx, float vy, float /*vz*/, int moving)
{
    return AirControl(history, vx, vy, moving);
}

// ---- Commands, dispatcher, upkeep ----

int CharaTinkonAction::ReadCommand(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    const int requested = record.requestedStates[0];
    const int32_t st = status.state;
    int r = -1;
    // The order of the checks is their priority, as the first one that gives something other than
    // -1 wins: jump, attack B, attack A, run, walk. Running can begin only from states 0 and 1,
    // and walking only from 0.
    if (st >= 0 && st <= 4) {
        r = CheckJump(status, history, 0);
        if (r == -1) r = CheckAttackB(record, status, history);
        if (r == -1) r = CheckAttackA(record, status, history);
        if (r == -1 && st <= 1) r = CheckRun(status, history, requested);
        if (r == -1 && st == 0) r = CheckWalk(status, history);
    } else if (st == 6 || st == 7 || (st >= 9 && st <= 11)) {
        r = CheckAttackB(record, status, history);
        if (r == -1) r = CheckAttackA(record, status, history);
    } else if ((st >= 12 && st <= 20) || st == 45 || st == 47 || st == 49 || st == 52 || st == 54) {
        // In these states only a jump is looked for. The last argument of 1 sets this check apart
        // from the one made for states 0 to 4.
        r = CheckJump(status, history, 1);
    }
    return r;
}

void CharaTinkonAction::Action(CharaData& record, CharaData* records, int newState, void* /*arg*/)
{
    PreAction(record, records);
    // An inactive body leaves before the dispatcher, so neither the launch rule nor EndFrame()
    // runs for it.
    if (record.status.active == 0) {
        InactiveAction(record, records);
        return;
    }
    CharaStatus status;
    record.GetStatus(status);
    int state = newState == -1 ? status.state : newState;
    // The launch rule replaces whatever state was requested. It waits until the body is on the
    // ground, and the test for kStateLaunched stops the state from being entered again on each
    // frame, which would hold stateFrame at 0.
    if (status.out != 0 && status.airborne == 0 && status.state != kStateLaunched) state = newState = kStateLaunched;
    // The Tinkon event's own states; the others route as in every course event.
    if (!CourseKit::RunSharedState(*this, record, records, state, newState)) {
        switch (state) {
        case 10: StateAir10(record, newState); break;
        case 35: StateFrozen(record, records, newState, nullptr); break;
        case 36: StateFrozen2(record, records, newState, nullptr); break;
        case 44: StateHeavyPickUp(record, newState); break;
        case 50: State50(record, newState); break;
        case 53: StateHeavyThrowAir(record, newState); break;
        case 54: StateHeavyThrow(record, newState); break;
        case kStateLaunched: StateLaunched(record, newState); break;
        default: break;
        }
    }
    CourseKit::EndFrame(*this, record);
}

void CharaTinkonAction::AfterAction(CharaData& record, CharaData* /*records*/)
{
    // An item whose Behave() returns false is finished. It is unlinked first and destroyed after
    // that, since it must still exist to be unlinked.
    if (record.heldArms != nullptr && !record.heldArms->Behave()) {
        record.heldArms->Unlink();
        record.DestroyHeldArms();
    }
    const int32_t st = record.status.state;
    if (st == 12 || st == 13 || st == 15 || st == 16 || st == 17 || st == 20) TryPickUp(record);
}

// The common reset on a change of state. It sets neither state nor motion, which is left to the
// caller. Whatever a caller wants to carry over, such as speeds in scratch, fromRun, carried or
// stateFrame, has to be read before this call and put back after it.
void CharaTinkonAction::EnterState(CharaStatus& status)
{
    ClearScratch();
    status.stateFrame = 0;
    status.motionTimer = 0;
    status.defenceMode = 0;
    status.carried = -1;
    if (status.airborne == 0) status.bumpArmed = 1;
    status.attacking = 0;
    // The colour is left alone while a tint is still running, so a change of state does not cut
    // the tint short.
    if (status.tintTimer == 0) status.colour = 0xFFFFFFFFu;
    for (uint8_t& f : status.hitTeamFlags) f = 0;
    fromRun = 0;
    jumpCancel = 0;
    noJump = 0;
    specialLiftCheck = 0;
    noPickUp = 0;
    attackAllowed = 1;
}

// ---- Movement ----

bool CharaTinkonAction::Begin(CharaData& record, CharaStatus& status, int newState, bool keepCarried)
{
    record.GetStatus(status);
    // The convention of the state methods: -1 continues the state by one frame and returns false,
    // and any other value enters it and returns true, so that the caller can do its one-time
    // setup.
    if (newState == -1) {
        FrameTick(status, record.param);
        return false;
    }
    // EnterState() resets carried to -1, so the old value is kept aside for the states that ask
    // for it.
    const int16_t carried = status.carried;
    EnterState(status);
    if (keepCarried) status.carried = carried;
    status.state = newState;
    return true;
}

// Checks for ground under a planned move. False means the body may go ahead, with query.vy set to
// follow the floor. True means there is nothing below, and unless noFall is set the fall has then
// already been started and stored, so the caller must not write its own status over it by
// accident.
bool CharaTinkonAction::TinkonMove(CharaData& record, StageMoveQuery& query, CharaStatus& status, int noFall)
{
    if (status.airborne != 0) return false;
    CharaWorld& world = CharaWorld::Get();
    // Two rays, 6 units either side of the target position, start 10 above the feet and reach 20
    // down. One that meets ground is enough, so a body can stand with one foot over an edge.
    for (float side : {6.0f, -6.0f}) {
        StageMoveQuery probe;
        probe.SetDownRay(status.x + query.vx + side, status.y - 10.0f, status.z + query.vz);
        probe.vy = 20.0f;
        probe.footOffset = 0.0f;
        // A false result is what counts as ground here. The ray is then cut to the distance it
        // covered: 10.5 gives a step of 0 and 12.5 moves the body 2 down.
        if (!world.IsOnFloor(probe)) {
            query.vy = probe.vy - 10.5f;
            return false;
        }
    }
    if (noFall == 0) {
        EnterState(status);
        // The speeds go into scratch after EnterState() has cleared it, because StateFall() picks
        // them up from there.
        SetScratchFloat(10, query.vx);
        SetScratchFloat(11, 0.0f);
        SetScratchFloat(12, query.vz);
        StateFall(record, kStateFall);
    }
    return true;
}

// Running into a wall reuses the blown-away state with an attack made up on the spot. Its facing
// is the opposite of the body's, which throws the body backwards, and -4.1 lifts it. The status is
// stored first because StateBlownAway() reads it from the record again.
void CharaTinkonAction::WallBump(CharaData& record, CharaStatus& status, const StageMoveQuery& query)
{
    AddMove(status, query);
    record.SetStatus(status);
    AttackData attack;
    attack.knockBackX = 1.0f;
    attack.knockBackY = -4.1f;
    attack.attackFacing = status.facing == 0 ? 1 : 0;
    StateBlownAway(record, nullptr, kStateBlownAway, &attack);
}

// One ground step: walls first, then floor. True means the status was moved and stored. False
// means a bump or a fall has taken over and stored its own status, so the caller must leave it
// alone.
bool CharaTinkonAction::MoveStep(CharaData& record, CharaStatus& status, float vx, bool bump)
{
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, 0.0f);
    const bool wall = CharaWorld::Get().HitWalls(q);
    // HitWalls() shortens q.vx when something blocks the way, so a changed value is the sign of a
    // blocked step.
    if (bump && wall && q.vx != vx) {
        WallBump(record, status, q);
        return false;
    }
    if (TinkonMove(record, q, status, 0)) return false;
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
    return true;
}

void CharaTinkonAction::StateWalk(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) status.motion = 1;
    const uint16_t in = record.inputHistory[0];
    if ((in & (kInputLeft | kInputRight)) == 0) {
        StateStand(record, kStateStand);
        return;
    }
    // Both directions held together cancel to a speed of 0, while the facing ends up to the right.
    float vx = 0.0f;
    if ((in & kInputLeft) != 0) {
        SetFacing(status, 0);
        vx -= 1.5f;
    }
    if ((in & kInputRight) != 0) {
        SetFacing(status, 1);
        vx += 1.5f;
    }
    MoveStep(record, status, vx, false);
}

void CharaTinkonAction::StateRun(CharaData& record, int newState)
{
    const int32_t prev = record.status.state;
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    if (Begin(record, status, newState, true)) {
        // Only a run started from standing turns to the held direction. From any other state the
        // body keeps its facing.
        if (prev == 0) {
            if ((in & kInputLeft) != 0) SetFacing(status, 0);
            if ((in & kInputRight) != 0) SetFacing(status, 1);
        }
        status.motion = 2;
        PlaySE(17);
    }
    const float speed = GetRunSpeed(record, record.param.ratings[4], status, 0);
    float vx;
    if (status.facing == 1) {
        vx = speed;
        // A run goes on without any direction held. It ends when the opposite one is pressed.
        if ((in & kInputLeft) != 0) {
            StateRunStop(record, kStateRunStop);
            return;
        }
    } else {
        vx = -speed;
        if ((in & kInputRight) != 0) {
            StateRunStop(record, kStateRunStop);
            return;
        }
    }
    MoveStep(record, status, vx, true);
}

void CharaTinkonAction::StateRunStop(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) status.motion = 0;
    if (status.stateFrame >= 10) {
        StateStand(record, kStateStand);
        return;
    }
    const float vx = status.facing == 1 ? 1.0f : -1.0f;
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, 0.0f);
    const bool wall = CharaWorld::Get().HitWalls(q);
    if (wall && q.vx != vx) {
        WallBump(record, status, q);
        return;
    }
    // The frame is saved because TinkonMove() resets stateFrame when it starts a fall.
    const int16_t frame = status.stateFrame;
    if (TinkonMove(record, q, status, 0)) {
        // At an edge the slide is tried again with no movement. If there is ground at the present
        // position the body stops there, and the SetStatus() below replaces the fall that the
        // first try had stored.
        q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
        if (TinkonMove(record, q, status, 0)) return;
        status.stateFrame = frame;
    }
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// A short wind-up of two frames before the jump. scratch[0] keeps the previous state, scratch[1]
// the direction (-1, 0 or 1) and scratch[2] whether to drop instead of jump.
void CharaTinkonAction::StateJumpStart(CharaData& record, int newState)
{
    const int32_t prev = record.status.state;
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    if (newState != -1) {
        // Begin() clears fromRun, so it is carried across by hand. Without it a running jump that
        // began in another state would turn into a plain one.
        const uint8_t run = fromRun;
        Begin(record, status, newState, true);
        fromRun = run;
        scratch[0] = prev;
        scratch[1] = (in & kInputLeft) != 0 ? -1 : ((in & kInputRight) != 0 ? 1 : 0);
        // From a run the jump goes the way the body faces, whatever is held.
        if (IsRunLike(prev) || fromRun != 0) scratch[1] = status.facing == 1 ? 1 : -1;
        scratch[2] = 0;
        if ((in & kInputDown) != 0) {
            // With down held, a copy of the status placed 5 deeper is tested for ground. noFall is
            // 1, so this only asks the question, and the real status does not move. If there is
            // nothing below, the jump becomes a drop.
            CharaStatus deeper = status;
            deeper.z += 5.0f;
            StageMoveQuery probe;
            probe.Set(deeper.x, deeper.y, deeper.z, 0.0f, 0.0f, 0.0f);
            if (TinkonMove(record, probe, deeper, 1)) scratch[2] = 1;
        }
        status.motion = 3;
    } else {
        Begin(record, status, newState, true);
    }
    if (status.stateFrame < 2) {
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    // The drop steers with the direction held now, on the last wind-up frame, and not with the one
    // noted on entry.
    if (scratch[2] == 1) {
        EnterState(status);
        float vx = 0.0f;
        if ((in & kInputLeft) != 0) vx = -2.0f;
        if ((in & kInputRight) != 0) vx = 2.0f;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, 0.0f);
        SetScratchFloat(12, 0.0f);
        StateFall(record, kStateFall);
    } else {
        StateJump(record, (IsRunLike(scratch[0]) || fromRun != 0) ? kStateRunJump : kStateJump);
    }
    PlaySE(13);
}

void CharaTinkonAction::StateJump(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The direction is read before Begin() clears the scratch values.
        const int dir = scratch[1];
        record.GetStatus(status);
        const float v = newState == kStateRunJump
                            ? GetRunSpeed(record, record.param.ratings[4], status, 0) * static_cast<float>(dir)
                            : static_cast<float>(dir) * 2.7f;
        Begin(record, status, newState, true);
        SetScratchFloat(10, v);
        SetScratchFloat(11, -4.8299994f);
        SetScratchFloat(12, 0.0f);
        status.motion = 4;
        status.airborne = 1;
        // A jump straight up starts faster, at -5.46 instead of -4.83. For the others scratch[1]
        // changes its meaning here from a direction to a flag that the jump is moving, which air
        // control, the wall rebound and StateAirAttackB() rely on.
        if (v == 0.0f)
            SetScratchFloat(11, -5.4599996f);
        else
            scratch[1] = 1;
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
    const int j = GetJumpFrames(record, record.param.ratings[5], status, 0);
    const bool held = (in & kInputJump) != 0 || ((in & kInputA) != 0 && (in & kInputB) != 0);
    // While the button is held the rise keeps its speed, for up to j frames. Letting go once sets
    // scratch[2], and from then on gravity acts for the rest of the jump, so pressing again does
    // not resume the rise.
    if (status.stateFrame > j || scratch[2] != 0 || !held) {
        vy = FallSpeed(vy);
        scratch[2] = 1;
    }
    vx = GetJumpSpeed(history, vx, vy, 0.0f, scratch[1]);
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    const bool wall = CharaWorld::Get().HitWalls(q);
    if (wall && scratch[1] != 0 && q.vx != vx) {
        // A wall sends the body back at three quarters of its speed, so 4 becomes -3. The vertical
        // speed is put back in the query, so the wall does not affect it.
        vx *= -0.75f;
        q.vy = vy;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    // When this returns true the landing has been dealt with, and storing the local status would
    // undo it.
    if (CourseKit::TouchDown(*this, record, status, q)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Expects its starting speeds in scratch floats 10 and 11. They are read before Begin() clears
// them and written back afterwards.
void CharaTinkonAction::StateFall(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const float vx = ScratchFloat(10);
        float vy = ScratchFloat(11);
        Begin(record, status, kStateFall, true);
        status.motion = 4;
        // A body leaving the ground starts with a small hop of -2, while one already in the air
        // keeps its vertical speed.
        if (status.airborne == 0) vy = -2.0f;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vy);
        SetScratchFloat(12, 0.0f);
        status.airborne = 1;
    } else {
        Begin(record, status, newState, true);
    }
    const uint16_t in = record.inputHistory[0];
    if ((in & kInputLeft) != 0) status.facing = 0;
    if ((in & kInputRight) != 0) status.facing = 1;
    float vx = ScratchFloat(10);
    const float vy = FallSpeed(ScratchFloat(11));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    const bool wall = CharaWorld::Get().HitWalls(q);
    if (wall && q.vx != vx) vx *= -0.75f;
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    // Ground is ignored for the first ten frames, so the body can get clear of the floor it left.
    // Starting from -2, with 0.4 added before each step, those ten steps come to a net 2 units
    // down.
    if (status.stateFrame >= 10 && CheckGround(q, status)) {
        AddMove(status, q);
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Holds the body still for six frames and then lifts it 14 a frame until it is above -500. From a
// height of 0 that takes 36 steps and ends at -504, where it stays. Neither walls nor floor are
// tested.
void CharaTinkonAction::StateLaunched(CharaData& record, int newState)
{
    CharaStatus status;
    if (Begin(record, status, newState, false)) {
        status.motion = 41;
        status.state = kStateLaunched;
        DropWeapon(record);
    }
    float vy = 0.0f;
    if (status.stateFrame >= 6 && status.y >= -500.0f) {
        vy = -14.0f;
        status.defenceMode = 1;
    }
    status.y += vy;
    record.SetStatus(status);
}

// ---- Hit reactions ----

void CharaTinkonAction::ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack, const HitRect& hurt)
{
    CharaStatus status;
    record.GetStatus(status);
    const CharaParam& param = record.param;
    // An attack that is not accepted ends here, before anything on the body or the attacker has
    // changed.
    if (!AcceptAttack(status, param, record, attack)) return;
    if (attack.boostVictim != 0 && param.charaId != 16) ++levelBoost;
    ++status.hitsTaken;
    const float raw = attack.damage;
    status.lastAttackerTeam = attack.ownerTeam;
    status.lockKey = attack.attackId;
    status.lastHitFacing = attack.attackFacing;
    // Two separate values: loss is taken from vitality and amount is added to stun. An ordinary
    // hit costs no vitality here and adds a fixed 20 stun, whatever its damage. Rule 12 uses the
    // raw damage for both.
    float loss = 0.0f;
    float amount = 20.0f;
    if (attack.hitRule == 12) {
        loss = raw;
        amount = raw;
    }
    bool counter = false;
    // A body hit during its own attack, with no stun yet, takes 20 more stun, unless the hit is a
    // shot or is marked counterProof. It is only reported as a counter when the attacker is
    // another body.
    if (status.attacking != 0 && status.stun == 0 && attack.shotFlag == 0 && attack.counterProof == 0) {
        amount += 20.0f;
        PlaySE(14);
        if (status.lastAttackerTeam != kNoOwner && status.lastAttackerTeam != static_cast<uint16_t>(param.team))
            counter = true;
    }
    if (attack.hitRule == 7 || attack.rawDamage != 0) loss = raw;
    status.lastLoss = status.vitality;
    if (attack.noImmediateDamage == 0) {
        const float before = status.vitality;
        status.vitality -= loss;
        status.damaged = 1;
        status.lastDamage = loss;
        status.lastLoss = before - status.vitality;
        AddDamageGauge(status, loss);
    }
    // Stun of 18 or more is raised to 36 before the new amount is added. A first plain hit gives
    // 20 and a heavy stagger. A second gives 36 + 20 = 56 and a flight. A first hit taken as a
    // counter gives 40 and a flight at once.
    status.stun = static_cast<int16_t>((status.stun >= 18 ? 36 : status.stun) + TruncToInt(amount));
    record.AddHitId(attack.attackId);
    if (attack.instantRecovery != 0) status.recoverCount = 10000;
    // Stored before any reaction, because the state methods below read the status from the record
    // again.
    record.SetStatus(status);

    if (attack.effectKind != kNoEntry) HitSpark(attack, hurt, status, counter);
    if (attack.hitSound != -1) PlaySE(attack.hitSound);
    MarkAttacker(attack, param.team);
    // Only three victims are noted: later ones go unrecorded.
    for (int i = 0; i < 3; ++i) {
        if (attack.bodiesHit[i] != kNoEntry) continue;
        attack.bodiesHit[i] = static_cast<uint16_t>(param.team);
        // counterHits uses the same slot as bodiesHit, so the two arrays can be read side by side.
        if (counter) attack.counterHits[i] = static_cast<uint16_t>(param.team);
        break;
    }

    // From here on only the reaction is decided. The damage and stun above stay even when rule 13
    // meets a defence mode, or super armour lets the body carry on with just a red tint.
    if (attack.hitRule == 13 && status.defenceMode != 0) return;
    if (status.superArmour != 0) {
        status.tintColour = 0xFF0000u;
        status.tintTimer = 21;
        record.SetStatus(status);
        return;
    }
    if (status.state == kStateFrozen2) {
        StateFrozen2(record, records, kStateFrozen2, &attack);
        return;
    }
    // Rule 7 on a lying or landing body changes its recovery instead of starting a stagger.
    if ((status.state == kStateDown || status.state == kStateLanding) && attack.hitRule == 7) {
        if (status.downHits <= 1) {
            const int r = GetRecoverFrames(param.ratings[7], status, 0);
            if (r < 25) status.recoverCount = static_cast<int16_t>(status.recoverCount + (r - 25));
        }
        if (attack.holdTime != 0) {
            // Leaves exactly holdTime counts to go: with 84 needed and a hold of 60 the count is
            // set to 24. The lock makes Down() take back any button presses in that time.
            status.recoverCount = static_cast<int16_t>(GetRecoverFrames(param.ratings[7], status, 0) - attack.holdTime);
            status.recoveryLock = 1;
        }
        if (attack.knockBackY != 0.0f) {
            record.SetStatus(status);
            StateBlownAway(record, records, kStateBlownAway, &attack);
        } else {
            // This value starts the jolt in Down(), which sets the tilt at 1001.
            status.motionTimer = 1000;
            record.SetStatus(status);
        }
        return;
    }
    // A stagger needs stun below 36, a body on the ground and an attack that does not launch.
    // heavyStun skips these tests and gives the longer stagger even in the air. Below 18 the short
    // one is used.
    if ((status.stun < 36 && status.airborne == 0 && attack.launch == 0) || attack.heavyStun != 0) {
        if (status.stun < 18 && attack.heavyStun == 0)
            StateHitStun(record, records, kStateHitStun, &attack);
        else
            StateHitStun2(record, records, kStateHitStun2, &attack);
        return;
    }
    // Reached by hits too strong for a stagger. The kind chooses between flight and the two frozen
    // states, and a kind not listed here leaves the body in its present state.
    switch (attack.flyingKind) {
    case 0:
    case 1:
    case 3:
    case 4: StateBlownAway(record, records, kStateBlownAway, &attack); break;
    case 5: StateFrozen(record, records, kStateFrozen, &attack); break;
    case 6: StateFrozen2(record, records, kStateFrozen2, &attack); break;
    default: break;
    }
}

// The light stagger: 40 frames, with a push of one unit on each of the first two. The held item is
// kept, unlike in the heavier stagger.
void CharaTinkonAction::StateHitStun(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) {
        float d;
        // Without an attack the body is treated as struck from the front, by an attack facing the
        // other way.
        const uint8_t facing = attack != nullptr ? attack->attackFacing : (status.facing != 0 ? 0 : 1);
        if (attack != nullptr && attack->pushFromCentre != 0)
            d = attack->x1 + (attack->x2 - attack->x1) / 2.0f < status.x ? 1.0f : -1.0f;
        else
            d = facing == 1 ? 1.0f : -1.0f;
        SetScratchFloat(10, d);
        // Motion 15 is for a hit from behind, where the attack faces the same way as the body, and
        // 14 for one from the front.
        status.motion = status.facing == facing ? 15 : 14;
        status.stunClearTimer = 0;
    }
    if (status.stateFrame >= 40) {
        // The hit counts start afresh, but stun itself is not reset here. The status is stored
        // before StateStand() so that these values are kept.
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (status.stateFrame < 2) {
        MoveStep(record, status, ScratchFloat(10), false);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The heavy stagger lasts 60 frames, drops the held item and does not move the body.
void CharaTinkonAction::StateHitStun2(CharaData& record, CharaData* /*records*/, int newState, AttackData* /*attack*/)
{
    CharaStatus status;
    if (Begin(record, status, newState, true)) {
        status.motion = 16;
        status.stunClearTimer = 0;
        DropWeapon(record);
    }
    if (status.stateFrame >= 60) {
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
}

void CharaTinkonAction::StateBlownAway(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    CharaStatus status;
    if (newState != -1 && attack != nullptr) {
        if (record.status.state != kStateBlownAway && static_cast<uint32_t>(scratch[0]) != attack->hitRule)
            record.FreeTransform();
        // Begin() has to come first: it clears the scratch values, and BlowAwayEntry() then fills
        // them.
        Begin(record, status, kStateBlownAway, true);
        BlowAwayEntry(*this, record, status, *attack);
    } else {
        Begin(record, status, -1, true);
    }
    float vx = ScratchFloat(10);
    const float vy = FallSpeed(ScratchFloat(11));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    Transform2D* t = record.GetTransform();
    // A blocked step turns the flight around at three quarters speed. The body keeps its facing,
    // so forwards becomes backwards: the motion swaps between 17 and 18, the direction flag flips
    // and the angle starts again from 0.
    if (q.vx != vx) {
        vx *= -0.75f;
        status.motion = status.motion == 17 ? 18 : 17;
        t->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    SpinFlight(*this, record, status, vx, scratch[0]);
    if (CheckGround(q, status)) {
        FlightTouchDown(*this, record, status, q, false);
        return;
    }
    AddMove(status, q);
    // Posted after the move, so the boxes sit where the body is now.
    if (scratch[2] != 0) PostFlyingBodyAttacks(record, status, static_cast<uint16_t>(scratch[3]));
    record.SetStatus(status);
}

// ---- Attacks and weapon use ----

void CharaTinkonAction::GroundEntry(CharaStatus& status, int newState, int motion, bool weapon)
{
    const int32_t prev = status.state;
    float v = 0.0f;
    int k = 0;
    const bool run = prev == kStateRun || prev == kStateRunStop;
    // An attack out of a run keeps sliding at 2 units a frame. From a run stop, k notes how many
    // frames of slide are already used up, and both are read before EnterState() resets the
    // status.
    if (run) {
        v = status.facing == 1 ? 2.0f : -2.0f;
        if (prev == kStateRunStop) k = status.stateFrame;
    }
    EnterState(status);
    if (weapon && run) fromRun = 1;
    SetScratchFloat(10, v);
    status.state = newState;
    status.motion = static_cast<int16_t>(motion);
    status.attacking = 1;
    scratch[0] = k;
}

bool CharaTinkonAction::GroundFrame(CharaData& record, CharaStatus& status, bool bumpWall)
{
    // The slide lasts ten frames less those already spent: an attack begun on frame 4 of a run
    // stop slides for six more. After that the body attacks on the spot.
    const bool lunge = status.stateFrame < 10 - scratch[0];
    const float vx = lunge ? ScratchFloat(10) : 0.0f;
    const float vz = lunge ? ScratchFloat(11) : 0.0f;
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    const bool wall = CharaWorld::Get().HitWalls(q);
    // Attacks without a weapon bump off the wall. The weapon swings and throws go to state 37
    // instead, with their speed reversed in scratch. False tells the caller that another state has
    // taken over and that it must not store its status.
    if (wall && q.vx != vx) {
        if (bumpWall) {
            WallBump(record, status, q);
        } else {
            AddMove(status, q);
            record.SetStatus(status);
            UpdateAttachments(record);
            SetScratchFloat(10, -vx);
            State37(record, nullptr, 37);
        }
        return false;
    }
    if (TinkonMove(record, q, status, 0)) return false;
    AddMove(status, q);
    return true;
}

bool CharaTinkonAction::AirEntry(CharaData& record, CharaStatus& status, int newState, int motion)
{
    record.GetStatus(status);
    if (newState == -1) {
        FrameTick(status, record.param);
        return false;
    }
    const int32_t prev = status.state;
    const int16_t frame = status.stateFrame;
    // The speed of the jump or fall must survive EnterState(), so that an attack does not stop the
    // body in mid-air.
    const float vx = ScratchFloat(10), vy = ScratchFloat(11);
    EnterState(status);
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    SetScratchFloat(12, 0.0f);
    scratch[0] = frame + 1;
    // Notes that the attack came from a running jump, which the air attacks use for a higher
    // damage factor.
    scratch[2] = prev == kStateRunJump ? 1 : 0;
    status.state = newState;
    status.motion = static_cast<int16_t>(motion);
    status.attacking = 1;
    // These states can use an attack over several frames or on a later one, so they take one id on
    // entry and reuse it. A new id on each frame would make each frame a separate attack.
    if (newState == kStateAirAttackB2 || newState == kStateSwingAir || newState == kStateWeaponThrowAir)
        scratch[3] = AttackList::GetInstance()->NextId();
    // The lead is copied now because the item may have left the hand while the state still runs.
    if (newState == kStateWeaponThrowAir) scratch[4] = record.heldArms != nullptr ? record.heldArms->throwLead : 0;
    return true;
}

bool CharaTinkonAction::AirFrame(CharaData& record, CharaStatus& status)
{
    float vx = ScratchFloat(10);
    const float vy = FallSpeed(ScratchFloat(11));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    q.fullHeight = 1;
    const bool wall = CharaWorld::Get().HitWalls(q);
    if (wall && q.vx != vx) {
        vx *= -0.75f;
        q.vy = vy;
    }
    SetScratchFloat(10, vx);
    SetScratchFloat(11, vy);
    // False means the body has touched down and the landing is already handled. The air attacks
    // have no time limit, so this is how they normally end.
    return !CourseKit::TouchDown(*this, record, status, q);
}

// Builds an attack box from distances in front of the body, a being the near edge and b the far
// one. At x = 100, with 5 and 40, it spans 105 to 140 facing right and 60 to 95 facing left, so x1
// stays the smaller one. The list takes over the object.
void CharaTinkonAction::Post(const CharaData& record, const CharaStatus& status, float damage, float bonus, float a,
                             float b, float top, float bottom, uint16_t id, uint16_t level)
{
    auto* at = new AttackData;
    at->damage = damage;
    at->counterBonus = bonus;
    at->ownerTeam = static_cast<uint16_t>(record.param.team);
    at->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    at->attackFacing = status.facing;
    if (status.facing == 1) {
        at->x1 = status.x + a;
        at->x2 = status.x + b;
    } else {
        at->x1 = status.x - b;
        at->x2 = status.x - a;
    }
    at->y1 = status.y + top;
    at->y2 = status.y + bottom;
    at->z1 = status.z - 18.0f;
    at->z2 = status.z + 17.0f;
    at->effectKind = 0;
    at->knockBackX = 1.0f;
    at->knockBackY = -3.0f;
    at->attackId = id;
    at->level = level;
    AttackList::GetInstance()->Add(at);
}

void CharaTinkonAction::StateAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1)
        GroundEntry(status, newState, 6, false);
    else
        FrameTick(status, record.param);
    if (status.stateFrame >= 14) {
        StateStand(record, kStateStand);
        return;
    }
    // An attack made while sliding out of a run deals 1.2 times the damage.
    const float m = ScratchFloat(10) != 0.0f ? 1.2f : 1.0f;
    if (!GroundFrame(record, status, true)) return;
    // The attack is live on this single frame. It is posted after the move, so the box uses the
    // new position.
    if (status.stateFrame == 5) {
        const int r = record.param.ratings[0];
        Post(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r), 5.0f,
             40.0f, -48.0f, -32.0f, 0, 0);
        PlaySE(3);
    }
    record.SetStatus(status);
}

void CharaTinkonAction::StateAttackB(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1)
        GroundEntry(status, newState, 8, false);
    else
        FrameTick(status, record.param);
    if (status.stateFrame >= 14) {
        StateStand(record, kStateStand);
        return;
    }
    const float m = ScratchFloat(10) != 0.0f ? 1.2f : 1.0f;
    // Posted before the move, so this box uses the position from the start of the frame, and the
    // attack counts even if the step then ends in a bump or a fall.
    if (status.stateFrame == 8) {
        const int r = record.param.ratings[1];
        Post(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r), 25.0f,
             50.0f, -34.0f, -22.0f, 0, 0);
        PlaySE(3);
    }
    if (!GroundFrame(record, status, true)) return;
    record.SetStatus(status);
}

void CharaTinkonAction::StateAirAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    AirEntry(record, status, newState, 11);
    if (!AirFrame(record, status)) return;
    if (status.stateFrame == 5) {
        const int r = record.param.ratings[0];
        // Air attacks deal 1.5 times the damage, or 1.7 out of a running jump.
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        Post(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r), 5.0f,
             40.0f, -48.0f, -32.0f, 0, 0);
        PlaySE(3);
    }
    record.SetStatus(status);
}

void CharaTinkonAction::StateAirAttackB(CharaData& record, int newState)
{
    if (newState != -1) {
        const int32_t prev = record.status.state;
        // A moving jump, or states 9 to 11, lead to the other air attack. This must be tested
        // before AirEntry(), which clears scratch[1]. A jump straight up has 0 there and stays in
        // this state.
        if (((prev == kStateJump || prev == kStateRunJump) && scratch[1] == 1) || (prev >= 9 && prev <= 11)) {
            StateAirAttackB2(record, kStateAirAttackB2);
            return;
        }
    }
    CharaStatus status;
    AirEntry(record, status, newState, 12);
    if (!AirFrame(record, status)) return;
    if (status.stateFrame == 8) {
        const int r = record.param.ratings[1];
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        Post(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r), 25.0f,
             50.0f, -34.0f, -22.0f, 0, 0);
        PlaySE(3);
    }
    record.SetStatus(status);
}

void CharaTinkonAction::StateAirAttackB2(CharaData& record, int newState)
{
    CharaStatus status;
    AirEntry(record, status, newState, 13);
    if (!AirFrame(record, status)) return;
    // From frame 1 this attack is posted on each frame until landing, with the one id taken on
    // entry. The sound plays only the first time.
    if (status.stateFrame >= 1) {
        const int r = record.param.ratings[1];
        const float m = scratch[2] != 0 ? 1.7f : 1.5f;
        Post(record, status, static_cast<float>(GetAttackPower(r, status, 0, 0)) * m, static_cast<float>(8 - r), 20.0f,
             40.0f, -28.0f, -20.0f, static_cast<uint16_t>(scratch[3]), 0);
        if (status.stateFrame == 1) PlaySE(4);
    }
    record.SetStatus(status);
}

// Needs a held item, because w is used without a test. The item's box is laid out for a body
// facing left, so its sides are negated and swapped: left -50 and right -20 become the distances
// 20 and 50 in front of the body.
void CharaTinkonAction::SwingAttack(CharaData& record, const CharaStatus& status, float m, uint16_t id)
{
    const ArmsDataClass* w = record.heldArms;
    const int r = record.param.ratings[2];
    uint16_t level = 0;
    // The two red wands also pass a level: with stats[1] at 2 and a rating of 3 it is 2 - 3 + 7 =
    // 6. Other items pass 0.
    if (w->kind == ArmsList::kRedWand || w->kind == ArmsList::kRedWand2)
        level = static_cast<uint16_t>(status.stats[1] - r + 7);
    Post(record, status, GetDamageRate(r, status, static_cast<float>(w->power)) * m, static_cast<float>(8 - r),
         static_cast<float>(-w->heldBox.right), static_cast<float>(-w->heldBox.left),
         static_cast<float>(w->heldBox.top), static_cast<float>(w->heldBox.bottom), id, level);
}

void CharaTinkonAction::StateWeaponSwing(CharaData& record, int newState)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        // When this returns true the item has been used in another way, and the swing must not
        // begin.
        if (CourseKit::EnterHeldUse(*this, record)) return;
        GroundEntry(status, kStateSwing, 29, true);
        // Taken after GroundEntry(), which clears the scratch values, and then kept for the whole
        // swing.
        scratch[1] = AttackList::GetInstance()->NextId();
    } else {
        FrameTick(status, record.param);
    }
    const int lead = w->swingLead;
    // The length depends on the item: a lead of 10 and a recovery of 4 make 22 frames.
    if (status.stateFrame >= lead + w->swingRecovery + 8) {
        StateStand(record, kStateStand);
        return;
    }
    if (!GroundFrame(record, status, false)) return;
    // Undoes the step of the motion timer, so the animation waits at its start while stateFrame
    // runs on. With a lead of 10 it waits on frames 0 to 2, with 12 on frames 0 to 4, and in both
    // cases the timer reads 7 when the hit begins.
    if (status.stateFrame <= lead - 8) --status.motionTimer;
    // The swing is live for six frames, all with the same id.
    if (status.stateFrame >= lead && status.stateFrame < lead + 6) {
        SwingAttack(record, status, ScratchFloat(10) != 0.0f ? 1.1f : 1.0f, static_cast<uint16_t>(scratch[1]));
        if (status.stateFrame == lead) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaTinkonAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    AirEntry(record, status, newState, 30);
    if (!AirFrame(record, status)) return;
    const int lead = w->swingLead;
    if (status.stateFrame <= lead - 8) --status.motionTimer;
    if (status.stateFrame >= lead && status.stateFrame < lead + 6) {
        // A swing in the air deals 1.25 times the damage, or 1.35 out of a running jump.
        SwingAttack(record, status, scratch[2] != 0 ? 1.35f : 1.25f, static_cast<uint16_t>(scratch[3]));
        if (status.stateFrame == lead) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaTinkonAction::StateWeaponThrow(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        GroundEntry(status, kStateWeaponThrow, 31, true);
        const ArmsDataClass* w = record.heldArms;
        // Lead and recovery are copied on entry, because the rest of the throw still needs them
        // once the item has left the hand.
        scratch[1] = w != nullptr ? w->throwLead : 0;
        scratch[2] = w != nullptr ? w->throwRecovery : 0;
    } else {
        FrameTick(status, record.param);
    }
    const int t = scratch[1];
    if (status.stateFrame >= t + scratch[2] + 20) {
        StateStand(record, kStateStand);
        return;
    }
    if (!GroundFrame(record, status, false)) return;
    // The motion waits through frame t and then runs on, so the release at t + 7 comes at the same
    // point of the animation for a slow item as for a quick one.
    if (status.stateFrame <= t) --status.motionTimer;
    // The item is tested again here, since it can be gone before the release frame comes.
    if (status.stateFrame == t + 7 && record.heldArms != nullptr) {
        const bool lunge = ScratchFloat(10) != 0.0f;
        // A throw out of a run uses the next throw class up and a factor of 1.1. ScratchFloat(10)
        // still holds the slide speed after the slide has ended, so a late release counts as well.
        CharaRaceAction::ThrowHeld(*this, record, status, record.heldArms->throwClass + (lunge ? 1 : 0), 1.0f, 0.0f,
                                   lunge ? 1.1f : 1.0f, 3.0f, false, lunge);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaTinkonAction::StateWeaponThrowAir(CharaData& record, int newState)
{
    CharaStatus status;
    AirEntry(record, status, newState, 32);
    if (!AirFrame(record, status)) return;
    const int t = scratch[4];
    if (status.stateFrame <= t) --status.motionTimer;
    if (status.stateFrame == t + 7 && record.heldArms != nullptr) {
        const bool running = scratch[2] != 0;
        // In the air the throw class goes up by one, or by two out of a running jump.
        CharaRaceAction::ThrowHeld(*this, record, status, record.heldArms->throwClass + (running ? 2 : 1), 0.8f, 0.2f,
                                   1.25f, running ? 3.2f : 3.0f, true, running);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaTinkonAction::State49(CharaData& record, int newState)
{
    // Tested on each frame and not just on entry, so losing the item midway ends the state at
    // once.
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1)
        GroundEntry(status, kStateUseCharge, 34, true);
    else
        FrameTick(status, record.param);
    if (status.stateFrame >= 12) {
        StateStand(record, kStateStand);
        return;
    }
    if (!GroundFrame(record, status, true)) return;
    CourseKit::SpendCharge(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaTinkonAction::State50(CharaData& record, int newState)
{
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    const uint16_t in = record.inputHistory[0];
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        // The old state has to be looked at before GroundEntry() replaces it.
        const bool run = status.state == kStateRun || status.state == kStateRunStop;
        GroundEntry(status, kStateDrink, 42, true);
        // From a run, up or down adds a sideways lane speed to the slide. GroundFrame() reads it
        // from the same scratch slot, which the other ground attacks here leave unset.
        if (run) SetScratchFloat(11, (in & kInputUp) != 0 ? -1.0f : ((in & kInputDown) != 0 ? 1.0f : 0.0f));
    } else {
        FrameTick(status, record.param);
    }
    if (status.stateFrame >= 18) {
        // Holding A with drink left starts another round of 18 frames without entering the state
        // again. The speeds are cleared first, otherwise each round would slide anew.
        if ((in & kInputA) != 0 && CourseKit::FilledDrink(record.heldArms) != nullptr) {
            SetScratchFloat(10, 0.0f);
            SetScratchFloat(11, 0.0f);
            status.stateFrame = 0;
            status.motionTimer = 0;
            scratch[0] = 0;
        } else {
            StateStand(record, kStateStand);
            return;
        }
    }
    if (!GroundFrame(record, status, true)) return;
    // One sip a round. The status is passed on and stored below, so the vitality gained is kept.
    if (status.stateFrame == 4) Sip(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}
