// The melee's bare-handed attacks: the ground A and B attacks with their follow-ups on a
// staggered body, the three air attacks, the search for a staggered body, and the helpers the
// combat states share.
#include "arms/ArmsDataClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// One row of the attack table.
struct AttackSpec {
    int16_t motion;
    // GroundAttack hands over to standing as soon as stateFrame reaches this count, before any
    // attack or movement on that frame, so a ground row's active frame must be lower.
    int16_t end;          // last frame (ground) or 0 (air: until landing)
    int16_t active;       // the frame the attack is made (air B2: every frame from it)
    // True places the attack box from the position held before this frame's ground move. AirAttack
    // does not read it.
    bool beforeMove;
    float multiplier;
    float lungeMultiplier;  // lunging, or from a running jump in the air
    // Distances from the body's origin: nearX and farX run forward along the facing, top and
    // bottom are heights above y. Height is subtracted because y grows downward, so top must be
    // the larger of the two.
    float nearX, farX, top, bottom;
    uint16_t effect;
    float knockBackX, knockBackY;
    bool launchAndDrop;
    int sound;
};

constexpr AttackSpec kAttackA{6, 14, 5, false, 1.0f, 1.2f, 5, 40, 48, 32, 0, 1.0f, -3.0f, false, 3};
constexpr AttackSpec kAttackA2{7, 27, 5, false, 1.8f, 2.0f, 0, 52, 70, 32, 1, 0.75f, -4.5f, true, 4};
constexpr AttackSpec kAttackB{8, 14, 8, true, 1.0f, 1.2f, 25, 50, 34, 22, 0, 1.0f, -3.0f, false, 3};
constexpr AttackSpec kAttackB2{9, 24, 3, true, 1.7f, 1.9f, 5, 55, 45, 22, 1, 1.8f, -3.2f, true, 4};
constexpr AttackSpec kAttackB3{10, 30, 7, true, 1.9f, 2.1f, 5, 55, 50, 22, 1, 3.0f, -3.0f, true, 4};
constexpr AttackSpec kAirA{11, 0, 5, false, 1.5f, 1.7f, 5, 40, 48, 32, 0, 1.0f, -3.0f, false, 3};
constexpr AttackSpec kAirB{12, 0, 8, false, 1.5f, 1.7f, 25, 50, 34, 22, 0, 1.0f, -3.0f, false, 3};
constexpr AttackSpec kAirB2{13, 0, 1, false, 1.5f, 1.7f, 20, 40, 28, 20, 0, 1.0f, -3.0f, false, 4};

}  // namespace

// ---- Shared helpers ----

AttackData* CharaGrappleAction::NewOwnAttack(const CharaData& record, const CharaStatus& status)
{
    auto* attack = new AttackData;
    attack->ownerTeam = static_cast<uint16_t>(record.param.team);
    attack->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    attack->attackFacing = status.facing;
    return attack;
}

int CharaGrappleAction::FindCarrier(int index)
{
    // A negative index must be refused before the search: -1 also marks a body that carries
    // nothing, so it would match the first such body.
    if (index < 0 || index >= CharaManager::kBodies) return -1;
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        if (i == index) continue;
        const CharaData* other = cm->GetData(i);
        if (other != nullptr && other->status.carried == index) return i;
    }
    return -1;
}

void CharaGrappleAction::FreeTransformOnEntry(CharaData& record, int state, const AttackData& /*attack*/)
{
    // A flight always starts upright: an angle left from the state before would tilt it.
    if (record.status.state != state) record.FreeTransform();
}

void CharaGrappleAction::QueueAttack(CharaStatus& status, AttackData* attack)
{
    // The status holds the head of a chain. The first attack becomes the head and later ones are
    // appended, so earlier entries stay reachable.
    if (status.queuedAttacks == nullptr)
        status.queuedAttacks = attack;
    else
        status.queuedAttacks->Append(attack);
}

bool CharaGrappleAction::FindStunnedTarget(const CharaData& record, int mode, float frontSlack, float backSlack,
                                           float depthSlack) const
{
    // Here nearX is the reach behind the body and farX the reach in front. At x = 100 in mode 0
    // with no slack, facing right accepts 85 to 170 and facing left 30 to 115. Modes 1 and 2 share
    // the same reach, so the caller's order of checks decides between them.
    const float nearX = mode == 0 ? 15.0f : 8.0f;
    const float farX = 70.0f;
    const CharaStatus& s = record.status;
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other == &record) continue;
        // A body is passed over as one's own when both team and subBody match.
        if (other->param.team == record.param.team && other->param.subBody == record.param.subBody) continue;
        const CharaStatus& o = other->status;
        if (o.state != kStateHitStun2) continue;
        // With no slack this is the same depth band that MakeTableAttack gives its box, ends
        // included. Height is not compared.
        if (o.z < s.z - 18.0f - depthSlack || o.z > s.z + 17.0f + depthSlack) continue;
        const bool inX = s.facing != 0 ? (o.x >= s.x - nearX - backSlack && o.x <= s.x + farX + frontSlack)
                                       : (o.x >= s.x - farX - frontSlack && o.x <= s.x + nearX + backSlack);
        if (inX) return true;
    }
    return false;
}

// ---- Ground attacks ----

namespace {

// Makes the table's attack at a place.
AttackData* MakeTableAttack(const CharaGrappleAction& action, const CharaData& record, const CharaStatus& at,
                            const AttackSpec& spec, float multiplier)
{
    // Position and facing come from `at`, not from record.status, so the caller can choose the
    // place before or after the frame's move.
    AttackData* a = CharaGrappleAction::NewOwnAttack(record, at);
    const int rating = record.param.ratings[kRatingAttack];
    a->damage = static_cast<float>(action.GetAttackPower(rating, at, 0, 0)) * multiplier;
    // The bonus shrinks as the attack rating grows: rating 3 gives 5, rating 8 gives 0.
    a->counterBonus = 8.0f - static_cast<float>(rating);
    // The box is mirrored by swapping near and far, which keeps x1 below x2. For kAttackA at x =
    // 100 it spans 105 to 140 facing right and 60 to 95 facing left.
    if (at.facing != 0) {
        a->x1 = at.x + spec.nearX;
        a->x2 = at.x + spec.farX;
    } else {
        a->x1 = at.x - spec.farX;
        a->x2 = at.x - spec.nearX;
    }
    a->y1 = at.y - spec.top;
    a->y2 = at.y - spec.bottom;
    a->z1 = at.z - 18.0f;
    a->z2 = at.z + 17.0f;
    a->effectKind = spec.effect;
    a->knockBackX = spec.knockBackX;
    a->knockBackY = spec.knockBackY;
    if (spec.launchAndDrop) {
        a->launch = 1;
        a->dropsItem = 1;
    }
    return a;
}

const AttackSpec& GroundSpec(int state)
{
    switch (state) {
    case kStateAttackA2: return kAttackA2;
    // The plain, running and third B attacks share one row; a state not listed here falls back to
    // kAttackA.
    case kStateAttackB: case kStateRunAttackB: case kStateAttackBThird: return kAttackB;
    case kStateAttackB2: return kAttackB2;
    case kStateAttackB3: return kAttackB3;
    default: return kAttackA;
    }
}

}  // namespace

void CharaGrappleAction::GroundAttack(CharaData& record, int newState)
{
    CharaStatus status;
    // The local status is not filled until BeginState, so a continuing frame takes its state from
    // the record.
    const int state = newState != -1 ? newState : record.status.state;
    const AttackSpec& spec = GroundSpec(state);
    if (newState != -1) {
        // The previous state, its frame and the input are taken before BeginState makes the
        // switch, since the lunge depends on what was left.
        const int32_t previous = record.status.state;
        const int16_t previousFrame = record.status.stateFrame;
        const uint16_t input = record.inputHistory[0];
        BeginState(record, status, newState, kKeepNothing);
        // Coming out of a run, the attack slides 2 per frame along the facing and 1 in depth, up
        // winning over down. Word 0 holds the frames already spent stopping, which shorten the
        // slide: entering from frame 4 of the run stop leaves it active while stateFrame is below
        // 6, against 10 from a full run.
        if (previous == kStateRun || previous == kStateRunStop) {
            SetScratchFloat(10, status.facing != 0 ? 2.0f : -2.0f);
            SetScratchFloat(11, (input & kInputUp) != 0 ? -1.0f : ((input & kInputDown) != 0 ? 1.0f : 0.0f));
            scratch[0] = previous == kStateRunStop ? previousFrame : 0;
        }
        status.motion = spec.motion;
        status.attacking = 1;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    if (status.stateFrame >= spec.end) {
        StateStand(record, kStateStand);
        return;
    }
    // Word 10 doubles as the lunge marker. It is tested apart from the slide's time limit, so an
    // active frame after the slide has ended still gets the lunge multiplier.
    const bool lunging = ScratchFloat(10) != 0.0f;
    const bool sliding = status.stateFrame < 10 - scratch[0];
    // Kept for rows with beforeMove. A lunging kAttackB that starts its active frame at x = 100
    // facing right covers 125 to 150, although the body has since stepped to 102.
    const CharaStatus before = status;
    // False means a wall bump or a fall has already put the body in another state, so no attack
    // may be made from this one.
    if (!GroundMove(record, status, sliding ? ScratchFloat(10) : 0.0f, sliding ? ScratchFloat(11) : 0.0f, true,
                    false))
        return;
    // Equality, not a lower bound, makes the ground attack a single one.
    if (status.stateFrame == spec.active) {
        const float m = lunging ? spec.lungeMultiplier : spec.multiplier;
        AttackList::GetInstance()->Add(MakeTableAttack(*this, record, spec.beforeMove ? before : status, spec, m));
        PlaySE(spec.sound);
    }
}

void CharaGrappleAction::StateAttackA(CharaData& record, int newState)
{
    // The search runs on entry alone, so a body staggered later does not change an attack under
    // way. The follow-up goes through its virtual method, letting a derived character replace it.
    if (newState != -1 && FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f)) {
        StateAttackA2(record, kStateAttackA2);
        return;
    }
    GroundAttack(record, newState);
}

void CharaGrappleAction::StateAttackA2(CharaData& record, int newState) { GroundAttack(record, newState); }

void CharaGrappleAction::StateAttackB(CharaData& record, int newState)
{
    if (newState != -1) {
        const bool forward = (record.inputHistory[0] & ForwardBit(record.status)) != 0;
        // The forward follow-up must be tried first: both modes accept the same targets, so
        // testing mode 1 earlier would leave B3 unreachable.
        if (forward && FindStunnedTarget(record, 2, 0.0f, 0.0f, 0.0f)) {
            StateAttackB3(record, kStateAttackB3);
            return;
        }
        if (FindStunnedTarget(record, 1, 0.0f, 0.0f, 0.0f)) {
            StateAttackB2(record, kStateAttackB2);
            return;
        }
    }
    GroundAttack(record, newState);
}

void CharaGrappleAction::StateAttackB2(CharaData& record, int newState) { GroundAttack(record, newState); }
void CharaGrappleAction::StateAttackB3(CharaData& record, int newState) { GroundAttack(record, newState); }

// ---- Air attacks ----

bool CharaGrappleAction::AirStep(CharaData& record, CharaStatus& status, int framesWord, int holdWord)
{
    const uint16_t input = record.inputHistory[0];
    // Counts air time across the change of state. An attack entered from jump frame 2 has 3 in its
    // frames word, so t is 3 at stateFrame 0 and the hold count can grow for that frame and the
    // next.
    const int t = status.stateFrame + scratch[framesWord];
    if (t < 5 && ((input & (kInputA | kInputB)) == (kInputA | kInputB) || (input & kInputJump) != 0))
        ++scratch[holdWord];
    // The new vertical speed goes into word 11 before the query is built, so walls and ground are
    // tested with this frame's fall.
    SetScratchFloat(11, GetFallSpeed(t, Vy(), scratch[holdWord]));
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    query.fullHeight = 1;
    // A changed vx is what counts as hitting a wall; contact that alters depth speed alone lets
    // the attack go on. The bounce keeps three quarters of the speed, so 4 becomes -3, and this
    // frame's move is not added.
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
        record.SetStatus(status);
        StateFall(record, kStateFall);
        return false;
    }
    if (CheckGround(query, status)) {
        // The move is added and stored before the landing state is entered, because that state
        // starts from the record.
        AddMove(status, query);
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return false;
    }
    AddMove(status, query);
    return true;
}

void CharaGrappleAction::AirAttack(CharaData& record, int newState, const int state)
{
    const AttackSpec& spec = state == kStateAirAttackA ? kAirA : (state == kStateAirAttackB ? kAirB : kAirB2);
    CharaStatus status;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        const int16_t previousFrame = record.status.stateFrame;
        // Word 0 is about to be reused for the frame count, so the jump's hold count is saved
        // before BeginState.
        const int32_t hold = scratch[0];
        // Keeping the velocity words lets the attack continue the flight it was started from.
        BeginState(record, status, newState, kKeepVelocity);
        scratch[0] = previousFrame + 1;
        // A running jump passes its hold count on to B2 alone; the other two air attacks restart
        // it at 0 from there.
        const bool fromJump = state == kStateAirAttackB2 ? (previous == kStateJump || previous == kStateRunJump)
                                                         : previous == kStateJump;
        scratch[1] = fromJump ? hold : 0;
        scratch[2] = previous == kStateRunJump ? 1 : 0;
        // B2 makes a new attack on each active frame, so one id is drawn on entry and shared by
        // them all.
        if (state == kStateAirAttackB2) scratch[3] = AttackList::GetInstance()->NextId();
        status.motion = spec.motion;
        status.attacking = 1;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    // After a wall hit or landing the new state has stored its own status; going on would
    // overwrite it with this stale copy.
    if (!AirStep(record, status, 0, 1)) return;
    // A and B attack on one exact frame, so landing before frame 5 or 8 yields no attack at all.
    // B2 attacks from frame 1 until it leaves the air.
    const bool activeFrame =
        state == kStateAirAttackB2 ? status.stateFrame >= spec.active : status.stateFrame == spec.active;
    if (activeFrame) {
        AttackData* a =
            MakeTableAttack(*this, record, status, spec, scratch[2] != 0 ? spec.lungeMultiplier : spec.multiplier);
        if (state == kStateAirAttackB2) a->attackId = static_cast<uint16_t>(scratch[3]);
        AttackList::GetInstance()->Add(a);
        // B2's sound is tied to frame 1, or it would restart with each frame's attack.
        if (state != kStateAirAttackB2 || status.stateFrame == 1) PlaySE(spec.sound);
    }
    // AirStep leaves the moved status unstored, and UpdateAttachments works from the record, so
    // storing comes first.
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaGrappleAction::StateAirAttackA(CharaData& record, int newState)
{
    AirAttack(record, newState, kStateAirAttackA);
}

void CharaGrappleAction::StateAirAttackB(CharaData& record, int newState)
{
    if (newState != -1) {
        const int32_t previous = record.status.state;
        // Scratch still belongs to the jump here, as BeginState has not run. A jump with word 1 at
        // zero gets the plain B attack, while the fall, air and recovery leap states lead to B2
        // regardless of it.
        const bool movingJump = (previous == kStateJump || previous == kStateRunJump) && scratch[1] != 0;
        if (movingJump || previous == kStateFall || previous == kStateAir || previous == kStateRecoverLeap) {
            StateAirAttackB2(record, kStateAirAttackB2);
            return;
        }
    }
    AirAttack(record, newState, kStateAirAttackB);
}

void CharaGrappleAction::StateAirAttackB2(CharaData& record, int newState)
{
    AirAttack(record, newState, kStateAirAttackB2);
}
