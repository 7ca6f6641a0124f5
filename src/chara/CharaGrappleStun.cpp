// The melee's hit reactions: the light and heavy stun, the flight of a blown-away body, lying
// and getting up (the carried body lies too), the knock-out and the immune recovery leap.
#include <cmath>

#include "arms/ItemDataClass.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

constexpr float kDegree = 0.01745328f;

int16_t AddClamped(int16_t v, int add)
{
    // The sum is made in int, so it cannot wrap before the limit: 29990 + 24 becomes 30000. There
    // is no lower limit.
    const int r = v + add;
    return static_cast<int16_t>(r > 30000 ? 30000 : r);
}

}  // namespace

void CharaGrappleAction::DropItem(uint16_t team, float x, float y, float z, float vx, float vy, float vz, int16_t kind)
{
    if (team >= CharaManager::kBodies) return;  // nobody to collect it
    // The list receives the raw pointer and nothing here keeps or frees it.
    auto* item = new ItemDataClass;
    item->x = x;
    item->y = y;
    item->z = z;
    item->vx = vx;
    item->vy = vy;
    item->vz = vz;
    item->kind = kind;
    item->target = static_cast<int16_t>(team);
    ItemList::GetInstance()->Add(item);
}

// ---- Stun ----

void CharaGrappleAction::StateHitStun(CharaData& record, CharaData* /*records*/, int newState, AttackData* attack)
{
    // The direction is settled once, on entry, and kept in scratch for the following frames. With
    // no attack the body is pushed backwards. With pushFromCentre it moves away from the box's
    // middle: a box from 100 to 140 pushes a body at x = 130 towards plus x.
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried)) {
        int dir;
        if (attack == nullptr)
            dir = status.facing != 0 ? -1 : 1;
        else if (attack->pushFromCentre != 0)
            dir = (attack->x1 + attack->x2) * 0.5f < status.x ? 1 : -1;
        else
            dir = attack->attackFacing != 0 ? 1 : -1;
        // Stored as a plain integer, unlike the flight, which keeps a float speed in this word.
        // Reader and writer must agree on the form.
        scratch[10] = dir;
        // Equal facings mean the blow travels the way the body looks, so it came from behind and
        // takes motion 15.
        status.motion = (attack != nullptr && status.facing == attack->attackFacing) ? 15 : 14;
        status.stunClearTimer = 0;
    }
    // Frames 0 and 1 push by one unit each unless a wall alters the move. When CheckFallOff
    // returns true, this copy of the status must not be stored any more.
    if (status.stateFrame < 2) {
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, static_cast<float>(scratch[10]), 0.0f, 0.0f);
        CharaWorld::Get().HitWalls(query);
        if (CheckFallOff(record, query, status)) return;
        AddMove(status, query);
    }
    if (status.stateFrame >= 40) {
        // Clearing hitsTaken ends the damage reduction for repeated hits. The status is stored
        // first because StateStand is given just the record.
        status.hitsTaken = 0;
        status.downHits = 0;
        status.stunClearTimer = 20;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// The heavy stun has no push and does not look at the attack. It lasts 60 frames against the light
// stun's 40, and it costs the body its weapon.
void CharaGrappleAction::StateHitStun2(CharaData& record, CharaData* /*records*/, int newState,
                                       AttackData* /*attack*/)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried)) {
        status.motion = 16;
        status.stunClearTimer = 0;
        // DropWeapon is given the record and not this copy, so the entry changes have to be in the
        // record first.
        record.SetStatus(status);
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
    UpdateAttachments(record);
}

// ---- Blown away ----

void CharaGrappleAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaStatus status;
    // Any value but -1 starts a new flight, and -1 continues the present one. The fallback attack
    // supplies default values when a flight starts without a hit.
    if (newState != -1) {
        AttackData fallback;
        const AttackData& a = attack != nullptr ? *attack : fallback;
        FreeTransformOnEntry(record, kStateBlownAway, a);
        BeginState(record, status, kStateBlownAway, kKeepCarried);
        // A body hit by its own team's attack has no attacker to reward when it lands.
        status.lastAttackerTeam = a.ownerTeam == static_cast<uint16_t>(record.param.team) ? kNoOwner : a.ownerTeam;
        bool plusX;
        if (a.pushFromCentre != 0)
            plusX = (a.x1 + a.x2) * 0.5f < status.x;
        else
            plusX = a.attackFacing != 0;
        // The side of flight, turned round at a wall. It picks the direction of the slow tilt.
        scratch[1] = plusX ? 1 : 0;
        const float vx = plusX ? a.knockBackX : -a.knockBackX;
        float vy = a.knockBackY;
        // A body already in the air takes the separate air speed if the attack has one, and the
        // ordinary vertical speed otherwise.
        if (status.airborne != 0 && a.knockBackYAir != 0.0f) vy = a.knockBackYAir;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vy);
        // Motion 18 is for flying the way the body faces and 17 for flying backwards. StateDown
        // picks the matching lying motion from it.
        status.motion = (status.facing != 0) == plusX ? 18 : 17;
        status.defenceMode = a.victimDefenceMode != 0 ? a.victimDefenceMode : 1;
        status.airborne = 1;
        scratch[0] = static_cast<int32_t>(a.flyingKind);
        record.SetStatus(status);
        DropWeapon(record);
        scratch[2] = 0;
        // The whole fall uses one attack id, so its frames belong to one attack. The id also goes
        // into the body's own hit record, as ReceiveAttack does for attacks that have landed.
        if (status.fallsAsAttack != 0) {
            scratch[2] = 1;
            scratch[3] = AttackList::GetInstance()->NextId();
            record.AddHitId(static_cast<uint16_t>(scratch[3]));
            status.fallsAsAttack = 0;
        }
        SetScratchFloat(12, a.landingDamage);
        SetScratchFloat(13, a.bounceSpeed);
        if (a.holdTime != 0) status.downHold = a.holdTime;
        if (a.flyingKind == 1) record.FreeTransform();
    } else {
        record.GetStatus(status);
        FrameTick(status, record.param);
    }
    (void)records;

    float vx = ScratchFloat(10);
    // The new fall speed is worked out from the last one and written back, so it builds up from
    // frame to frame.
    float vy = GetFallSpeed(status.stateFrame, ScratchFloat(11), 0);
    SetScratchFloat(11, vy);
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, vy, 0.0f);
    query.fullHeight = 1;
    // The second test limits the rebound to walls that changed the sideways speed. A speed of 4
    // comes back as -3, and the motion, tilt and side are turned to match.
    if (CharaWorld::Get().HitWalls(query) && query.vx != vx) {
        vx *= -0.75f;
        SetScratchFloat(10, vx);
        BumpWall(status, 0, 1, 1);
        status.motion = status.motion == 17 ? 18 : 17;
        if (record.transform != nullptr) record.transform->angle = 0.0f;
        scratch[1] = scratch[1] != 0 ? 0 : 1;
    }
    // Kind 1 flies without turning. Kinds 3 and 4 spin by about 13 and 26 degrees a frame, while
    // the rest lean by one degree a frame up to 120 degrees.
    if (scratch[0] != 1) {
        Transform2D* t = record.GetTransform();
        if (status.stateFrame == 0) {
            t->pivotFlags = 3;
            if (t->pivotY == 0.0f) t->pivotY = 10.0f;
        }
        if (scratch[0] == 3 || scratch[0] == 4) {
            const float step = scratch[0] == 3 ? 0.2268926f : 0.4537852f;
            t->angle += vx >= 0.0f ? step : -step;
        } else if (scratch[1] != 0) {
            t->angle = std::min(t->angle + kDegree, 2.0943935f);
        } else {
            t->angle = std::max(t->angle - kDegree, -2.0943935f);
        }
    }

    if (!CheckGround(query, status)) {
        AddMove(status, query);
        // Two attacks are posted for each frame in the air, under the same id. The body attack
        // covers the full height and launches, while the press is a thin box at the feet with hit
        // rule 7, the rule ReceiveAttack applies to lying bodies. At weight 10 they deal 72 and
        // 28.
        if (scratch[2] != 0) {
            const float w = static_cast<float>(record.param.weight);
            const float left = status.x - 15.0f;
            const float right = status.facing != 0 ? status.x + 15.0f : status.x + 25.0f;
            AttackData* body = NewOwnAttack(record, status);
            body->attackId = static_cast<uint16_t>(scratch[3]);
            body->strength = 3;
            body->counterBonus = 6.0f;
            body->effectKind = 1;
            body->x1 = left;
            body->x2 = right;
            body->z1 = status.z - 18.0f;
            body->z2 = status.z + 17.0f;
            AttackData* press = NewOwnAttack(record, status);
            press->attackId = body->attackId;
            press->strength = 3;
            press->counterBonus = 6.0f;
            press->effectKind = 1;
            press->x1 = left;
            press->x2 = right;
            press->z1 = body->z1;
            press->z2 = body->z2;
            body->damage = (w + 14.0f) * 3.0f;
            body->launch = 1;
            body->pushFromCentre = 1;
            body->y1 = status.y - 40.0f;
            body->y2 = status.y;
            body->knockBackX = 1.3f;
            body->knockBackY = 5.2f;
            press->damage = 2.0f * w + 8.0f;
            press->hitRule = 7;
            press->y1 = status.y - 5.0f;
            press->y2 = status.y + 8.0f;
            AttackList::GetInstance()->Add(body);
            AttackList::GetInstance()->Add(press);
        }
        record.SetStatus(status);
        return;
    }
    // The bounce speed is cleared as it is used, so a body bounces once per flight. Restarting
    // stateFrame restarts the fall calculation, kind 3 makes the body spin, and landing damage
    // waits for the next contact.
    if (ScratchFloat(13) != 0.0f) {
        SetScratchFloat(11, ScratchFloat(13));
        scratch[0] = 3;
        SetScratchFloat(13, 0.0f);
        record.FreeTransform();
        Transform2D* t = record.GetTransform();
        t->pivotFlags = 3;
        t->pivotY = 10.0f;
        status.recoverCount = AddClamped(status.recoverCount, 30);
        status.stateFrame = 0;
        status.downHold = 0;
        AddMove(status, query);
        record.SetStatus(status);
        PlaySE(12);
        return;
    }
    const float landing = ScratchFloat(12);
    // Defence softens the landing damage. If it takes the last vitality, StateDown leads on to the
    // knock-out.
    if (landing > 0.0f) {
        const float loss = GetDefenceRate(record.param.ratings[kRatingDefence], status, landing);
        status.vitality -= loss;
        AddDamageGauge(status, loss);
    }
    record.FreeTransform();
    AddMove(status, query);
    status.y = std::floor(status.y);
    // StateDown reads the record, so the rounded height and the loss must be stored first. It also
    // still uses the flight speeds in scratch words 10 and 11.
    record.SetStatus(status);
    StateDown(record, kStateDown);
}

// ---- Lying, carried ----

void CharaGrappleAction::StateDown(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        const uint16_t attacker = status.lastAttackerTeam;
        if (attacker < CharaManager::kBodies) {
            // The item keeps the sideways speed of the flight and rebounds upwards: a fall speed
            // of 5 becomes -5.
            DropItem(attacker, status.x, status.y, status.z, ScratchFloat(10), -ScratchFloat(11), 0.0f,
                    ItemDataClass::kFivePoints);
            CharaActionClass* winner = CharaManager::GetInstance()->GetAction(attacker);
            if (winner != nullptr) winner->OnVictimDown(record.param.team, attacker);
        }
        // Mode and motion are read before EnterState resets the status for the new state, as both
        // decide how the body lies.
        const uint16_t mode = status.defenceMode;
        const int16_t motion = status.motion;
        EnterState(status);
        status.state = newState;
        status.airborne = 0;
        status.motion = motion == 18 ? 20 : 19;
        status.stun = 0;
        status.stunClearTimer = 0;
        status.defenceMode = mode == 1 ? 1 : 2;
        // Getting up leaves -1, which starts a new count here. Other values carry over, such as
        // the 30 added by a bounce.
        if (status.recoverCount == -1) status.recoverCount = 0;
        PlaySE(12);
        status.bumpArmed = 1;
        status.downExtra = 0;
        if (status.burstPending != 0) {
            status.burstPending = 0;
            status.burstPoints = 0;
            status.burstDecay = 0;
            status.downExtra = 120;
        }
    } else {
        FrameTick(status, record.param);
    }

    if (status.state == kStateDown) {
        // Values from 1000 mark a hit taken while lying. The tilt is set at 1001 and removed at
        // 1015, and the timer then returns to 0.
        if (status.motionTimer < 1000) {
            record.FreeTransform();
        } else if (status.motionTimer >= 1015) {
            record.FreeTransform();
            status.motionTimer = 0;
        } else if (status.motionTimer == 1001) {
            Transform2D* t = record.GetTransform();
            t->pivotFlags = 3;
            if ((status.facing == 0 && status.motion == 19) || (status.facing != 0 && status.motion != 19)) {
                t->angle = 1.3089958f;
                t->offsetX = 18.0f;
            } else {
                t->angle = 4.886918f;
                t->offsetX = -24.0f;
            }
        }
    }

    const uint16_t* history = record.inputHistory.data();
    const int16_t r = GetRecoverFrames(record.param.ratings[kRatingRecovery], status, 0);
    // A press of either button is worth 12, and both together 24.
    const int mash = 12 * ((Pressed(history, 0, kInputB) ? 1 : 0) + (Pressed(history, 0, kInputA) ? 1 : 0));
    status.recoverCount = AddClamped(status.recoverCount, mash);
    // Takes the presses back when a body hit while down is nearly up, or is locked. With r = 60, a
    // count of 30 and one press, 60 - 42 = 18 is below 26, so the count returns to 30.
    if ((r - status.recoverCount < 26 && status.downHits != 0) || status.recoveryLock != 0)
        status.recoverCount = static_cast<int16_t>(status.recoverCount - mash);
    if (status.state == kStateCarried && status.recoveryLock == 0) status.recoverCount = AddClamped(status.recoverCount, 2);

    // A body without vitality skips the wait, so its knock-out does not depend on the recovery
    // count.
    if (status.recoverCount < r && status.vitality > 0.0f) {
        record.SetStatus(status);
        return;
    }
    // The knock-out is tested before downExtra, so the extra time on the ground delays getting up
    // but not defeat.
    if (status.downHold == 0 && status.state == kStateDown) {
        if (status.vitality <= 0.0f) {
            record.SetStatus(status);
            record.FreeTransform();
            StateSpecial65(record, kStateKnockedOut);
            return;
        }
        if (status.downExtra > 0) {
            record.SetStatus(status);
            return;
        }
        // On frame 0 the body stays down even with its count full, so it cannot land and rise in
        // the same call.
        if (status.stateFrame != 0) {
            status.recoverCount = -1;
            status.downHits = 0;
            status.stun = 0;
            status.hitsTaken = 0;
            status.stunClearTimer = 0;
            record.SetStatus(status);
            record.FreeTransform();
            StateStep(record, kStateStep);
            return;
        }
        status.defenceMode = 1;
    }
    record.SetStatus(status);
}

// ---- Knocked out ----

void CharaGrappleAction::StateSpecial65(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        EnterState(status);
        status.state = kStateKnockedOut;
        status.airborne = 0;
        status.stun = 0;
        status.stunClearTimer = 0;
        status.defenceMode = 1;
        if (status.recoverCount == -1) status.recoverCount = 0;
        scratch[0] = 0;
    } else {
        FrameTick(status, record.param);
    }
    // Opacity falls by 10 a frame: 165 at frame 9, 65 at frame 19 and 0 from frame 26. The max
    // keeps a negative value out of the top byte.
    const int alpha = std::max(255 - 10 * static_cast<int>(status.stateFrame), 0);
    status.colour = (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
    if (status.stateFrame == 9) {
        CharaWorld::Get().SetEffect(2, status.x, status.y - 30.0f, status.z + 20.0f, status.facing, -1, 0, 0.0f);
        // Drops its items for a body whose subBody is -1 and which has a valid last attacker: four
        // spread across x and z, and a stat item straight up.
        if (status.lastAttackerTeam < CharaManager::kBodies && record.param.subBody == -1) {
            const uint16_t t = status.lastAttackerTeam;
            DropItem(t, status.x, status.y, status.z, 2.0f, -3.5f, 1.0f, ItemDataClass::kFivePoints);
            DropItem(t, status.x, status.y, status.z, -2.0f, -3.5f, 1.0f, ItemDataClass::kFivePoints);
            DropItem(t, status.x, status.y, status.z, 2.0f, -3.5f, -1.0f, ItemDataClass::kFivePoints);
            DropItem(t, status.x, status.y, status.z, -2.0f, -3.5f, -1.0f, ItemDataClass::kFivePoints);
            DropItem(t, status.x, status.y, status.z, 0.0f, -5.0f, 0.0f, ItemDataClass::kStatUp);
        }
    }
    if (status.stateFrame == 19) {
        // Moved far above the stage and made inactive once the fade is well under way.
        status.y = -10000.0f;
        status.active = 0;
        status.chainPoints = 0;
    }
    record.SetStatus(status);
}

// ---- The recovery leap ----

void CharaGrappleAction::State11(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried | kKeepVelocity)) {
        // Negative is upwards, so a body that is falling or still gets a small lift, and one
        // already rising keeps its speed.
        if (!(Vy() < 0.0f)) SetScratchFloat(11, -2.0f);
        status.airborne = 1;
        status.motion = IsHolding(record, status) ? 26 : 4;
        // Defence mode 4 and the ban on attacking are lifted together at frame 20. Changing one
        // time without the other would split them.
        status.defenceMode = 4;
        status.tintColour = 0xFFFFFF;
        status.tintTimer = 30;
        attackAllowed = 0;
    }
    if (status.stateFrame == 20) {
        attackAllowed = 1;
        status.defenceMode = 0;
    }
    if (attackAllowed != 0) {
        const uint16_t input = record.inputHistory[0];
        // Left wins when both directions are held.
        if ((input & kInputLeft) != 0)
            SetFacing(status, 0);
        else if ((input & kInputRight) != 0)
            SetFacing(status, 1);
    }
    SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
    AirMove(record, status);
}
