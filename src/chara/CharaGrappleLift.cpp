// Lifting, carrying and throwing bodies in the melee: the lift and press commands, the lift,
// the press, the ground and air throws, the thrown body, the burden breaking free and the
// carrier's recoil.
#include <algorithm>
#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

// Carries one body by another: a command finds a target, a state method lifts, presses or throws
// it, and the thrown body flies and lands in State32. The link is status.carried, the index of a
// main body, which the search writes and the state method reads on entry. The other body is
// changed through its stored status in CharaManager, not by calling its methods. State methods
// take newState -1 to run another frame and keep their memory in scratch slots. A burden gets
// loose through CheckEscape, which sends its carrier into State30.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMainBody(int index) { return index >= 0 && index < CharaManager::kBodies; }

// StateLift asks this about the state number it stored on entry; a match returns the carrier to
// the run, anything else to standing.
bool EndsInRun(int32_t previous) { return previous == 3 || previous == 13 || previous == 17; }

// Applies f to the stored status of main body `index` (nothing for an index outside 0..3).
template <class F>
void EditMainStatus(int index, F&& f)
{
    if (!IsMainBody(index)) return;
    CharaManager* cm = CharaManager::GetInstance();
    // This is a copy, and f's changes count only once SetStatus writes it back. Searches that
    // return -1 for nobody can be passed straight in.
    CharaStatus other;
    cm->GetStatus(other, index);
    f(other);
    cm->SetStatus(other, index);
}

// The motion of an empty-handed body in its state.
int16_t EmptyHandedMotion(int32_t state, int16_t motion)
{
    switch (state) {
    case 0: case 4: return 0;
    case 1: return 1;
    case 3: return 2;
    case 6: case 7: case 9: case 10: return 4;
    // A state outside the table keeps its motion, so letting go does not disturb whatever
    // animation it is showing.
    default: return motion;
    }
}

}  // namespace

// ---- Commands ----

bool CharaGrappleAction::CheckLiftOrPickUp(CharaData& record)
{
    // The commands are tested on the first frame of a state only, and not while noPickUp is set.
    if (record.status.stateFrame != 0 || noPickUp != 0) return false;
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    // Down must be the only one of the low four input bits set. A weapon within reach wins over a
    // body, because this test returns first.
    if ((history[0] & 0x0F) == kInputDown && CheckPickUp(record, history) != -1) {
        StatePickUp(record, kStatePickUp);
        return true;
    }
    // The search has a side effect: on success it has already put the target into
    // record.status.carried, which StateLift keeps when it begins.
    if (FindLiftTarget(record, history) == kStateLift) {
        StateLift(record, kStateLift);
        return true;
    }
    return false;
}

bool CharaGrappleAction::CheckLiftOrPickUp2(CharaData& record)
{
    if (record.status.stateFrame != 0 || noPickUp != 0) return false;
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    if ((history[0] & 0x0F) == kInputDown && CheckPickUp(record, history) != -1) {
        StatePickUp(record, kStatePickUp);
        return true;
    }
    // The same order as CheckLiftOrPickUp, with the B button and the press in place of the A
    // button and the lift.
    if (FindLiftTarget2(record, history) == kStatePress) {
        StateLift2(record, kStatePress);
        return true;
    }
    return false;
}

namespace {

// The first main body other than the searcher lying open to a lift within reach.
int FindLyingBody(const CharaData& record, bool checkBlock)
{
    CharaManager* cm = CharaManager::GetInstance();
    const CharaStatus& s = record.status;
    // The lowest index within reach wins, not the nearest body: body 0 at 36 away is taken before
    // body 2 at 5.
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other == &record) continue;
        // A matching team and subBody marks the same fighter even if the record is a different
        // object.
        if (other->param.team == record.param.team && other->param.subBody == record.param.subBody) continue;
        const CharaStatus& o = other->status;
        if (checkBlock && o.liftBlock != 0) continue;
        if (o.state != kStateDown || o.defenceMode != 2) continue;
        // Both limits are inclusive and height is not compared.
        if (std::fabs(o.z - s.z) <= 16.0f && std::fabs(o.x - s.x) <= 36.0f) return i;
    }
    return -1;
}

}  // namespace

int CharaGrappleAction::FindLiftTarget(CharaData& record, const uint16_t* history)
{
    if (!Pressed(history, 0, kInputA)) return -1;
    const CharaStatus& s = record.status;
    // A lift needs a main body on the ground with empty hands and no attack lock.
    if (record.param.subBody != -1 || s.airborne != 0 || s.carried != -1 || record.heldArms != nullptr ||
        s.attackLock > 0)
        return -1;
    const int target = FindLyingBody(record, true);
    if (target < 0) return -1;
    record.status.carried = static_cast<int16_t>(target);
    return kStateLift;
}

int CharaGrappleAction::FindLiftTarget2(CharaData& record, const uint16_t* history)
{
    if (!Pressed(history, 0, kInputB)) return -1;
    // The press asks less than the lift: sub-bodies, airborne bodies and weapon holders may do it,
    // and passing false below also admits targets with liftBlock set.
    if (record.status.carried != -1 || record.status.attackLock > 0) return -1;
    const int target = FindLyingBody(record, false);
    if (target < 0) return -1;
    record.status.carried = static_cast<int16_t>(target);
    return kStatePress;
}

// ---- The lift ----

void CharaGrappleAction::JumpOffSpeed(const CharaStatus& status, uint16_t input, float& vx, float& vz)
{
    // Without input the jump goes the way the body faces. Up or down clears vx first, so alone
    // they move purely in depth, and left or right then puts it back. A diagonal is scaled down:
    // up with right gives about 3.18 and -0.88.
    vx = status.facing != 0 ? 4.05f : -4.05f;
    vz = 0.0f;
    if ((input & kInputUp) != 0) {
        vz = -1.125f;
        vx = 0.0f;
    }
    if ((input & kInputDown) != 0) {
        vz = 1.125f;
        vx = 0.0f;
    }
    if ((input & kInputLeft) != 0) vx = -4.05f;
    if ((input & kInputRight) != 0) vx = 4.05f;
    if (vx != 0.0f && vz != 0.0f) {
        vx *= 0.785f;
        vz *= 0.785f;
    }
}

void CharaGrappleAction::StateLift(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // Read before BeginState switches the record to the new state.
        const int32_t previous = record.status.state;
        BeginState(record, status, newState, kKeepCarried | kKeepFromRun);
        scratch[0] = fromRun != 0 ? kStateRun : previous;
        status.airborne = 0;
        status.motion = 22;
        // The burden is put into its carried state from here, so both bodies change in the same
        // frame.
        EditMainStatus(status.carried, [](CharaStatus& burden) {
            burden.defenceMode = 1;
            burden.airborne = 1;
            burden.state = kStateCarried;
        });
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    if (!IsMainBody(status.carried)) {
        // The burden is gone (or never was one of the four): nothing to lift.
        status.carried = -1;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // For frames 0 and 1 the burden lies at the carrier's height, from 2 to 4 it is 25 higher. A
    // negative recovery count is raised to 0, because -1 is the value left behind by a finished
    // recovery.
    if (status.stateFrame < 5) {
        const int16_t frame = status.stateFrame;
        EditMainStatus(status.carried, [&](CharaStatus& burden) {
            burden.x = status.x;
            burden.y = frame >= 2 ? status.y - 25.0f : status.y;
            burden.z = status.z + 0.0001f;
            if (burden.recoverCount < 0) burden.recoverCount = 0;
        });
        record.SetStatus(status);
        return;
    }
    // From frame 5 the lift is over: the burden's defence mode is cleared and the carrier goes on
    // with the burden still in status.carried.
    EditMainStatus(status.carried, [](CharaStatus& burden) { burden.defenceMode = 0; });
    record.SetStatus(status);
    if (EndsInRun(scratch[0]))
        StateRun(record, kStateRun);
    else
        StateStand(record, kStateStand);
}

// ---- The press ----

void CharaGrappleAction::StateLift2(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The target is saved first because BeginState keeps nothing here. It lives on in
        // scratch[3], and carried is cleared below since a press does not hold the body.
        const int16_t target = record.status.carried;
        const bool running = record.status.state == kStateRunAttackB || fromRun != 0;
        const int32_t previous = record.status.state;
        BeginState(record, status, newState, kKeepNothing);
        scratch[0] = previous;
        // scratch[1] is 0 while the press still has a target and 1 once the body is simply
        // falling.
        scratch[1] = 0;
        scratch[2] = running ? 1 : 0;
        scratch[3] = target;
        float vx = 0.0f;
        float vz = 0.0f;
        if (IsMainBody(target)) {
            CharaStatus t;
            CharaManager::GetInstance()->GetStatus(t, target);
            // A tenth of the distance per frame covers it in frames 0 to 9, the ones that move: a
            // target 30 to the right gives vx 3.0.
            vx = (t.x - status.x) * 0.1f;
            vz = (t.z - status.z) * 0.1f;
        } else {
            scratch[1] = 1;  // no body to land on
        }
        SetVelocity(vx, -1.6f, vz);
        status.facing = vx > 0.0f ? 1 : 0;
        status.motion = 4;
        status.carried = -1;
        status.airborne = 1;
        status.attacking = 1;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    // The target may have got up during the flight, so its state is read again at the moment of
    // impact. If it is no longer down, no attack is made and the fall goes on.
    if (status.stateFrame == 9 && scratch[1] == 0) {
        CharaStatus t;
        CharaManager::GetInstance()->GetStatus(t, scratch[3]);
        if (t.state == kStateDown) {
            status.z += 0.01f;
            status.motion = 5;
            AttackData* a = NewOwnAttack(record, status);
            // The rating lowers the damage, but not below 1: a rating of 2 gives 4, a rating of 8
            // gives 1. A run adds 1 after that floor.
            a->damage = std::max(6.0f - static_cast<float>(record.param.ratings[kRatingPress]), 1.0f);
            if (scratch[2] != 0) a->damage += 1.0f;
            a->counterBonus = 6.0f;
            a->hitRule = 7;
            a->x1 = status.x - 1.0f;
            a->x2 = status.x + 1.0f;
            a->y1 = status.y - 30.0f;
            a->y2 = status.y + 20.0f;
            a->z1 = status.z - 18.0f;
            a->z2 = status.z + 17.0f;
            a->effectKind = 0;
            AttackList::GetInstance()->Add(a);
        } else {
            scratch[1] = 1;
        }
    }
    // After holding still on the target, the body jumps off. Setting scratch[1] to 1 keeps the
    // restarted frame count from triggering the strike at frame 9 again.
    if (status.stateFrame == 15 && scratch[1] == 0) {
        float vx = 0.0f, vz = 0.0f;
        JumpOffSpeed(status, record.inputHistory[0], vx, vz);
        SetVelocity(vx, -1.5f, vz);
        scratch[1] = 1;
        status.motion = 4;
        status.stateFrame = 0;
        status.motionTimer = 0;
    }
    // The fall speed is updated even during the hold, when nothing moves. The jump off does not
    // inherit the build-up, because SetVelocity has replaced it.
    SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
    if (scratch[1] != 0 || status.stateFrame < 10) {
        AirMove(record, status);
        return;
    }
    record.SetStatus(status);
}

// ---- Throws ----

void CharaGrappleAction::StateCarryThrow(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        BeginState(record, status, newState, kKeepCarried);
        // ThrowCarried reads this slot later to grant its run and jump bonuses, so both throw
        // states must keep the previous state here.
        scratch[0] = previous;
        if (previous == kStateRun || previous == kStateRunJump) fromRun = 1;
        status.airborne = 0;
        status.motion = 27;
        status.attacking = 1;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    if (status.stateFrame >= 16) {
        StateStand(record, kStateStand);
        return;
    }
    // Lowering the count each frame holds back the burden's escape while the throw is under way.
    EditMainStatus(status.carried, [](CharaStatus& burden) { --burden.recoverCount; });
    // A throw from the run keeps moving at 1.0 forward with a slight steer in depth; other ground
    // throws stand still.
    if (scratch[0] == kStateRun) {
        const uint16_t input = record.inputHistory[0];
        const float vx = status.facing != 0 ? 1.0f : -1.0f;
        const float vz = (input & kInputUp) != 0 ? -0.25f : ((input & kInputDown) != 0 ? 0.25f : 0.0f);
        GroundMove(record, status, vx, vz, true, false);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaGrappleAction::StateCarryThrowAir(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        const int16_t previousFrame = record.status.stateFrame;
        // Saved before scratch[0] is overwritten with the previous state. It is passed on in
        // scratch[2] for the two jump states and is 0 otherwise.
        const int32_t hold = scratch[0];
        BeginState(record, status, newState, kKeepCarried | kKeepVelocity);
        scratch[0] = previous;
        scratch[1] = previousFrame + 1;
        scratch[2] = (previous == kStateJump || previous == kStateRunJump) ? hold : 0;
        status.airborne = 1;
        status.motion = 28;
        status.attacking = 1;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    EditMainStatus(status.carried, [](CharaStatus& burden) { --burden.recoverCount; });
    // When AirStep returns false, the local status is not stored, so it cannot overwrite what the
    // record now holds.
    if (!AirStep(record, status, 1, 2)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

bool CharaGrappleAction::ThrowCarried(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    // The release happens on frame 5 of the throw, and a missing burden makes it fail without
    // changes.
    if (status.stateFrame != 5 || !IsMainBody(status.carried)) return false;
    CharaManager* cm = CharaManager::GetInstance();
    const CharaData* burdenRecord = cm->GetData(status.carried);
    if (burdenRecord == nullptr) return false;
    const float w = static_cast<float>(burdenRecord->param.weight);
    const int32_t p = scratch[0];
    // A running jump counts as both run and jump and earns both bonuses.
    const bool run = p == kStateRun || p == kStateRunJump;
    const bool jump = p == kStateJump || p == kStateRunJump;

    AttackData* a = NewOwnAttack(record, status);
    a->damage = std::max(6.0f - static_cast<float>(record.param.ratings[kRatingAttack]), 1.0f);
    if (run) a->damage += 1.0f;
    if (jump) a->damage += 1.0f;
    // For a burden of weight 5 the base is 19; a run makes it 22.8, a jump on top 34.2, and twice
    // the weight is added last, giving 44.2.
    float landing = w + 14.0f;
    if (run) landing *= 1.2f;
    if (jump) landing *= 1.5f;
    a->landingDamage = landing + 2.0f * w;
    a->noImmediateDamage = 1;
    a->counterProof = 1;
    a->knockBackX = 3.5f;
    a->knockBackY = -2.0f;
    a->launch = 1;
    a->flyingKind = 2;
    // The attack is queued on the burden alone and not put in the AttackList. This must come
    // before carried is cleared, as the index is needed to reach the burden.
    EditMainStatus(status.carried, [a](CharaStatus& burden) { QueueAttack(burden, a); });
    status.carried = -1;
    record.SetStatus(status);
    PlaySE(3);
    return true;
}

// ---- The thrown body ----

void CharaGrappleAction::State32(CharaData& record, int newState, AttackData* attack)
{
    CharaStatus status;
    if (newState != -1) {
        AttackData fallback;
        const AttackData& a = attack != nullptr ? *attack : fallback;
        BeginState(record, status, kStateThrown, kKeepNothing);
        SetScratchFloat(10, a.attackFacing != 0 ? a.knockBackX : -a.knockBackX);
        SetScratchFloat(11, a.knockBackY);
        // The throw's damage waits here until landing, with its fraction cut off: 4.7 becomes 4.
        scratch[0] = TruncToInt(a.damage);
        SetScratchFloat(12, a.landingDamage);
        // Hits made in flight are credited to the thrower's team, not to the thrown body's.
        scratch[2] = a.ownerTeam;
        scratch[3] = AttackList::GetInstance()->NextId();
        // The body marks its own attack id as already received, so it is not struck by the attack
        // it carries.
        record.AddHitId(static_cast<uint16_t>(scratch[3]));
        scratch[4] = a.attackFacing;
        status.defenceMode = 1;
        status.motion = 17;
        status.airborne = 1;
        SetScratchFloat(13, a.bounceSpeed);
        record.FreeTransform();
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    float vx = ScratchFloat(10);
    SetScratchFloat(11, GetFallSpeed(-1, ScratchFloat(11), 0));
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, ScratchFloat(11), 0.0f);
    query.fullHeight = 1;
    if (CharaWorld::Get().HitWalls(query) && query.vx != vx) {
        vx *= -0.75f;
        SetScratchFloat(10, vx);
        BumpWall(status, 0, 1, 1);
        status.motion = status.motion == 17 ? 18 : 17;
    }
    if (!CheckGround(query, status)) {
        // The flying body does not strike on its first frame, nor with a negative landing damage.
        if (status.stateFrame >= 1 && !(ScratchFloat(12) < 0.0f)) {
            const int rating = record.param.ratings[kRatingThrow];
            auto* a = new AttackData;
            a->damage = GetDamageRate(rating, status, ScratchFloat(12));
            a->counterBonus = 8.0f - static_cast<float>(rating);
            a->ownerTeam = static_cast<uint16_t>(scratch[2]);
            a->ownerSubBody = kNoOwner;
            a->attackFacing = static_cast<uint8_t>(scratch[4]);
            a->attackId = static_cast<uint16_t>(scratch[3]);
            a->strength = 3;
            a->launch = 1;
            a->counterProof = 1;
            a->x1 = status.x - 5.0f;
            a->x2 = status.x + 5.0f;
            // A strip 10 high, from 40 to 30 above the body's position, is all that hits.
            a->y1 = status.y - 40.0f;
            a->y2 = status.y - 30.0f;
            a->z1 = status.z - 18.0f;
            a->z2 = status.z + 17.0f;
            a->effectKind = 1;
            a->knockBackX = 1.0f;
            a->knockBackY = -3.0f;
            AttackList::GetInstance()->Add(a);
        }
        AddMove(status, query);
        record.SetStatus(status);
        return;
    }
    const float fall = static_cast<float>(scratch[0]);
    status.vitality -= fall;
    AddDamageGauge(status, fall);
    AddMove(status, query);
    // Without a bounce speed the body goes down. Otherwise it queues an attack on itself that
    // launches it again, and this must precede SetStatus because the queue entry is made on the
    // local copy.
    if (ScratchFloat(13) == 0.0f) {
        record.SetStatus(status);
        StateDown(record, kStateDown);
        return;
    }
    auto* bounce = new AttackData;
    bounce->hitRule = 12;
    bounce->knockBackX = 0.0f;
    bounce->knockBackY = 5.0f;
    bounce->counterProof = 1;
    bounce->noImmediateDamage = 1;
    bounce->bounceSpeed = ScratchFloat(13);
    bounce->attackFacing = status.facing;
    bounce->launch = 1;
    QueueAttack(status, bounce);
    record.SetStatus(status);
}

// ---- Breaking free ----

bool CharaGrappleAction::CheckEscape(CharaData& record)
{
    const int self = record.param.team;
    const int carrier = FindCarrier(self);
    if (carrier >= 0) {
        CharaManager* cm = CharaManager::GetInstance();
        const auto* holder = dynamic_cast<const CharaGrappleAction*>(cm->GetAction(carrier));
        const CharaStatus& s = cm->GetData(carrier)->status;
        // The carrier's own rule decides if it still holds the burden; when its action is of
        // another class the cast gives null and this object's rule is used. A firm hold ends the
        // check with nothing changed.
        if (holder != nullptr ? holder->HoldsCarriedBody(s) : HoldsCarriedBody(s)) return false;
    }
    CharaStatus status;
    record.GetStatus(status);
    const int16_t r = GetRecoverFrames(record.param.ratings[kRatingRecovery], status, 0);
    if (status.recoverCount >= r && status.downExtra <= 0) {
        // A burden that is ready on frame 0 gets a new defence mode and stays put; the escape
        // itself needs a later frame.
        if (status.stateFrame == 0) {
            status.defenceMode = 1;
        } else {
            status.hitsTaken = 0;
            status.recoverCount = -1;
            status.downHits = 0;
            record.SetStatus(status);
            record.FreeTransform();
            // StateStep comes first because CheckAfterStep tests the state frame and the airborne
            // flag it finds in the record.
            StateStep(record, kStateStep);
            CheckAfterStep(record);
            return true;
        }
    }
    if (carrier < 0) status.state = kStateDown;
    record.SetStatus(status);
    return false;
}

bool CharaGrappleAction::CheckAfterStep(CharaData& record)
{
    if (record.status.stateFrame != 0 || record.status.airborne == 0) return false;
    const int carrier = FindCarrier(record.param.team);
    // Used when there is no carrier: the opposite of the body's own facing, which makes the leap
    // go backwards. With a carrier, the leap goes the way the carrier faces.
    uint8_t carrierFacing = record.status.facing != 0 ? 0 : 1;
    EditMainStatus(carrier, [&](CharaStatus& c) {
        c.carried = -1;
        c.state = kStateRecoil;
        // The state is set from outside, without calling State30; the zero frame is what tells
        // State30 to do its entry work.
        c.stateFrame = 0;
        carrierFacing = c.facing;
    });
    const uint16_t input = record.inputHistory[0];
    float vx = carrierFacing != 0 ? 2.7f : -2.7f;
    float vz = 0.0f;
    if ((input & kInputLeft) != 0) vx = -2.7f;
    if ((input & kInputRight) != 0) vx = 2.7f;
    if ((input & kInputUp) != 0) {
        vz = -0.75f;
        vx *= 0.785f;
    }
    if ((input & kInputDown) != 0) {
        vz = 0.75f;
        vx *= 0.785f;
    }
    record.FreeTransform();
    SetVelocity(vx, -3.0f, vz);
    State11(record, kStateRecoverLeap);
    return true;
}

void CharaGrappleAction::ReleaseCarriedBodies(CharaData& record)
{
    if (IsMainBody(record.status.carried)) {
        EditMainStatus(record.status.carried, [](CharaStatus& burden) {
            // The large bonus lifts the count past the usual recovery goal, and downExtra is
            // cleared because CheckEscape refuses while it is positive. The cap keeps the count
            // inside int16_t.
            burden.recoverCount = static_cast<int16_t>(std::min(burden.recoverCount + 10000, 30000));
            burden.downExtra = 0;
        });
    }
    record.status.carried = -1;
    if (record.status.stateFrame < 2) return;
    // The team number doubles as the index of a main body, so a sub-body searches with -1 instead.
    const int carrier = FindCarrier(record.param.subBody == -1 ? record.param.team : -1);
    EditMainStatus(carrier, [](CharaStatus& c) {
        c.carried = -1;
        c.motion = EmptyHandedMotion(c.state, c.motion);
    });
}

// ---- The carrier's recoil ----

void CharaGrappleAction::State30(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    // Entry comes either from a direct call or from a carrier whose frame was zeroed by
    // CheckAfterStep. Setting the frame to 1 below stops the entry from repeating.
    if (newState != -1 || status.stateFrame == 0) {
        EnterState(status);
        status.state = kStateRecoil;
        SetScratchFloat(10, status.facing != 0 ? -2.0f : 2.0f);
        SetScratchFloat(11, 0.0f);
        status.motion = 14;
        status.stunClearTimer = 0;
        PlaySE(6);
        status.stateFrame = 1;
    } else {
        FrameTick(status, record.param);
    }
    if (status.stateFrame >= 40) {
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // The backward slide starts at 2.0 and is cut before each move, so the steps are 1.5, 1.125
    // and so on, adding up to less than 6.
    SetScratchFloat(10, ScratchFloat(10) * 0.75f);
    StageMoveQuery query;
    if (status.airborne != 0) {
        SetScratchFloat(11, GetFallSpeed(-1, ScratchFloat(11), 0));
        query.Set(status.x, status.y, status.z, ScratchFloat(10), ScratchFloat(11), 0.0f);
        CharaWorld::Get().HitWalls(query);
        if (CheckGround(query, status)) status.airborne = 0;
    } else {
        query.Set(status.x, status.y, status.z, ScratchFloat(10), 0.0f, 0.0f);
        // The result is ignored: a wall may shorten the slide, but there is no bounce.
        CharaWorld::Get().HitWalls(query);
        // Walking off an edge ends this call without storing the local status.
        if (CheckFallOff(record, query, status)) return;
    }
    AddMove(status, query);
    record.SetStatus(status);
}
