// Character 20's moves: the jumping kick, the judgement stance with its pulses, rings, thunder and pillars.
#include "moves/TarnwispAction.h"

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/WispThunde.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/DashStart.h"
#include "moves/SheetEffect.h"

// Runs a jumping kick and a long ground stance, the stance being reached from the second attack. A
// call with a real newState sets the move up, and calls with -1 carry it on, timed by
// status.stateFrame. What must last between frames, such as the attack id and the animation
// speed-up, sits in the scratch words. Each handler changes a local status and stores it at the
// end, except where the shared movement step returns false.
void TarnwispAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    // Must be read before BeginSpecial enters the new state, or the jump she came from is lost.
    const bool highJump = record.status.state == kStateRunJump;
    if (BeginSpecial(record, status, newState, 44, kEntryKeepVelocity)) {
        scratch[kFromHighJump] = highJump ? 1 : 0;
        scratch[kId] = MoveKit::NewAttackId();
    }
    ApplyFall();
    if (!SpecialFallFrame(record, status, true)) return;
    const int f = status.stateFrame;
    // The ten frames 11 to 20 each post a new box under the id taken on entry, so together they
    // count as one kick.
    if (f >= 11 && f <= 20) {
        const int rating = record.param.ratings[0];
        MoveKit::MoveAttack kick;
        kick.id = scratch[kId];
        // Gives 3.4 out of a run jump and 3.0 otherwise.
        kick.factor = (scratch[kFromHighJump] != 0 ? 1.7f : 1.5f) * 2.0f;
        // A higher rating shortens the stun: rating 3 gives 10, rating 6 gives 4.
        kick.fixedStun = (8.0f - static_cast<float>(rating)) * 2.0f;
        kick.x1 = 15.0f;
        kick.x2 = 63.0f;
        kick.y1 = -68.0f;
        kick.y2 = -17.0f;
        kick.launch = 1;
        kick.effectKind = 1;
        kick.knockBackX = 1.0f;
        kick.knockBackY = -3.0f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, kick);
        a->hitSound = 54;
        AttackList::GetInstance()->Add(a);
        if (f == 11) MoveKit::PlaySE(4);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void TarnwispAction::StateAttackA2(CharaData& record, int newState)
{
    // Forward held on entering the second attack: the judgement stance instead.
    if (newState != -1 && MoveKit::IsMainBody(record.status) && (record.inputHistory[0] & ForwardBit(record.status)) != 0) {
        // A null body list is enough here, because the stance reads the list only on kThunderFrame
        // and tests it first.
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateAttackA2(record, newState);
}

void TarnwispAction::StateSpecial58(CharaData& record, int newState, CharaData* records)
{
    CharaStatus status;
    if (newState != -1) {
        // The dash is read before BeginSpecial and stored after it, so that setting up the state
        // cannot wipe the slide.
        const DashStart dash = DashStart::Read(record);
        BeginSpecial(record, status, newState, 45);
        dash.Store(*this);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= kStanceEnd) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // Mashing A speeds the animation up, never the timeline.
    if (f >= 3 && f <= 59 && Pressed(record.inputHistory.data(), 0, kInputA) && scratch[kSpeedUp] < 4) ++scratch[kSpeedUp];
    // The bonus is added on every frame, not once per press: after three presses the timer gains 3
    // extra each frame, up to 4. The reset on frame 60 comes after this line, so motion 46 starts
    // from 0 at normal speed.
    if (scratch[kSpeedUp] != 0) status.motionTimer = static_cast<uint16_t>(status.motionTimer + scratch[kSpeedUp]);
    if (f == 60) {
        status.motion = 46;
        status.motionTimer = 0;
        scratch[kSpeedUp] = 0;
    }
    float vx = 0.0f, vz = 0.0f;
    DashStart::Slide(*this, status, vx, vz);
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    // Nine pulses on frames 6, 12 and so on to 54, then one on 100, the last before the thunder.
    // The box is wide but only 10 high, so it catches what is near the ground.
    if ((f >= 6 && f <= 54 && f % 6 == 0) || f == 100) {
        MoveKit::MoveAttack pulse;
        pulse.id = 0;
        pulse.fixedDamage = 2.0f;
        pulse.fixedStun = 6.0f;
        pulse.hitRule = 5;
        pulse.x1 = -70.0f;
        pulse.x2 = 70.0f;
        pulse.y1 = -10.0f;
        pulse.y2 = 0.0f;
        pulse.z1 = -26.0f;
        pulse.z2 = 25.0f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, pulse);
        a->heavyStun = 1;
        AttackList::GetInstance()->Add(a);
    }
    CharaWorld& world = CharaWorld::Get();
    // Five rings, on frames 0 to 48. Each starts at scale 0 and over its 30 frames grows to about
    // 1.35 wide and 0.3 high, which makes it lie flat on the ground.
    if (f <= 48 && f % 12 == 0) {
        CharaEffectSpec ring = MoveKit::SheetEffect(record, status.x, 0.0f, status.z - 5.0f);
        ring.sheets = record.effectSets[1].get();
        ring.mirror = 1;
        ring.latePass = 1;
        ring.scaleX = ring.scaleY = 0.0f;
        ring.scaleStepX = 0.045f;
        ring.scaleStepY = 0.01f;
        ring.life = 30;
        ring.fadeStart = 10;
        world.AddEffect(ring);
    }
    if (f == kThunderFrame) {
        // The null test sits in the loop condition, so without a list the bolts are left out but
        // the six pillars below still come.
        for (int i = 0; records != nullptr && i < CharaManager::kBodies; ++i) {
            const CharaStatus& t = records[i].status;
            // State and distance along x decide; depth is not tested.
            if (t.state != kStateHitStun2 || t.x < status.x - kThunderReach || t.x > status.x + kThunderReach) continue;
            CharaEffectSpec bolt = MoveKit::SheetEffect(record, t.x, 24.0f, t.z + 8.0f);
            bolt.drawFlags = 5;
            bolt.life = 28;
            bolt.fadeStart = 20;
            bolt.seSlot = 24;
            bolt.seFrame = 4;
            world.AddEffect(bolt);
            // Shifts the box one unit towards her, so that pushFromCentre throws the target away
            // from her. With her at 100 and the target at 80, the box runs from 21 to 141; its
            // centre is 81 and the target lies on the far side.
            const float s = t.x <= status.x ? 1.0f : -1.0f;
            auto* a = new AttackData;
            a->ownerTeam = static_cast<uint16_t>(record.param.team);
            a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
            a->damage = 48.0f;
            a->counterBonus = 6.0f;
            a->strength = 2;
            a->attackFacing = 0;
            a->counterProof = 1;
            a->launch = 1;
            a->pushFromCentre = 1;
            a->dropsItem = 1;
            a->burstPoints = 4;
            a->x1 = t.x - 60.0f + s;
            a->x2 = t.x + 60.0f + s;
            // A fixed height range, not taken from t.y, so the column also reaches a body high in
            // the air.
            a->y1 = -1000.0f;
            a->y2 = 50.0f;
            a->z1 = t.z - 32.0f;
            a->z2 = t.z + 32.0f;
            a->knockBackX = 2.1f;
            a->knockBackY = -6.0f;
            AttackList::GetInstance()->Add(a);
        }
        for (int i = 0; i < 6; ++i) {
            // Angles 30, 90, 150, 210, 270 and 330 on an ellipse flattened in depth. The first
            // pillar stands at x + 48, z + 27.4, the second at x + 96, z + 0. The first three are
            // on the side of larger x, hence the facing chosen by i < 3.
            const float a = static_cast<float>(30 + 60 * i) * MoveKit::kDegree;
            auto b = std::make_unique<WispThunde>();
            b->x = status.x + std::sin(a) * 96.0f;
            b->y = status.y;
            b->z = status.z + std::cos(a) * 31.68f;
            b->kind = BulletArmsClass::kProjectileKind;
            b->damage = 48.0f;
            b->strength = 2;
            b->bodyBox = {-60, -1000, 60, 50};
            b->owner = static_cast<uint16_t>(record.param.team);
            b->owner2 = static_cast<uint16_t>(record.param.subBody);
            // One id per pillar, so a hit by one is not taken for a hit by another.
            b->attackId = AttackList::GetInstance()->NextId();
            b->pushFromCentre = 1;
            b->moving = 1;
            b->attacking = 1;
            b->specialThrow = 1;
            b->facing = i < 3 ? 1 : 0;
            b->drawMode = 5;
            b->animation = 0;
            b->effectSet = record.effectSets[0].get();
            b->serial = ArmsList::GetInstance()->TakeSerial();
            // Ownership passes to the list and b is empty afterwards, so every field has to be set
            // above.
            ArmsList::GetInstance()->Add(std::move(b));
        }
    }
    if (f == 91 || f == 116) MoveKit::PlaySE(3);
    record.SetStatus(status);
}
