// The melee's frozen states: the flight encased in ice that shatters into shards on landing,
// and the sliding ice block that is hit again and again until its body breaks out.
#include <cmath>

#include "arms/IceBlockClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Moves a body encased in ice, frame by frame, and lets the ice strike others on its way. Both
// state methods enter through EnterFrozen, which turns the freezing attack into a velocity in
// scratch slots 10 and 11; a later call with newState -1 carries on from those slots. A call tests
// the walls, moves the body and may queue short-lived attacks under an id drawn once at entry.
// StateFrozen ends on landing by scattering shards and going down, StateFrozen2 by hitting a wall
// on the ground or by recovering enough to leap out.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// Eight chips of ice at the body.
void IceChips(const CharaStatus& status)
{
    CharaWorld& world = CharaWorld::Get();
    for (int i = 0; i < 8; ++i) {
        // The remainder is 0, 1 or 2, so each chip is effect 18, 19 or 20.
        const int cell = GameRandom::Next() % 3;
        world.SetEffect(18 + cell, status.x, status.y, status.z, status.facing, -1, 0, 0.0f);
    }
}

}  // namespace

void CharaGrappleAction::EnterFrozen(CharaData& record, CharaStatus& status, int state, const AttackData& attack)
{
    BeginState(record, status, state, kKeepCarried);
    // A hit that comes from the body's own team is stored as having no owner, so the team is not
    // named as its own last attacker.
    status.lastAttackerTeam =
        attack.ownerTeam == static_cast<uint16_t>(record.param.team) ? kNoOwner : attack.ownerTeam;
    // knockBackX carries no direction of its own: a nonzero attackFacing sends the body towards
    // +x, zero towards -x.
    SetScratchFloat(10, attack.attackFacing != 0 ? attack.knockBackX : -attack.knockBackX);
    SetScratchFloat(11, attack.knockBackY);
    status.motion = 17;
    status.airborne = 1;
    status.defenceMode = attack.victimDefenceMode != 0 ? attack.victimDefenceMode : 1;
    // The status is stored before DropWeapon, which is handed the record and not this local copy.
    record.SetStatus(status);
    DropWeapon(record);
}

void CharaGrappleAction::StateFrozen(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    CharaStatus status;
    if (newState != -1) {
        AttackData fallback;
        // An entry without an attack falls back on a default AttackData, so the reads below need
        // no null checks.
        const AttackData& a = attack != nullptr ? *attack : fallback;
        FreeTransformOnEntry(record, kStateFrozen, a);
        EnterFrozen(record, status, kStateFrozen, a);
        scratch[1] = a.attackFacing;
        scratch[0] = static_cast<int32_t>(a.flyingKind);
        // One id serves the whole flight. The attacks are rebuilt each frame, and sharing the id
        // is what keeps them from counting as new hits on the same body.
        scratch[2] = AttackList::GetInstance()->NextId();
        SetScratchFloat(12, a.landingDamage);
        if (a.flyingKind == 1) record.FreeTransform();
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    float vx = ScratchFloat(10);
    // Gravity goes into slot 11 before the query is built, so walls and ground are tested with
    // this frame's speed.
    SetScratchFloat(11, GetFallSpeedBase(status.stateFrame, ScratchFloat(11), 0));
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, ScratchFloat(11), 0.0f);
    query.fullHeight = 1;
    Transform2D* t = record.GetTransform();
    // HitWalls may shorten the query's move, and a changed vx means a wall stopped it sideways.
    // The body then rebounds with three quarters of its speed, 4.0 becoming -3.0. This frame still
    // moves by the shortened query; the new speed counts from the next one.
    if (CharaWorld::Get().HitWalls(query) && query.vx != vx) {
        vx *= -0.75f;
        SetScratchFloat(10, vx);
        BumpWall(status, 0, 1, 1);
        status.motion = status.motion == 17 ? 18 : 17;
        t->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    if (status.stateFrame == 0) t->pivotFlags = 3;
    // About 13 degrees a frame, in the direction of travel. It uses vx after the bounce, so a
    // rebound also reverses the spin.
    t->angle += vx > 0.0f ? 0.22689262f : -0.22689262f;

    if (!CheckGround(query, status)) {
        AddMove(status, query);
        // A flight with no landing damage strikes nobody and is just drawn.
        if (ScratchFloat(12) != 0.0f) {
            const float w = static_cast<float>(record.param.weight);
            AttackData* parts[2] = {NewOwnAttack(record, status), NewOwnAttack(record, status)};
            for (AttackData* a : parts) {
                a->attackId = static_cast<uint16_t>(scratch[2]);
                a->strength = 3;
                a->counterBonus = 6.0f;
                a->effectKind = 1;
                a->x1 = status.x - 25.0f;
                a->x2 = status.x + 25.0f;
                a->z1 = status.z - 18.0f;
                a->z2 = status.z + 17.0f;
            }
            // The two boxes cover different heights, with smaller y being higher up: this one
            // spans 40 to 10 above the body's position, the other 5 above to 8 below. For a weight
            // of 5 they deal 38 and 18.
            parts[0]->damage = (w + 14.0f) * 2.0f;
            parts[0]->launch = 1;
            parts[0]->pushFromCentre = 1;
            parts[0]->y1 = status.y - 40.0f;
            parts[0]->y2 = status.y - 10.0f;
            parts[0]->knockBackX = 0.5f;
            parts[0]->knockBackY = 5.2f;
            parts[1]->damage = 2.0f * w + 8.0f;
            parts[1]->hitRule = 7;
            parts[1]->y1 = status.y - 5.0f;
            parts[1]->y2 = status.y + 8.0f;
            AttackList::GetInstance()->Add(parts[0]);
            AttackList::GetInstance()->Add(parts[1]);
        }
        // The effect takes its angle in degrees, so the radians are converted and cut to a whole
        // number.
        const float degrees = static_cast<float>(TruncToInt(t->angle * 57.295826f));
        CharaWorld::Get().SetEffect(17, status.x, status.y - 40.0f, status.z, status.facing, -1, 1, degrees);
        record.SetStatus(status);
        return;
    }
    // Landing: the rotation goes first, then the last move is applied and y is floored to a whole
    // value. The status must be stored before StateDown, which continues from the record.
    record.FreeTransform();
    AddMove(status, query);
    status.y = std::floor(status.y);
    record.SetStatus(status);
    IceBlockClass::Scatter(status.x, status.y, status.z, static_cast<uint16_t>(record.param.team),
                           static_cast<uint16_t>(record.param.subBody));
    StateDown(record, kStateDown);
}

void CharaGrappleAction::StateFrozen2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaStatus status;
    if (newState != -1) {
        AttackData fallback;
        const AttackData& a = attack != nullptr ? *attack : fallback;
        record.FreeTransform();
        EnterFrozen(record, status, kStateFrozen2, a);
        scratch[0] = AttackList::GetInstance()->NextId();
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    // On the ground slot 11 is left alone. It was zeroed at landing, and the attack test further
    // down relies on that.
    if (status.airborne != 0) SetScratchFloat(11, GetFallSpeedBase(status.stateFrame, ScratchFloat(11), 0));
    float vx = ScratchFloat(10);
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, status.airborne != 0 ? ScratchFloat(11) : 0.0f, 0.0f);
    query.fullHeight = status.airborne != 0 ? 1 : 0;
    if (CharaWorld::Get().HitWalls(query) && query.vx != vx) {
        // A sliding block breaks on a wall, while a falling one bounces. The broken body loses 5
        // pending points and is blown away against its facing, since attackFacing is set to the
        // opposite side. The call returns at once because StateBlownAway has taken over the
        // record.
        if (status.airborne == 0) {
            BumpWall(status, 1, 1, 0);
            status.pendingPoints = static_cast<int16_t>(status.pendingPoints - 5);
            PlaySE(19);
            AddMove(status, query);
            record.SetStatus(status);
            IceChips(status);
            AttackData knock;
            knock.knockBackX = 1.0f;
            knock.knockBackY = -4.1f;
            knock.attackFacing = status.facing == 0 ? 1 : 0;
            StateBlownAway(record, records, kStateBlownAway, &knock);
            return;
        }
        vx *= -0.75f;
        SetScratchFloat(10, vx);
        BumpWall(status, 0, 1, 1);
    }
    if (status.airborne != 0) {
        if (CheckGround(query, status)) {
            status.airborne = 0;
            AddMove(status, query);
            status.y = std::floor(status.y);
            SetScratchFloat(11, 0.0f);
            // Landing costs 35 percent of the speed, once: 4.0 becomes 2.6. Nothing in the ground
            // branch slows the slide further.
            SetScratchFloat(10, ScratchFloat(10) * 0.65f);
        } else {
            AddMove(status, query);
        }
    } else {
        // Off a ledge the block falls on in this state; it keeps its attack id through the fall
        // check, so that a falling block still hits each body once.
        const int32_t id = scratch[0];
        if (CheckFallOff(record, query, status)) {
            status.airborne = 1;
            scratch[0] = id;
        }
        AddMove(status, query);
    }

    // The block strikes while falling or sliding, but not while rising with a negative speed. A
    // grounded block passes because its slot 11 is zero.
    if (!(ScratchFloat(11) < 0.0f)) {
        AttackData* a = NewOwnAttack(record, status);
        const float w = static_cast<float>(record.param.weight);
        a->damage = (w + 14.0f) * 2.0f;
        a->counterBonus = 6.0f;
        a->attackId = static_cast<uint16_t>(scratch[0]);
        a->strength = 3;
        a->hitRule = 12;
        a->launch = 1;
        a->pushFromCentre = 1;
        a->x1 = status.x - 15.0f;
        a->x2 = status.x + 15.0f;
        a->y1 = status.y - 40.0f;
        a->y2 = status.y;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        a->effectKind = 1;
        a->knockBackX = 1.3f;
        a->knockBackY = -3.2f;
        AttackList::GetInstance()->Add(a);
    }

    // The ice adds 90 to the body's normal recovery requirement.
    const int16_t r = static_cast<int16_t>(GetRecoverFrames(record.param.ratings[kRatingRecovery], status, 0) + 90);
    if (status.airborne == 0) {
        const uint16_t* history = record.inputHistory.data();
        // A press of A or B this frame is worth 12, both together 24. The cap keeps the sum inside
        // int16_t.
        const int mash = 12 * ((Pressed(history, 0, kInputA) ? 1 : 0) + (Pressed(history, 0, kInputB) ? 1 : 0));
        status.recoverCount = static_cast<int16_t>(std::min(status.recoverCount + mash, 30000));
        // Presses are taken back when they would bring the count within 25 of the goal and the
        // body has down hits. With r 120 and a count of 90, one press gives 102, leaving 18, so
        // the count returns to 90. A recoveryLock cancels presses at any distance.
        if ((r - status.recoverCount <= 25 && status.downHits != 0) || status.recoveryLock != 0)
            status.recoverCount = static_cast<int16_t>(status.recoverCount - mash);
    }
    if (status.recoverCount >= r && status.airborne == 0 && status.downExtra < 1) {
        status.recoverCount = -1;
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 0;
        status.stun = 0;
        record.SetStatus(status);
        record.FreeTransform();
        const uint16_t input = record.inputHistory[0];
        // The leap goes backwards unless left or right is held. Up or down adds depth and scales
        // vx by 0.785, from 2.7 to about 2.12.
        float vx2 = status.facing != 0 ? -2.7f : 2.7f;
        float vz = 0.0f;
        if ((input & kInputLeft) != 0) vx2 = -2.7f;
        if ((input & kInputRight) != 0) vx2 = 2.7f;
        if ((input & kInputUp) != 0) {
            vz = -0.75f;
            vx2 *= 0.785f;
        }
        if ((input & kInputDown) != 0) {
            vz = 0.75f;
            vx2 *= 0.785f;
        }
        SetVelocity(vx2, -3.0f, vz);
        PlaySE(19);
        IceChips(status);
        State11(record, kStateRecoverLeap);
        return;
    }
    CharaWorld::Get().SetEffect(17, status.facing != 0 ? status.x + 3.0f : status.x - 3.0f, status.y - 28.0f,
                                status.z, status.facing, -1, 0, 0.0f);
    record.SetStatus(status);
}
