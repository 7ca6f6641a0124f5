// Character 3's melee moves: the charging punch with its impact effects, the roll and its bounce,
// the spin and her airborne state.
#include "moves/BrameAction.h"

#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"

namespace {

constexpr float kSpinStep = 0.43633196f;  // 25 degrees a frame
// Frame numbers of the charging punch. The held pose covers frames up to 148, release jumps to
// 150, the boxes come out at 155, the effects at 156, and the move ends at 194.
constexpr int16_t kLoopEnd = 149, kLoopBack = 134, kRelease = 150, kPunchFrame = 155, kImpactFrame = 156;
constexpr int16_t kPunchEnd = 194;

}  // namespace

void BrameAction::StateAttackA(CharaData& record, int newState)
{
    // Other bodies are sent to the base class before ownString is touched, so they cannot change
    // which attack the main body is in.
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAttackA(record, newState);
        return;
    }
    // Decided on entry and kept for the following frames, which have to go on with the same
    // attack. CheckOwnHit reads it too, to know whether the hit flags apply.
    if (newState != -1) ownString = (record.inputHistory[0] & ForwardBit(record.status)) != 0 ? 1 : 0;
    if (ownString != 0) {
        ChargePunch(record, newState);
    } else {
        CharaGrappleAction::StateAttackA(record, newState);
    }
}

void BrameAction::ChargePunch(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The run is taken before BeginSpecial starts the new state and stored after it. A run
        // with any x speed enters as state 13, a standing start as 12; both become 15 at frame 3.
        const RunStart dash = TakeRunStart(record);
        BeginSpecial(record, status, dash.vx != 0.0f ? 13 : 12, 46, kEntryNoCounterHit);
        StoreRunStart(dash);
        scratch[kPunchId] = MoveKit::NewAttackId();
        scratch[kUpperId] = MoveKit::NewAttackId();
        noPickUp = FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f) ? 1 : 0;
    } else {
        BeginSpecial(record, status, -1, 0);
        // Counts every held frame. The state frame cannot serve for this, because it is set back
        // each time the pose loops.
        ++scratch[kCharge];
    }
    // The held pose loops over frames 134 to 148.
    if (status.stateFrame == kLoopEnd) status.stateFrame = kLoopBack;
    if (status.stateFrame >= kPunchEnd) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (status.stateFrame == 3) {
        fromRun = 0;
        status.superArmour = 1;
        status.state = 15;
    }
    const bool held = (record.inputHistory[0] & kInputA) != 0;
    // Release comes when the button is up or the charge has run out, but not before frame 9. A
    // quick tap thus still plays the first frames, and state 15 and the armour of frame 3 are in
    // place by then.
    if (status.stateFrame >= 9 && status.stateFrame <= kLoopEnd && (!held || scratch[kCharge] >= kAutoRelease)) {
        int level = 0;
        while (level < 4 && status.stateFrame >= kLevelFrom[level]) ++level;
        // The level is the number of thresholds the state frame has reached, 0 to 4, and picks the
        // row of kPunch at the punch frame.
        scratch[kLevel] = level;
        if (level == 4) {
            // A full charge sets both hit flags in advance, so the impact effects appear even when
            // the punch touches nobody.
            scratch[kHit1] = 1;
            scratch[kHit2] = 1;
        }
        status.attacking = 1;
        status.stateFrame = kRelease;
        status.motionTimer = 0;
        status.motion = 47;
    }
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    // On false the frame ends without SetStatus, so the changes made to the local status are not
    // written back here.
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    // Sounds at frames 1, 16, 31 and so on up to 136. The loop is 15 frames long, so frame 136
    // comes round once per pass and the rhythm stays even while the pose is held.
    if (status.stateFrame < kRelease && status.stateFrame % 15 == 1) MoveKit::PlaySE(4);
    if (status.stateFrame == kPunchFrame) {
        const int rating = record.param.ratings[0];
        const PunchLevel& l = kPunch[scratch[kLevel]];
        MoveKit::MoveAttack punch;
        punch.id = scratch[kPunchId];
        punch.factor = l.damage;
        // A higher rating shortens the stun: a rating of 3 gives 10, and 8 gives 0.
        punch.fixedStun = (8.0f - static_cast<float>(rating)) * 2.0f;
        punch.launch = 1;
        punch.flyingKind = 4;
        punch.effectKind = 0;
        punch.x1 = 12.0f;
        punch.x2 = 64.0f;
        punch.y1 = -38.0f;
        punch.y2 = -10.0f;
        punch.knockBackX = l.knockX;
        punch.knockBackY = -4.4f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, punch);
        // Set on the finished record, so it applies to the forward punch alone; the upper box
        // below is posted without it.
        a->burstPoints = l.breakPoints;
        AttackList::GetInstance()->Add(a);
        // The second box sits above her and starts as a copy, so it shares the damage factor, stun
        // and flying kind. Its own id lets CheckOwnHit tell which of the two connected.
        MoveKit::MoveAttack upper = punch;
        upper.id = scratch[kUpperId];
        upper.oppositeFacing = true;
        upper.x1 = -9.0f;
        upper.x2 = 18.0f;
        upper.y1 = -85.0f;
        upper.y2 = -68.0f;
        upper.knockBackX = 1.4f;
        upper.knockBackY = l.upperKnockY;
        MoveKit::PostAttack(*this, record, status, upper);
        MoveKit::PlaySE(4);
        // The armour taken at frame 3 lasts through the charge and ends with the blow.
        status.superArmour = 0;
    }
    // One frame after the boxes are posted, which gives CheckOwnHit time to set the flags.
    if (status.stateFrame == kImpactFrame) {
        if (scratch[kHit1] != 0) ImpactEffects(record, status, false);
        if (scratch[kHit2] != 0) ImpactEffects(record, status, true);
    }
    record.SetStatus(status);
}

void BrameAction::ImpactEffects(const CharaData& record, const CharaStatus& status, bool upper) const
{
    // Every x offset, speed and angle that depends on direction is multiplied by d, so the effects
    // mirror with her facing. The forward point lies just past the punch box, 68 against 64, and
    // the upper one just above its box, 88 against 85.
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    const float px = upper ? status.x - 2.0f * d : status.x + 68.0f * d;
    const float py = status.y + (upper ? -88.0f : -41.0f);
    const float pz = status.z + 8.0f;
    CharaWorld& world = CharaWorld::Get();
    auto effect = [&](int16_t anim) {
        CharaEffectSpec e = MoveKit::SheetEffect(record, px, py, pz);
        e.animIndex = anim;
        e.mirror = status.facing;
        return e;
    };
    CharaEffectSpec burst = effect(0);
    burst.life = 18;
    burst.fadeStart = 2;
    burst.scaleX = burst.scaleY = 0.8f;
    burst.scaleStepX = burst.scaleStepY = 0.05f;
    burst.scaleMaxX = burst.scaleMaxY = 1.2f;
    world.AddEffect(burst);
    CharaEffectSpec ring = effect(1);
    ring.life = 24;
    ring.fadeStart = 8;
    ring.scaleX = ring.scaleY = 0.1f;
    ring.scaleStepX = 0.03f;
    ring.scaleStepY = 0.1f;
    if (upper) {
        ring.angle = 70.0f * MoveKit::kDegree * d;
        ring.pivotX = ring.pivotY = 62.0f;
    }
    world.AddEffect(ring);
    for (int k = 0; k < 8; ++k) {
        // Four draws a piece, in this order: x speed, y speed, life, angle.
        const int rx = GameRandom::Next() % 30;
        const int ry = GameRandom::Next() % 15;
        const int r = GameRandom::Next() % 12;
        const int ra = GameRandom::Next() % 360;
        CharaEffectSpec e = effect(0);
        e.vx = (static_cast<float>(rx) * 0.1f - 1.5f) * d;
        e.vy = -static_cast<float>(ry) * 0.1f - 0.2f;
        e.scaleX = e.scaleY = 0.2f;
        e.scaleStepX = e.scaleStepY = 0.05f;
        e.scaleMaxX = e.scaleMaxY = 0.5f;
        // Life is the fade start plus 24, so each piece has the same 24 frames to fade in,
        // whichever of the 12 starting frames it draws.
        e.fadeStart = static_cast<int16_t>(r);
        e.life = static_cast<int16_t>(r + 24);
        e.pivotX = e.pivotY = 62.0f;
        e.angle = static_cast<float>(ra) * MoveKit::kDegree * d;
        e.colour = 0x40FFFFFFu;
        world.AddEffect(e);
    }
    MoveKit::PlaySE(14);
}

void BrameAction::StateAttackB(CharaData& record, int newState)
{
    // Only the entering call of the main body out of a run is taken over. Everything else,
    // including the later frames of an ordinary attack, goes to the base class.
    if (newState == -1 || !MoveKit::IsMainBody(record.status) || record.status.state != kStateRun) {
        CharaGrappleAction::StateAttackB(record, newState);
        return;
    }
    // The roll out of a run.
    CharaStatus status;
    BeginSpecial(record, status, 58, 44, kEntryAirborne);
    const float run = GetRunSpeed(record, record.param.ratings[4], status, 0);
    const uint16_t input = record.inputHistory[0];
    // Up wins when both directions are held.
    const float vz = (input & kInputUp) != 0 ? -0.3f : ((input & kInputDown) != 0 ? 0.3f : 0.0f);
    SetForwardVelocity(status, run, -7.2f, vz);
    scratch[kRollId] = MoveKit::NewAttackId();
    // The status must be in the record before the next call, because the entering call of
    // StateSpecial58 reads it back from there.
    record.SetStatus(status);
    StateSpecial58(record, 58, nullptr);
}

void BrameAction::Spin(CharaData& record, const CharaStatus& status) const
{
    Transform2D* t = record.GetTransform();
    t->pivotFlags = 3;
    // The angle builds up in the record's transform from frame to frame, about 14 frames to a full
    // turn. The transform outlives the frame, so whatever ends the rolling has to free it.
    t->angle += status.facing != 0 ? kSpinStep : -kSpinStep;
}

void BrameAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    // The roll: StateAttackB has set it up, so the entering call only runs frame 0.
    CharaStatus status;
    if (newState == -1) {
        BeginSpecial(record, status, -1, 0);
    } else {
        record.GetStatus(status);
    }
    ApplyFall();
    // The callback handed over frees the transform, so that the turned pose does not carry on into
    // the next state.
    if (!SpecialAirMove(record, status, 0, true, nullptr, [](CharaData& r) { r.FreeTransform(); })) return;
    const int f = status.stateFrame;
    // No box and no turning for the first four frames. After that a box is posted every frame
    // under the id from StateAttackB, the same id CheckOwnHit looks up to start the bounce.
    if (f >= 4) {
        if (f >= 5 && (f - 5) % 18 == 0) MoveKit::PlaySE(3);
        const int rating = record.param.ratings[0];
        MoveKit::MoveAttack roll;
        roll.id = scratch[kRollId];
        roll.factor = 1.7f;
        roll.fixedStun = (8.0f - static_cast<float>(rating)) * 2.0f;
        roll.launch = 1;
        roll.x1 = -13.0f;
        roll.x2 = 13.0f;
        roll.y1 = -45.0f;
        roll.y2 = -13.0f;
        roll.effectKind = 1;
        roll.knockBackX = 3.2f;
        roll.knockBackY = -3.8f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, roll);
        a->burstPoints = 4;
        AttackList::GetInstance()->Add(a);
        Spin(record, status);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void BrameAction::StateSpecial59(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    // Keeping the velocity on entry is essential: CheckOwnHit writes the rebound speeds just
    // before calling this.
    if (BeginSpecial(record, status, newState, record.status.motion, kEntryKeepVelocity)) {
        noJump = 1;
        SetScratchFloat(12, 0.0f);
    }
    ApplyFall();
    // Walls bounce her; there is no floor test.
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    query.fullHeight = 1;
    // Only a wall that changes the x speed counts; sliding along one that cuts z alone does not.
    // She rebounds at three quarters, so 4 becomes -3. This frame still moves by the shortened
    // query, and the new speed acts from the next one.
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    AddMove(status, query);
    if (status.stateFrame <= 5) Spin(record, status);
    // The turning stops here and she passes to the ordinary airborne state. The transform is freed
    // and the status stored first, so StateAir10 takes over an upright body with motion 45.
    if (status.stateFrame == 6) {
        status.motion = 45;
        status.motionTimer = 0;
        record.FreeTransform();
        record.SetStatus(status);
        StateAir10(record, kStateAir);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void BrameAction::StateAir10(CharaData& record, int newState)
{
    // Hands over the spin's state and the motion it ends on.
    AirRecovery(record, newState, 59, 45);
}

void BrameAction::CheckOwnHit(CharaData& record)
{
    const CharaStatus& s = record.status;
    if (s.state == 58) {
        // Entering the spin leaves state 58, so one roll bounces once. At a speed of 6 she comes
        // back at -1.5. The base check at the end still runs after the change of state.
        if (MoveKit::OwnAttackHit(scratch[kRollId])) {
            // The bounce: back at a quarter of her speed, up, into the spin.
            SetScratchFloat(10, Vx() * -0.25f);
            SetScratchFloat(11, -3.8f);
            StateSpecial59(record, 59, nullptr);
        }
    } else if (s.state == 15 && ownString != 0) {
        // The hit flags read the counter-hit row of each record.
        auto counterHit = [](int32_t id) {
            const AttackData* a = MoveKit::FindOwnAttack(id);
            if (a == nullptr) return false;
            for (uint16_t t : a->counterHits)
                if (t != kNoEntry) return true;
            return false;
        };
        if (counterHit(scratch[kPunchId])) scratch[kHit1] = 1;
        if (counterHit(scratch[kUpperId])) scratch[kHit2] = 1;
    }
    CharaGrappleAction::CheckOwnHit(record);
}
