// Character 32's cart (draw back, race, throw) and her chained hopping stomp.
#include "moves/QelAction.h"

#include <algorithm>
#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

constexpr float kDegree = 0.01745328f;
constexpr float kDrawBack = 12.0f;
constexpr float kDrawBackGap = 24.0f;
constexpr int16_t kDrawBackEnd = 25;
constexpr float kProbe = 90.0f;
constexpr int16_t kLiftFrames = 6, kNoRecoveryFrames = 8;
constexpr float kFront = 58.0f, kFrontY = 21.0f;
constexpr int16_t kThrowFrame = 10;
constexpr float kThrowX = 30.0f, kThrowY = 30.0f;
constexpr int16_t kStompFrom = 4, kStompEnd = 12, kChainBefore = 6;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// ---- Hits that free the cart ----

void QelAction::FreeCart(CharaData& record)
{
    // FreeCart reads the state still stored in the record, so it has to run before the base hit
    // handlers, which may move her out of 58. Outside 58, or with an index outside 0 to kBodies -
    // 1, it does nothing.
    const int held = scratch[kHeldBody];
    if (record.status.state != 58 || held < 0 || held >= CharaManager::kBodies) return;
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus body;
    cm->GetStatus(body, held);
    // These are the two fields Race tests for a break-free: a count of 10000 with downExtra at 0
    // passes for any requirement up to 10000.
    body.recoverCount = 10000;
    body.downExtra = 0;
    cm->SetStatus(body, held);
}

void QelAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    // A newState of -1 means the state is merely continuing, so the body is released once, on
    // entry to the hit state. The other two hit handlers follow the same rule.
    if (newState != -1) FreeCart(record);
    MoveSetAction::StateHitStun(record, records, newState, attack);
}

void QelAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    if (newState != -1) FreeCart(record);
    MoveSetAction::StateHitStun2(record, records, newState, attack);
}

void QelAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    if (newState != -1) FreeCart(record);
    MoveSetAction::StateBlownAway(record, records, newState, attack);
}

bool QelAction::HoldsCarriedBody(const CharaStatus& status) const
{
    // In the cart the body breaks free only as the race lets it (her own check knocks her away).
    return status.state == 58 || MoveSetAction::HoldsCarriedBody(status);
}

// ---- Commands ----

int QelAction::CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    // A marked body never starts the stomp (it would have nothing to run it).
    return MoveKit::CheckLandingB(record, status, history);
}

// Runs the base lift search but enters state 58 where that search answers with a lift.
// StateSpecial58 takes the body from record.status.carried, so that index must be set before the
// call. Any other search result is dropped and reported as no action.
bool QelAction::CheckLiftOrPickUp(CharaData& record)
{
    if (!MoveKit::IsMainBody(record.status)) return MoveSetAction::CheckLiftOrPickUp(record);
    if (record.status.stateFrame != 0 || noPickUp != 0) return false;
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    if (FindLiftTarget(record, history) != kStateLift) return false;
    StateSpecial58(record, 58, CharaManager::GetInstance()->MainRecords());
    return true;
}

// ---- The cart ----

void QelAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        // Read before BeginSpecial fills the local status, then put back afterwards, so the hold
        // survives the state change whatever that call does to the field.
        const int16_t carried = record.status.carried;
        BeginSpecial(record, status, newState, 47);
        scratch[kHeldBody] = carried;
        // The body in the cart counts as carried: it stays in the carried state while it is in.
        status.carried = carried;
        SetForwardVelocity(status, -kDrawBack, 0.0f);
        noJump = 1;
        scratch[kPhase] = 0;
        PlaySE(3);
    } else {
        BeginSpecial(record, status, newState, 0);
    }
    CharaManager* cm = CharaManager::GetInstance();
    const int held = scratch[kHeldBody];
    CharaStatus body;
    // When this is false, body stays a default status. The phase helpers still receive it and
    // check the scratch index themselves before using it.
    const bool holding = held >= 0 && held < CharaManager::kBodies && cm->GetData(held) != nullptr;
    if (holding) {
        cm->GetStatus(body, held);
        body.state = kStateCarried;
        body.defenceMode = 4;
    }
    // The phases are separate ifs, not a chain of else: a phase that ends on this frame lets the
    // next one run at once with stateFrame 0. A negative phase means the helper has already put
    // her in another state, so returning here keeps the local status from overwriting it.
    if (scratch[kPhase] == 0) {
        DrawBack(record, status, body);
        if (scratch[kPhase] < 0) return;  // she ran off the floor
    }
    if (scratch[kPhase] == 1) {
        Race(record, status, body);
        if (scratch[kPhase] < 0) return;  // knocked away by the body breaking free
    }
    if (scratch[kPhase] == 2) {
        Throw(record, status, body);
        if (scratch[kPhase] < 0) return;  // landed
    }
    // Uses the local index, so the body is still written back on the throw frame, when Throw has
    // already set the scratch slot to -1.
    if (holding) cm->SetStatus(body, held);
    record.SetStatus(status);
}

void QelAction::DrawBack(CharaData& record, CharaStatus& status, CharaStatus& held)
{
    float vx = Vx();
    // Brakes once the next step would leave her more than 24 from the body. The reduced speed is
    // stored, so the braking compounds: 12, then 8.4, then 5.88.
    if (scratch[kHeldBody] >= 0 && std::fabs(status.x + vx - held.x) > kDrawBackGap) vx *= 0.7f;
    SetScratchFloat(10, vx);
    if (!SpecialGroundMove(record, status, vx, 0.0f, false)) {
        scratch[kPhase] = -1;
        return;
    }
    if (status.stateFrame >= kDrawBackEnd) {
        scratch[kPhase] = 1;
        // Restarting the count makes the frame limits in Race run from the start of the race, not
        // of the draw back.
        status.stateFrame = 0;
        SetForwardVelocity(status, GetRunSpeed(record, record.param.ratings[kRatingRun], status, 0), 0.0f);
    }
}

void QelAction::Race(CharaData& record, CharaStatus& status, CharaStatus& held)
{
    CharaWorld& world = CharaWorld::Get();
    // Looks 90 ahead instead of one step ahead, so the throw begins before the cart reaches the
    // wall or ledge.
    const float probe = MoveKit::Forward(status, kProbe);
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, probe, 0.0f, 0.0f);
    bool stop = world.HitWalls(query) && query.vx != probe;
    if (!stop) {
        StageMoveQuery ray;
        // Two floor rays, 12 apart, must agree before she stops. At x = 100 with a probe of +90
        // they fall at 196 and 184.
        ray.SetDownRay(status.x + probe + 6.0f, status.y, status.z);
        const bool noneRight = world.IsOnFloor(ray);
        ray.SetDownRay(status.x + probe - 6.0f, status.y, status.z);
        stop = noneRight && world.IsOnFloor(ray);
    }
    if (!stop && (record.inputHistory[0] & kInputA) != 0) stop = true;
    if (stop) {
        // Nothing has moved yet on this frame. The caller goes straight on to Throw, which applies
        // the movement using the race speed still stored.
        scratch[kPhase] = 2;
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 48;
        return;
    }
    // The first six frames, 0 to 5, run at half speed while the body is being tipped into the
    // cart.
    const float vx = status.stateFrame < kLiftFrames ? Vx() * 0.5f : Vx();
    query.Set(status.x, status.y, status.z, vx, 0.0f, 0.0f);
    world.HitWalls(query);
    AddMove(status, query);

    if (scratch[kHeldBody] < 0) return;
    CharaData* body = CharaManager::GetInstance()->GetData(scratch[kHeldBody]);
    if (status.stateFrame < kLiftFrames) {
        held.x = status.x + MoveKit::Forward(status, kFront + 2.0f);
        held.y = status.y - 6.0f;
        held.z = status.z + 0.01f;
        held.motionTimer = 1000;
        Transform2D* t = body->GetTransform();
        t->offsetX = 10.0f;
        t->pivotFlags = 3;
        // The tilt depends on facing and motion together: facing 1 with motion 19 gives 250
        // degrees, facing 0 with motion 19 gives 110. The two angles add up to 360, so they mirror
        // each other.
        const bool back = (held.facing != 0 && held.motion == 19) || (held.facing == 0 && held.motion != 19);
        t->angle = (back ? 250.0f : 110.0f) * kDegree;
    } else {
        held.x = status.x + MoveKit::Forward(status, kFront);
        held.y = status.y - kFrontY;
        held.z = status.z + 0.01f;
        held.motionTimer = 0;
    }
    held.airborne = 1;
    // Clearing the count on frames 0 to 7 means recovery gained during loading is lost and must be
    // built up from frame 8.
    if (status.stateFrame < kNoRecoveryFrames) held.recoverCount = 0;

    // Mashed free: the body knocks her away.
    CharaActionClass* heldAction = CharaManager::GetInstance()->GetAction(scratch[kHeldBody]);
    const int16_t needed =
        heldAction != nullptr ? heldAction->GetRecoverFrames(body->param.ratings[kRatingRecovery], held, 0) : 0;
    // A count of -1 also passes as recovered, but either way the body stays in while downExtra is
    // above zero.
    if ((held.recoverCount >= needed || held.recoverCount == -1) && held.downExtra <= 0) {
        PlaySE(6);
        // Both statuses must be stored before StateBlownAway. Her record still says 58 there, so
        // that handler calls FreeCart, which reloads the held body from the manager and would
        // otherwise work on an old copy.
        CharaManager::GetInstance()->SetStatus(held, scratch[kHeldBody]);
        record.SetStatus(status);
        AttackData knock;
        knock.knockBackX = 1.0f;
        knock.knockBackY = -2.0f;
        knock.attackFacing = status.facing;
        StateBlownAway(record, CharaManager::GetInstance()->MainRecords(), kStateBlownAway, &knock);
        scratch[kPhase] = -1;
    }
}

// Slides to a halt on the floor until frame 10, then hops backwards, releases the body on that
// same frame and stays in this phase until she lands.
void QelAction::Throw(CharaData& record, CharaStatus& status, CharaStatus& held)
{
    const int16_t f = status.stateFrame;
    // Setting airborne here sends this very frame through the falling branch below, so the hop
    // starts without a frame's delay.
    if (f == kThrowFrame) {
        SetForwardVelocity(status, -0.7f, -4.8f);
        status.airborne = 1;
    }
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery query;
    if (status.airborne != 0) {
        ApplyFall();
        query.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
        if (world.HitWalls(query) && query.vx != Vx()) {
            // A wall turns her round and keeps three quarters of the speed: 4 becomes -3. The
            // current step still uses the velocity the wall query left.
            SetScratchFloat(10, Vx() * -0.75f);
            SetFacing(status, status.facing != 0 ? 0 : 1);
            BumpWall(status, 1, 1, 1);
        }
        if (CheckGround(query, status)) {
            // The last step is added and the status stored before StateLanding, because the caller
            // returns without saving once the phase is negative.
            AddMove(status, query);
            status.carried = -1;
            record.SetStatus(status);
            StateLanding(record, kStateLanding, 0);
            scratch[kPhase] = -1;
            return;
        }
    } else {
        // Leftover race speed fades by a quarter each frame: 8, 6, 4.5.
        SetScratchFloat(10, Vx() * 0.75f);
        query.Set(status.x, status.y, status.z, Vx(), 0.0f, 0.0f);
        world.HitWalls(query);
        if (CheckFallOff(record, query, status)) {
            scratch[kPhase] = -1;
            return;
        }
    }
    AddMove(status, query);

    if (scratch[kHeldBody] < 0) return;
    if (f < kThrowFrame) {
        held.x = status.x + MoveKit::Forward(status, kFront);
        held.y = status.y - kFrontY;
        held.z = status.z + 0.01f;
        return;
    }
    if (f != kThrowFrame) return;
    held.x = status.x + MoveKit::Forward(status, kThrowX);
    held.y = status.y - kThrowY;
    held.z = status.z + 0.01f;
    held.defenceMode = 1;
    held.recoverCount = 0;
    AttackData* toss = NewOwnAttack(record, status);
    // A higher rating lowers the damage, with a floor of 1: rating 2 gives 4, rating 5 or more
    // gives 1.
    toss->damage = std::max(6.0f - static_cast<float>(record.param.ratings[kRatingAttack]), 1.0f);
    toss->noImmediateDamage = 1;
    toss->counterProof = 1;
    toss->instantRecovery = 1;
    toss->launch = 1;
    toss->flyingKind = 2;
    toss->hitRule = 12;
    toss->knockBackX = 1.0f;
    toss->knockBackY = -6.0f;
    CharaData* body = CharaManager::GetInstance()->GetData(scratch[kHeldBody]);
    // The weight class is signed: -1 (light), 0 or +1 (heavy).
    toss->landingDamage = ThrowLandingDamage(body->param.weight);
    QueueAttack(held, toss);
    // Stored after QueueAttack, which is handed this local copy. Clearing the slot next stops
    // later frames, and FreeCart, from touching the thrown body.
    CharaManager::GetInstance()->SetStatus(held, scratch[kHeldBody]);
    scratch[kHeldBody] = -1;
    status.carried = -1;
    PlaySE(4);
}

// ---- The hopping stomp ----

void QelAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (!MoveKit::IsMainBody(record.status)) {
        // A marked body has no stomp of its own: it stands instead of hanging in the state.
        StateStand(record, kStateStand);
        return;
    }
    if (newState != -1) {
        // Must be read before BeginSpecial: a hop chained from state 62 uses motion 46, a first
        // hop 44.
        const bool again = record.status.state == 62;
        BeginSpecial(record, status, newState, again ? 46 : 44);
        const uint16_t input = record.inputHistory[0];
        // Left is tested first, so it wins if both directions are held; with neither, she keeps
        // her facing.
        if ((input & kInputLeft) != 0)
            SetFacing(status, 0);
        else if ((input & kInputRight) != 0)
            SetFacing(status, 1);
        SetForwardVelocity(status, 5.5f, -4.0f, 0.6f);
        scratch[kAttackId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
    } else {
        BeginSpecial(record, status, newState, 0);
    }

    if (scratch[kPhase] == 1) {
        if (status.stateFrame >= kStompEnd) {
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
        // The chain window is frames 0 to 5 after landing; from then until frame 12 she can only
        // wait. The status is stored first because the new hop starts from the record, whose state
        // is still 62, and so gets the repeat motion.
        if (status.stateFrame < kChainBefore && (record.inputHistory[0] & kInputB) != 0) {
            record.SetStatus(status);
            StateSpecial62(record, 62);
            return;
        }
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }

    if (status.stateFrame == 2) status.airborne = 1;
    if (status.airborne != 0) {
        ApplyFall();
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
        query.fullHeight = 1;
        if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
            SetScratchFloat(10, Vx() * -0.75f);
            SetFacing(status, status.facing != 0 ? 0 : 1);
        }
        // Landing switches to phase 1 on this frame, which also keeps the attack block below from
        // posting a stomp. The step that brought her down is still added.
        if (CheckGround(query, status)) {
            EnterState(status);
            status.motion = 45;
            status.airborne = 0;
            scratch[kAttackId] = MoveKit::NewAttackId();
            scratch[kPhase] = 1;
        }
        AddMove(status, query);
    }
    // The stomp is posted again on each frame from 4 until landing, under the one id taken at the
    // start of the hop, while the sound plays on frame 4 alone.
    if (scratch[kPhase] == 0 && status.stateFrame >= kStompFrom) {
        MoveKit::MoveAttack stomp;
        stomp.id = scratch[kAttackId];
        stomp.rating = kRatingPress;
        stomp.factor = 1.9f;
        stomp.x1 = -10.0f;
        stomp.x2 = 10.0f;
        stomp.y1 = -45.0f;
        stomp.y2 = -35.0f;
        stomp.launch = 1;
        stomp.effectKind = 1;
        stomp.knockBackX = 2.0f;
        stomp.knockBackY = -4.1f;
        PostAttack(record, status, stomp);
        if (status.stateFrame == kStompFrom) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}
