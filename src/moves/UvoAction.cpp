// Character 43's drill dive, its connected strikes and their count, and the hop with its lightning column.
#include "moves/UvoAction.h"

#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

using MoveKit::kDegree;

// Runs an airborne drill made of many short strikes, and a ground hop that ends in a column
// attack. Drill places the strikes, CheckOwnHit counts those that connect, and PostAction lets the
// count expire; Drill reads it to decide when a strike launches. The hop is one state with a phase
// word that sends each frame to Hop or Column, and both move through HopMove. The drill and the
// hop use the same two work words for different things, so each must be read only in its own
// state.
constexpr int kHop = 62;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// ---- The drill dive ----

void UvoAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // The old state, its frame and work word 0 are read before BeginSpecial starts the new
        // state. Word 0 is carried over only from a plain jump; a run jump sets word 2 instead,
        // and other states leave both 0.
        const int32_t previous = record.status.state;
        const int32_t fromFrames = record.status.stateFrame + 1;
        const int32_t hold = scratch[0];
        BeginSpecial(record, status, kStateAirAttackA, 44);
        scratch[0] = fromFrames;
        scratch[1] = previous == kStateJump ? hold : 0;
        scratch[2] = previous == kStateRunJump ? 1 : 0;
        SetVelocity(0.0f, 0.0f, 0.0f);
        scratch[kCurrentId] = 0;
        scratch[kPreviousId] = 0;
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    Drill(record, status);
}

void UvoAction::Drill(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    // The velocity set at entry is zero, so the dive proper starts here: 1.6 forward and 5.0 down,
    // with the sideways speed kept.
    if (f == 5) SetForwardVelocity(status, 1.6f, 5.0f, Vz());
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    q.fullHeight = 1;
    CharaWorld::Get().HitWalls(q);
    // On false the frame ends here: no strike, no effect, and the local status is not written
    // back.
    if (!LandOrMove(record, status, q)) return;
    // Strikes fall on frames 5, 7, 9 and so on. Each takes a new id and passes the one before it
    // as a lock key: the strike of frame 7 carries frame 5's id, and the first carries 0.
    if (f >= 5 && (f - 5) % 2 == 0) {
        scratch[kPreviousId] = scratch[kCurrentId];
        scratch[kCurrentId] = MoveKit::NewAttackId();
        const int rating = record.param.ratings[kRatingAttack];
        AttackData* a = NewOwnAttack(record, status);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * 0.5f;
        // The weaker the attack rating, the larger this bonus: a rating of 6 gives 2, a rating of
        // 2 gives 6.
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->attackId = static_cast<uint16_t>(scratch[kCurrentId]);
        a->lockKeys[0] = static_cast<uint16_t>(scratch[kPreviousId]);
        a->hitRule = 2;
        a->victimDefenceMode = 3;
        a->heavyStun = 1;
        // The box reaches 30 ahead of her and 20 behind, so it is mirrored with the facing.
        a->x1 = status.facing != 0 ? status.x - 20.0f : status.x - 30.0f;
        a->x2 = status.facing != 0 ? status.x + 30.0f : status.x + 20.0f;
        a->y1 = status.y - 45.0f;
        a->y2 = status.y + 20.0f;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        a->knockBackX = 0.3f;
        a->knockBackY = -1.4f;
        a->effectKind = 0;
        if (drillHits >= kLaunchAfter) {
            // The strike after the tenth connected one launches the victim; the count starts again.
            drillHits = 0;
            // The count is spent when the strike is made, whether or not it connects. If it does
            // connect, CheckOwnHit starts the new run at 1.
            drillTimer = 0;
            a->launch = 1;
            a->heavyStun = 0;
        }
        AttackList::GetInstance()->Add(a);
    }
    if (f == 6) PlaySE(4);
    if (f >= 5) {
        CharaEffectSpec e =
            MoveKit::SheetEffect(record, status.facing != 0 ? status.x - 2.0f : status.x + 2.0f, status.y - 20.0f, status.z);
        // The effect lives one frame and is added anew each frame, so the cell is worked out from
        // the frame number: three frames each of cells 0, 1 and 2. Frame 5 shows cell 1, frame 6
        // cell 2, frame 9 cell 0.
        e.animIndex = static_cast<int16_t>((f % 9) / 3);
        e.mirror = status.facing;
        e.pivotX = e.pivotY = 62.0f;
        e.life = 1;
        e.fadeStart = 1;
        CharaWorld::Get().AddEffect(e);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Counts a connected drill strike and throws sparks. The state test matters because the hop keeps
// its own attack id in the same work word. The base class check runs in every case.
void UvoAction::CheckOwnHit(CharaData& record)
{
    // Only a strike made (an id taken) is looked for: an id of 0 names no record of hers.
    if (record.status.state == kStateAirAttackA && MoveKit::IsMainBody(record.status) && scratch[kCurrentId] != 0 &&
        MoveKit::OwnAttackHit(scratch[kCurrentId])) {
        ++drillHits;
        // Each connection restarts the full time, so a run can stretch over several dives;
        // starting a dive does not clear it.
        drillTimer = kCountFrames;
        const CharaStatus& s = record.status;
        for (int k = 0; k < 16; ++k) {
            CharaEffectSpec e =
                MoveKit::SheetEffect(record, s.facing != 0 ? s.x + 20.0f : s.x - 20.0f, s.y + 11.0f, s.z + 8.0f);
            e.animIndex = 4;
            e.mirror = s.facing;
            const int ra = GameRandom::Next() % 90;
            // Angles run from 108 to 197 degrees, so the sparks fly mostly upwards and away behind
            // her. Negating the angle mirrors the sideways part and leaves the vertical one alone.
            float a = static_cast<float>(108 + ra) * kDegree;
            if (s.facing != 0) a = -a;
            const int ru = GameRandom::Next() % 35;
            const float u = 1.0f + 0.1f * static_cast<float>(ru);
            e.vx = u * std::sin(a);
            e.vy = u * std::cos(a);
            const int rf = GameRandom::Next() % 22;
            e.fadeStart = static_cast<int16_t>(3 + rf);
            e.life = static_cast<int16_t>(e.fadeStart + 10);
            e.colour = 0xFF606060;
            e.fadeFromGrey = 96;
            CharaWorld::Get().AddEffect(e);
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}

void UvoAction::PostAction(CharaData& record)
{
    if (drillTimer > 0) {
        --drillTimer;
        if (drillTimer == 0) drillHits = 0;
    }
    CharaGrappleAction::PostAction(record);
}

// ---- The hop and the lightning column ----

void UvoAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        BeginSpecial(record, status, kHop, 45, kEntryAirborne);
        SetForwardVelocity(status, 9.0f, -2.0f);
        // One id serves the whole move: repeated hops keep it and Column's attack uses it.
        scratch[kHopId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
        noJump = 1;
        PlaySE(13);
        status.defenceMode = 1;
    } else {
        BeginSpecial(record, status, -1, 45);
    }
    if (scratch[kPhase] == 0) {
        Hop(record, status);
    } else {
        Column(record, status);
    }
}

void UvoAction::Hop(CharaData& record, CharaStatus& status)
{
    // Button A is looked at on frame 12 alone, and only if she has landed by then. Released, it
    // starts the column; otherwise the move waits for frame 18 and hops again, even if the button
    // is let go in between.
    if (status.airborne == 0 && status.stateFrame == 12 && (record.inputHistory[0] & kInputA) == 0) {
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 46;
        scratch[kPhase] = 1;
    } else if (status.airborne == 0 && status.stateFrame >= 18) {
        // Held button A: another hop, with the fall count of the state kept.
        status.airborne = 1;
        status.stateFrame = 0;
        status.motionTimer = 0;
        SetForwardVelocity(status, 9.0f, -2.0f, Vz());
        status.bumpArmed = 1;
        PlaySE(13);
    }
    if (status.stateFrame == 10) status.defenceMode = 0;
    // Work words 10 and 11 hold the horizontal and vertical velocity. Drag takes a tenth off per
    // frame, 9.0 to 8.1 to 7.29, and the fall is applied only while airborne.
    SetScratchFloat(10, Vx() * 0.9f);
    if (status.airborne != 0) SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0) + 0.16f);
    HopMove(record, status, true);
}

void UvoAction::Column(CharaData& record, CharaStatus& status)
{
    if (status.stateFrame >= 30) {
        // Stored first, because StateStand works from the record and not from this local copy.
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (status.stateFrame == 2) {
        CharaWorld& world = CharaWorld::Get();
        const float sign = status.facing != 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 4; ++i) {
            // The four effects stand a quarter turn apart on a flattened ellipse, 48 wide and
            // 11.52 deep. Facing right they lie at 30, 120, 210 and 300 degrees; facing left the
            // start is -30.
            const float b = (sign * 30.0f + 90.0f * static_cast<float>(i)) * kDegree;
            CharaEffectSpec e = MoveKit::SheetEffect(record, status.x + 48.0f * std::sin(b), 24.0f,
                                                     status.z + 11.52f * std::cos(b) + 8.0f);
            e.animIndex = 7;
            e.drawFlags = 5;
            e.mirror = i >= 2 ? 1 : 0;
            e.life = 28;
            e.fadeStart = 20;
            e.seSlot = 24;
            e.seFrame = 4;
            world.AddEffect(e);
        }
        for (int i = 0; i < 8; ++i) {
            const float c = (sign * 22.0f + 45.0f * static_cast<float>(i)) * kDegree;
            CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - 6.0f, status.z);
            e.animIndex = 6;
            e.mirror = i >= 2 ? 1 : 0;
            e.vx = 4.0f * std::sin(c);
            e.vz = 0.96f * std::cos(c);
            e.scaleX = e.scaleY = 0.0f;
            e.scaleStepX = e.scaleStepY = 0.1f;
            e.scaleMaxX = e.scaleMaxY = 0.75f;
            e.life = 24;
            e.fadeStart = 10;
            world.AddEffect(e);
        }
        CharaEffectSpec ring = MoveKit::SheetEffect(record, status.x, 0.0f, status.z - 5.0f);
        ring.animIndex = 5;
        ring.mirror = 1;
        ring.latePass = 1;
        ring.scaleX = ring.scaleY = 0.0f;
        ring.scaleStepX = 0.18f;
        ring.scaleStepY = 0.04f;
        ring.life = 16;
        ring.fadeStart = 8;
        world.AddEffect(ring);
        const int rating = record.param.ratings[kRatingAttack];
        AttackData* a = NewOwnAttack(record, status);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * 2.0f;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->attackId = static_cast<uint16_t>(scratch[kHopId]);
        a->launch = 1;
        a->pushFromCentre = 1;
        a->shotFlag = 1;  // it reaches bodies other attacks pass by
        a->burstPoints = 6;
        a->x1 = status.x - 50.0f;
        a->x2 = status.x + 50.0f;
        // The box reaches 1000 above her and ends at her feet, so it also covers bodies high in
        // the air.
        a->y1 = status.y - 1000.0f;
        a->y2 = status.y;
        a->z1 = status.z - 20.0f;
        a->z2 = status.z + 19.0f;
        a->knockBackX = 4.0f;
        a->knockBackY = -1.8f;
        a->effectKind = 0;
        AttackList::GetInstance()->Add(a);
    }
    // The vertical word needs no change here: landing set it to 0 before this phase could begin.
    SetScratchFloat(10, Vx() * 0.8f);
    HopMove(record, status, false);
}

void UvoAction::HopMove(CharaData& record, CharaStatus& status, bool land)
{
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    q.fullHeight = status.airborne;
    // A changed q.vx means a wall stopped the sideways move. This frame still uses the query's
    // velocity; the rebound, 8 becoming -6 for instance, is stored for the next one.
    if (CharaWorld::Get().HitWalls(q) && q.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    if (land && status.airborne != 0 && CheckGround(q, status)) {
        status.airborne = 0;
        SetScratchFloat(11, 0.0f);
    }
    AddMove(status, q);
    record.SetStatus(status);
    UpdateAttachments(record);
}
