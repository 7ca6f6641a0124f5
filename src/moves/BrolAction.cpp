// Character 18: the dive (21), the pounding (58) and the item stance (64).
#include "moves/BrolAction.h"

#include <cmath>

#include "arms/ItemDataClass.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Scratch words of the dive.
constexpr int kDiveFrames = 0, kDiveHold = 1, kDiveIdA = 3, kDiveIdB = 4, kDivePhase = 5;
// Scratch words of the pounding.
constexpr int kMoving = 1, kPoundPhase = 2, kVictim = 3, kHits = 4, kWanted = 5;
// Scratch words of the stance.
constexpr int kRunStopFrames = 0, kStancePhase = 1;

// Adds one step of rotation, signed by the facing so that the spin mirrors. The angle builds up
// from call to call: at kTurn (17 degrees) a full circle takes a little over 21 frames. Nothing
// here resets it; the callers end a spin with FreeTransform.
void Turn(CharaData& record, const CharaStatus& status, float step)
{
    Transform2D* t = record.GetTransform();
    t->pivotFlags = 3;
    t->angle += status.facing != 0 ? step : -step;
}

}  // namespace

int BrolAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

// ---- The spinning dive ----

bool BrolAction::DiveWall(CharaData& record, CharaStatus& status, StageMoveQuery& query)
{
    // HitWalls can change the query's vx, so comparing it with the asked speed tells a crash in x
    // from a hit that left vx alone. Only the first ends the dive.
    if (!(CharaWorld::Get().HitWalls(query) && query.vx != Vx())) return false;
    record.FreeTransform();
    // Three quarters of the speed comes back reversed: 4.0 into the wall becomes -3.0. The status
    // is stored before StateFall, which gets only the record, and callers return at once because
    // their own copy is then out of date.
    SetScratchFloat(10, Vx() * -0.75f);
    BumpWall(status, 1, 1, 1);
    record.SetStatus(status);
    StateFall(record, kStateFall);
    return true;
}

// Posts the boxes of one dive frame. Phase 1 calls it on motion frames 4 to 10 with the ids taken
// at entry, so the repeats share one id and do not count as new attacks. The flag low is true on
// frame 4 only, which limits the second box to that frame.
void BrolAction::DiveAttacks(const CharaData& record, const CharaStatus& status, bool low) const
{
    MoveKit::MoveAttack a;
    a.id = scratch[kDiveIdA];
    a.rating = kRatingAttack;
    a.factor = 2.6f;
    a.x1 = -12.0f;
    a.x2 = 68.0f;
    a.y1 = -88.0f;
    a.y2 = -10.0f;
    a.launch = 1;
    a.flyingKind = 3;
    a.effectKind = 1;
    a.knockBackX = 0.9f;
    a.knockBackY = 9.6f;
    AttackData* first = MoveKit::MakeAttack(*this, record, status, a);
    first->burstPoints = 24;
    first->bounceSpeed = -4.8f;
    // Copied before Add hands the attack to the list, because the second box takes a quarter of
    // it: 40 here gives 10 there.
    const float damage = first->damage;
    AttackList::GetInstance()->Add(first);
    if (!low) return;
    MoveKit::MoveAttack b = a;
    b.id = scratch[kDiveIdB];
    b.fixedDamage = damage * 0.25f;
    b.flyingKind = 0;
    b.hitRule = 7;
    b.x1 = 20.0f;
    b.x2 = 64.0f;
    b.y1 = -5.0f;
    b.y2 = 20.0f;
    AttackData* second = MoveKit::MakeAttack(*this, record, status, b);
    second->bounceSpeed = -4.8f;
    AttackList::GetInstance()->Add(second);
}

// Runs the dive by its phase word: 0 spins in the air until the ground is near, 1 drops with the
// boxes out and waits on the ground, 2 spins off again until it lands. Each phase stores the
// status itself or leaves through another state, so nothing follows the switch.
void BrolAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // Taken while record.status still describes the jump, before BeginSpecial enters the new
        // state.
        const JumpCarry carry = TakeJumpCarry(record.status);
        BeginSpecial(record, status, kStateAirAttackA, 46, kEntryKeepVelocity);
        scratch[kDiveFrames] = carry.k;
        scratch[kDiveHold] = carry.fallMode;
        scratch[kDiveIdA] = MoveKit::NewAttackId();
        scratch[kDiveIdB] = MoveKit::NewAttackId();
        scratch[kDivePhase] = 0;
        record.GetTransform()->pivotFlags = 3;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    // The jump's frames are added so that the fall goes on where the jump left it: 12 carried
    // frames and state frame 3 ask for frame 15. This must precede the query, which reads the
    // result through Vy().
    SetScratchFloat(11, GetFallSpeed(status.stateFrame + scratch[kDiveFrames], Vy(), scratch[kDiveHold]));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    switch (scratch[kDivePhase]) {
    case 0: {
        Turn(record, status, kTurn);
        if (DiveWall(record, status, q)) return;
        // Near the ground already: the dive starts at once.
        StageMoveQuery ahead;
        // Looks ten frames of fall ahead: at 3.0 a frame, ground within 30 units starts the drop.
        // A copy of the status is tested, since this is not yet a landing.
        ahead.Set(status.x, status.y, status.z, Vx(), 10.0f * Vy(), Vz());
        CharaStatus probe = status;
        if (CheckGround(ahead, probe)) {
            status.motionTimer = 0;
            scratch[kDivePhase] = 1;
            status.motion = 48;
            record.FreeTransform();
        }
        // Phase 0 does not land: the result is ignored, and whatever CheckGround writes to the
        // status goes to a copy.
        CharaStatus landing = status;
        CheckGround(q, landing);
        AddMove(status, q);
        record.SetStatus(status);
        return;
    }
    case 1:
        if (DiveWall(record, status, q)) return;
        if (CheckGround(q, status)) {
            // The bounce needs both ground contact and motion frame 24. Earlier contact only
            // clears the velocity; a body that touches down later bounces at once. The new
            // velocity acts from the next frame, as q was filled before it.
            if (status.motionTimer >= 24) {
                Transform2D* t = record.GetTransform();
                t->pivotFlags = 3;
                SetScratchFloat(10, MoveKit::Forward(status, 2.0f));
                t->angle += status.facing != 0 ? 3.14159f : -3.14159f;
                scratch[kDivePhase] = 2;
                SetScratchFloat(11, -3.6f);
                SetScratchFloat(12, 0.0f);
            } else {
                SetVelocity(0.0f, 0.0f, 0.0f);
            }
        }
        AddMove(status, q);
        if (status.motionTimer >= 4 && status.motionTimer <= 10) {
            DiveAttacks(record, status, status.motionTimer == 4);
            if (status.motionTimer == 4) SoundManager::GetInstance()->PlaySE(5, 0);
        }
        record.SetStatus(status);
        return;
    default:
        Turn(record, status, kTurn);
        if (DiveWall(record, status, q)) return;
        if (CheckGround(q, status)) {
            AddMove(status, q);
            // Stored first, because StateLanding works from the record and not from this local
            // copy.
            record.SetStatus(status);
            record.FreeTransform();
            StateLanding(record, kStateLanding, 0);
            return;
        }
        AddMove(status, q);
        record.SetStatus(status);
        return;
    }
}

// ---- The pounding ----

void BrolAction::StateLift2(CharaData& record, int newState)
{
    // Only the entry is redirected: a main body about to lift starts the pounding instead. Running
    // frames (-1) and other bodies stay with the common lift.
    if (MoveKit::IsMainBody(record.status) && newState != -1) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    MoveSetAction::StateLift2(record, newState);
}

// Called before the phase steps of StateSpecial58. In phases 1 to 4 it pins a lying victim by
// setting kStateCarried and liftBlock again each frame; in phases 0 and 5 it clears the block. An
// index out of range or a missing body changes nothing.
void BrolAction::HoldVictim(CharaStatus& own)
{
    const int victim = scratch[kVictim];
    CharaData* v = victim >= 0 && victim < CharaManager::kBodies ? CharaManager::GetInstance()->GetData(victim) : nullptr;
    if (v == nullptr) return;
    CharaStatus s;
    v->GetStatus(s);
    const int phase = scratch[kPoundPhase];
    // kStateCarried counts as lying because this method puts the victim there itself; testing
    // kStateDown alone would fail from the second frame on.
    const bool lying = s.state == kStateDown || s.state == kStateCarried;
    if (phase >= 1 && phase <= 4) {
        if (!lying) {
            // Not lying: the pounding waits for it.
            --own.stateFrame;
            --own.motionTimer;
            scratch[kMoving] = 1;
            return;
        }
        s.liftBlock = 1;
        s.state = kStateCarried;
        s.defenceMode = 2;
        if (s.motionTimer >= 1000) {
            Transform2D* t = v->GetTransform();
            t->pivotFlags = 3;
            // Motion 19 swaps the sides: facing right without it, or left with it, gives the 75
            // degree tilt, and the other two pairs give 280 degrees.
            if ((s.facing != 0 && s.motion != 19) || (s.facing == 0 && s.motion == 19)) {
                t->angle = 1.3089958f;
                t->offsetX = 18.0f;
            } else {
                t->angle = 4.886918f;
                t->offsetX = -24.0f;
            }
        }
        v->SetStatus(s);
    } else if (lying) {
        s.liftBlock = 0;
        s.defenceMode = 2;
        v->SetStatus(s);
    }
}

// Counts and posts one hit. For an ordinary pound (1), odd counts carry a fixedDamage of 1.0 and
// even ones 0, with rawDamage 1 marked as not immediate. The landing hit (2) carries 8.0 and drops
// no item.
void BrolAction::Pound(const CharaData& record, const CharaStatus& status, int hit)
{
    ++scratch[kHits];
    const int32_t count = scratch[kHits];
    MoveKit::MoveAttack p;
    // Each pound is a hit of its own (one shared id would be refused by the victim's hit ring).
    p.id = MoveKit::NewAttackId();
    p.fixedDamage = hit == 2 ? 8.0f : (count % 2 == 1 ? 1.0f : 0.0f);
    p.fixedStun = 6.0f;
    p.hitRule = 7;
    p.x1 = -1.0f;
    p.x2 = 1.0f;
    p.y1 = -30.0f;
    p.y2 = 20.0f;
    p.effectKind = 0;
    AttackData* a = MoveKit::MakeAttack(*this, record, status, p);
    if (hit == 1 && count % 2 == 0) {
        a->noImmediateDamage = 1;
        a->rawDamage = 1;
    }
    a->holdTime = hit == 2 ? 42 : (count == kMostPounds ? 46 : 34);
    AttackList::GetInstance()->Add(a);
    if (hit != 1) return;
    // Remainders 0 and 39 give a vx of 2.0 and -1.9; 0 and 15 below give a vy of -1.4 and -2.9,
    // both upward. Separate statements keep the order of the two draws fixed.
    int r1 = GameRandom::Next() % 40;
    const float vx = 2.0f - static_cast<float>(r1) * 0.1f;
    int r2 = GameRandom::Next() % 16;
    const float vy = -1.4f - static_cast<float>(r2) * 0.1f;
    DropItem(static_cast<uint16_t>(record.param.team), status.x, status.y - 1.0f, status.z + 1.0f, vx, vy, 0.0f,
             ItemDataClass::kOnePoint);
}

// Phase 0 hops to the victim, 1 pounds, 2 jumps high and spins, 3 drops to the landing hit, 4
// pauses and 5 jumps off. Phases 2 and 3 are reached only after the full 11 pounds. Ground contact
// in any phase ends the move through StateLanding, before a hit due on that frame is posted.
void BrolAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        const int victim = record.status.carried;
        const CharaData* v = victim >= 0 && victim < CharaManager::kBodies ? CharaManager::GetInstance()->GetData(victim) : nullptr;
        const float vx = v != nullptr ? v->status.x : record.status.x;
        const float vz = v != nullptr ? v->status.z : record.status.z;
        BeginSpecial(record, status, 58, 44, kEntryAirborne);
        scratch[kMoving] = 1;
        scratch[kPoundPhase] = 0;
        scratch[kVictim] = victim;
        scratch[kHits] = 0;
        scratch[kWanted] = 3;
        // A tenth of the distance a frame: 30 units away gives 3.0, which brings the body over the
        // victim about when frame 9 tests for it. With no victim both parts are 0 and the hop is
        // straight up.
        SetVelocity((vx - status.x) * 0.1f, -1.6f, (vz - status.z) * 0.1f);
        status.facing = Vx() >= 0.0f ? 1 : 0;
        status.carried = -1;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const uint16_t* history = record.inputHistory.data();
    const uint16_t input = history[0];
    int hit = 0;
    // 1. Presses raise the count of pounds.
    if (scratch[kPoundPhase] < 2 && (status.stateFrame > 4 || scratch[kPoundPhase] == 1) && Pressed(history, 0, kInputB))
        scratch[kWanted] = std::min(scratch[kWanted] + 2, kMostPounds);
    // 2. The victim.
    HoldVictim(status);
    // Each step reads the phase and the frame as the steps before it left them.
    const int32_t& phase = scratch[kPoundPhase];
    // A reference, not a copy: when step 3 sets the frame to 0, step 4 sees 0 at once and the
    // first pound falls on that same frame.
    const int16_t& f = status.stateFrame;
    // 3. Settling on the victim.
    if (phase == 0 && f == 9) {
        const int victim = scratch[kVictim];
        const CharaData* v = victim >= 0 && victim < CharaManager::kBodies ? CharaManager::GetInstance()->GetData(victim) : nullptr;
        // Tested on frame 9 only. If the victim is no longer down, the hop simply goes on until
        // the ground ends it.
        if (v != nullptr && v->status.state == kStateDown) {
            status.z += 0.01f;
            scratch[kPoundPhase] = 1;
            status.stateFrame = 0;
            status.motion = 45;
            status.motionTimer = 0;
        } else {
            scratch[kMoving] = 1;
        }
    }
    // 4, 5. The pounds.
    if (phase == 1) {
        if (f % 4 == 0) hit = 1;
        if (f == 1) scratch[kMoving] = 0;
        // The count still lacks a pound of this frame. With 3 wanted, pounds fall on frames 0, 4
        // and 8 and the match comes on frame 9. A press on frame 9 is handled first, raises the
        // target to 5 and keeps the pounding going; four presses reach the limit of 11.
        if (scratch[kHits] == scratch[kWanted]) {
            if (scratch[kHits] == kMostPounds) {
                scratch[kPoundPhase] = 2;
                status.stateFrame = 0;
                status.motionTimer = 0;
                status.motion = 3;
            } else {
                // Starting at 10 leaves four frames before the jump off at 14. After the landing
                // hit the frame starts at 0, so that pause is longer.
                status.stateFrame = 10;
                scratch[kPoundPhase] = 4;
                scratch[kMoving] = 0;
            }
        }
    }
    // 6. The high jump and the spin.
    if (phase == 2) {
        if (f == 2) {
            SetVelocity(0.0f, -4.5f, 0.0f);
            status.motion = 46;
            status.motionTimer = 0;
            scratch[kMoving] = 1;
        }
        if (f >= 2) Turn(record, status, kTurn);
        if (f == 38) {
            status.motion = 47;
            scratch[kPoundPhase] = 3;
            status.motionTimer = 0;
            // Must follow this frame's Turn, which would otherwise leave the body tilted for the
            // drop.
            record.FreeTransform();
        }
    }
    // 7. The landing hit.
    if (phase == 3 && f == 42) {
        status.stateFrame = 0;
        scratch[kPoundPhase] = 4;
        scratch[kMoving] = 0;
        hit = 2;
    }
    // 8. The jump off.
    if (phase == 4 && f == 14) {
        float vx = 0.0f, vz = 0.0f;
        JumpOffSpeed(status, input, vx, vz);
        SetVelocity(vx, -1.1f, vz);
        status.stateFrame = 0;
        status.motionTimer = 0;
        scratch[kMoving] = 1;
        scratch[kPoundPhase] = 5;
        status.motion = 4;
    }
    // 9. Movement.
    ApplyFall();
    StageMoveQuery q;
    if (scratch[kMoving] != 0) {
        q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    } else {
        q.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    }
    // Compared with the query's own vx and not Vx(): while the body is held the query asks for 0,
    // and any leftover velocity would look like a wall.
    const float asked = q.vx;
    if (CharaWorld::Get().HitWalls(q) && q.vx != asked) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    if (CheckGround(q, status)) {
        AddMove(status, q);
        record.SetStatus(status);
        record.FreeTransform();
        StateLanding(record, kStateLanding, 0);
        return;
    }
    // 10, 11.
    AddMove(status, q);
    // Comes after AddMove so that the box and the item start from the moved position.
    if (hit != 0) Pound(record, status, hit);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The item stance ----

void BrolAction::PullItems(const CharaData& record, const CharaStatus& status) const
{
    for (ItemDataClass* it = ItemList::GetInstance()->First(); it != nullptr; it = it->next) {
        if ((it->kind != ItemDataClass::kFivePoints && it->kind != ItemDataClass::kStatUp) || it->age < 60) continue;
        // Direction from the item to the body in x and z; height is left alone. The step is a
        // fixed 24, so an item 50 away on x goes to 26, then to 2, and is in reach.
        const float a = std::atan2(status.z - it->z, status.x - it->x);
        it->x += std::cos(a) * 24.0f;
        it->z += std::sin(a) * 24.0f;
        if (std::fabs(it->x - status.x) <= 20.0f && std::fabs(it->y - status.y) <= 40.0f &&
            std::fabs(it->z - status.z) <= 20.0f)
            it->target = static_cast<int16_t>(record.param.team);
    }
}

// Phase 0 stands, 1 walks and 2 ends the stance. Button A is not looked at before frame 30, so
// even a tap lasts that long. From then on holding it pulls items each frame, and letting go
// starts the ending of 16 frames.
void BrolAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, 64, 49);
        // On the ground the second velocity value carries the depth speed, which is why Vy() is
        // passed as the z move below.
        SetVelocity(run.vx, run.vz, 0.0f);
        scratch[kRunStopFrames] = run.k;
        scratch[kStancePhase] = 0;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const uint16_t input = record.inputHistory[0];
    // A copy, so it keeps its value when the ending resets stateFrame; the pull below therefore
    // tests the phase as well.
    const int f = status.stateFrame;
    if (scratch[kStancePhase] == 2) {
        if (f >= 16) {
            StateStand(record, kStateStand);
            return;
        }
        record.SetStatus(status);
        return;
    }
    float wx = 0.0f, wz = 0.0f;
    if (f >= 30 && (input & kInputA) == 0) {
        scratch[kStancePhase] = 2;
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 50;
    } else if (f >= 8) {
        if (status.airborne == 0) {
            if ((input & kInputUp) != 0) wz = -1.5f;
            if ((input & kInputDown) != 0) wz = 1.5f;
            if ((input & kInputLeft) != 0) {
                SetFacing(status, 0);
                wx = -1.5f;
            }
            if ((input & kInputRight) != 0) {
                SetFacing(status, 1);
                wx = 1.5f;
            }
            // A diagonal cuts both axes from 1.5 to 1.125, a speed of about 1.59 where the uncut
            // one would be 2.12.
            if (wx != 0.0f && wz != 0.0f) {
                wx *= 0.75f;
                wz *= 0.75f;
            }
        }
        const bool moving = wx != 0.0f || wz != 0.0f;
        if (moving && scratch[kStancePhase] != 1) {
            status.motion = 51;
            status.motionTimer = 0;
        }
        if (!moving && scratch[kStancePhase] != 0) {
            status.motion = 49;
            // Skips the first 12 frames of motion 49, the same point its loop below returns to.
            status.motionTimer = 12;
        }
        // Written after both motion tests, which need the previous frame's phase to restart a
        // motion only on a change.
        scratch[kStancePhase] = moving ? 1 : 0;
    }
    if (f >= 30 && scratch[kStancePhase] != 2) PullItems(record, status);
    switch (scratch[kStancePhase]) {
    case 0: {
        if (status.motionTimer >= 102) status.motionTimer = 12;
        const bool sliding = Sliding(status, scratch[kRunStopFrames]);
        // False means the state was left, so the local status must not be stored over the new one.
        if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vy() : 0.0f, true)) return;
        break;
    }
    case 1:
        if (!SpecialGroundMove(record, status, wx, wz, false)) return;
        break;
    default: break;
    }
    record.SetStatus(status);
}
