// The shared charged attack A: entry, dash-in, air fall and walls, landing, and the plain punches.
#include "moves/ChargedAttackAction.h"

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

// StateAttackA is virtual, so this reaches the move set's own override. Running frames (-1) are
// passed on too, and one handler serves ground and air.
void ChargedAttackAction::StateAirAttackA(CharaData& record, int newState)
{
    if (MoveKit::IsMainBody(record.status)) {
        StateAttackA(record, newState);
    } else {
        CharaGrappleAction::StateAirAttackA(record, newState);
    }
}

void ChargedAttackAction::GrowingSprite(const CharaData& record, int16_t anim, uint8_t mirror, float x, float y,
                                        float z, int16_t life, int16_t fade, float gx, float gy, float vx, float vy)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.mirror = mirror;
    e.x = x;
    e.y = y;
    e.z = z;
    e.life = life;
    e.fadeStart = fade;
    // The scale starts at 0 and grows by the step: a gx of 0.1 reaches full width after ten
    // frames.
    e.scaleX = 0.0f;
    e.scaleY = 0.0f;
    e.scaleStepX = gx;
    e.scaleStepY = gy;
    e.vx = vx;
    e.vy = vy;
    CharaWorld::Get().AddEffect(e);
}

ArmsDataClass* ChargedAttackAction::OwnObject(const CharaData& record, uint16_t kind)
{
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next) {
        // Team and member must both match, so an object of another member of the same team is not
        // taken for this body's own.
        if (o->kind == kind && o->owner == static_cast<uint16_t>(record.param.team) &&
            o->owner2 == static_cast<uint16_t>(record.param.subBody))
            return o;
    }
    return nullptr;
}

bool ChargedAttackAction::BeginChargedAttack(CharaData& record, CharaStatus& status, int newState, int16_t motion,
                                             bool allowA2, bool takeId, uint16_t ownKind)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAttackA(record, newState);
        return false;
    }
    if (newState == -1) {
        BeginSpecial(record, status, -1, 0);
        return true;
    }
    // The velocity and the carry-over are read into locals here, while the old state is still in
    // place; BeginSpecial below is called without kEntryKeepVelocity, so the airborne velocity is
    // put back afterwards.
    record.GetStatus(status);
    const bool airborne = status.airborne != 0;
    if (allowA2 && !airborne && FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f)) {
        StateAttackA2(record, kStateAttackA2);
        return false;
    }
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    int32_t k = 0, fallMode = 0, from7 = 0;
    if (airborne) {
        vx = Vx();
        vy = Vy();
        vz = Vz();
        const JumpCarry c = TakeJumpCarry(status);
        k = c.k;
        // Out of the running jump the gravity kind comes from that state's scratch word 0, which
        // must be read before the words are rewritten below.
        fallMode = status.state == kStateRunJump ? scratch[0] : c.fallMode;
        from7 = c.from7;
    } else {
        const RunStart r = TakeRunStart(record);
        vx = r.vx;
        vz = r.vz;
        k = r.k;
    }
    BeginSpecial(record, status, newState, motion);
    status.state = 15;
    if (airborne) {
        SetVelocity(vx, vy, vz);
        noJump = 1;
    } else {
        SetScratchFloat(10, vx);
        // On the ground word 11 holds the depth speed, in the air the fall speed. ChargedMotion
        // reads it by the airborne flag.
        SetScratchFloat(11, vz);
        if (vx != 0.0f) fromRun = 1;
    }
    scratch[kWordK] = k;
    scratch[kWordFallMode] = fallMode;
    scratch[kWordFrom7] = from7;
    scratch[kWordPhase] = 0;
    scratch[kWordId] = takeId ? MoveKit::NewAttackId() : 0;
    scratch[kWordLand] = 0;
    scratch[kWordCharge] = 1;
    if (ownKind != 0 && OwnObject(record, ownKind) != nullptr) {
        status.motion = 6;
        scratch[kWordCharge] = 0;
    }
    return true;
}

void ChargedAttackAction::ChargedMotion(const CharaStatus& status, float m[3])
{
    if (status.airborne != 0) {
        SetScratchFloat(11, GetFallSpeed(status.stateFrame + scratch[kWordK], Vy(), scratch[kWordFallMode]));
        m[0] = Vx();
        m[1] = Vy();
        m[2] = Vz();
        return;
    }
    // With k = 4 the slide covers state frames 0 to 5, and then the body stands still. The speed
    // words are not cleared, which ChargedPunch relies on.
    const bool slide = Sliding(status);
    m[0] = slide ? Vx() : 0.0f;
    m[1] = 0.0f;
    m[2] = slide ? Vy() : 0.0f;
}

bool ChargedAttackAction::ChargedMove(CharaData& record, CharaStatus& status, const float m[3], StageMoveQuery& query)
{
    query.Set(status.x, status.y, status.z, m[0], m[1], m[2]);
    query.fullHeight = status.airborne;
    // Only a wall that changed vx counts, so a hit that leaves the x move alone neither bounces
    // nor ends the attack.
    const bool wall = CharaWorld::Get().HitWalls(query) && query.vx != m[0];
    if (status.airborne != 0) {
        if (wall) {
            SetScratchFloat(10, Vx() * -0.75f);
            BumpWall(status, 1, 1, 1);
            // While firing, the reversed speed is kept and the attack goes on; otherwise the
            // status is stored before StateFall takes over the record.
            if (!Firing()) {
                record.SetStatus(status);
                StateFall(record, kStateFall);
                return false;
            }
        }
        if (CheckGround(query, status)) {
            if (scratch[kWordLand] != 0) {
                AddMove(status, query);
                record.SetStatus(status);
                StateLanding(record, kStateLanding, 0);
                return false;
            }
            status.airborne = 0;
            // Word 11 still holds the fall speed, which would be read as depth speed if the body
            // were within its slide frames. Clearing x also makes a later ground punch count as
            // one without a run.
            SetVelocity(0.0f, 0.0f, 0.0f);
        }
        return true;
    }
    if (wall && Sliding(status)) {
        WallBounce(record, status, query);
        return false;
    }
    return !CheckFallOff(record, query, status);
}

// Acts on state frame 5 alone, so the punch is posted once. A ground punch then stands up at frame
// 14, while an airborne one has no end here and leaves by landing.
bool ChargedAttackAction::ChargedPunch(CharaData& record, CharaStatus& status, float groundFront)
{
    const int f = status.stateFrame;
    const bool air = status.airborne != 0;
    if (!air && f >= 14) {
        StateStand(record, kStateStand);
        return false;
    }
    if (f != 5) return true;
    MoveKit::MoveAttack p;
    p.id = 0;  // the punches keep the record's default id
    p.rating = 0;
    p.x1 = air ? 5.0f : groundFront;
    p.x2 = 40.0f;
    p.y1 = -48.0f;
    p.y2 = -32.0f;
    p.effectKind = 0;
    p.knockBackX = 1.0f;
    p.knockBackY = -3.0f;
    if (air) {
        p.factor = scratch[kWordFrom7] != 0 ? 1.7f : 1.5f;
        // Before this, ground contact lets the attack go on standing; from here on ChargedMove
        // turns it into a landing.
        scratch[kWordLand] = 1;
    } else {
        // Vx() keeps the run's speed after the slide is over. With k = 6 the slide ends before
        // frame 4, yet frame 5 still gets 1.2.
        p.factor = Vx() != 0.0f ? 1.2f : 1.0f;
    }
    PostAttack(record, status, p);
    SoundManager::GetInstance()->PlaySE(3, 0);
    return true;
}
