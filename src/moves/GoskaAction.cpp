// Character 16's straight shot, the sky shot that marks an opponent, and the marks with their falling arrows.
#include "moves/GoskaAction.h"

#include <memory>

#include "arms/ArmsList.h"
#include "arms/SoyuzL1ArmsClass.h"
#include "arms/ValiantBArmsClass.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/SoundManager.h"

namespace {

using MoveKit::kDegree;

// Fires projectiles from two states and keeps a mark on each opponent it has caught. State 64
// shoots a level arrow on a fixed frame. The target command looks for an opponent this team has
// just blown away, marks it and starts state 57, whose rocket flies up. PostAction then advances
// each mark apart from the current state: it draws the mark on the floor under the body, waits for
// that body to start a jump, and after a delay drops a rocket on it, or lets the mark lapse. The
// per-body arrays for mark, age, drop count and timeout are reset together when a mark ends.
constexpr int kShot = 64, kSkyShot = 57;
constexpr float kQuarterTurn = 1.570795f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// The arrow and rockets' shared launch: kind, box, flight, drawing and the list's serial.
template <class T>
std::unique_ptr<T> Projectile(const EffectSet* sheet, float damage, uint16_t strength, ArmsRect box, int16_t anim,
                              uint8_t facing)
{
    // Position, speed, attack id and owner are left to the caller. The effect set is only
    // borrowed, and each call uses up one serial of the list, so build only what will be added.
    auto o = std::make_unique<T>();
    o->kind = BulletArmsClass::kProjectileKind;
    o->damage = damage;
    o->strength = strength;
    o->bodyBox = box;
    o->moving = 1;
    o->attacking = 1;
    o->specialThrow = 1;
    o->animation = anim;
    o->facing = facing;
    o->transform.scaleX = o->transform.scaleY = 0.45f;
    o->transform.pivotX = 126.0f;
    o->transform.pivotY = 94.0f;
    o->effectSet = sheet;
    o->serial = ArmsList::GetInstance()->TakeSerial();
    return o;
}

constexpr ArmsRect kArrowBox{-38, -2, 0, 2};
constexpr ArmsRect kRocketBox{-26, -24, 26, 24};

}  // namespace

GoskaAction::GoskaAction() = default;

// ---- The straight shot ----

void GoskaAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The run is read before BeginSpecial starts the new state, so a shot out of a run can
        // slide on with the speed it had.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, kShot, 44);
        scratch[kRunStop] = run.k;
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kAttackId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    const int f = status.stateFrame;
    if (f >= 45) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    const bool sliding = Sliding(status, scratch[kRunStop]);
    // A false result ends the frame here: no sound, no arrow and no status written back.
    if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vz() : 0.0f, true)) return;
    if (f == 1) PlaySE(50);
    // Fired on this single frame with the id taken at entry. After the move into the list the
    // pointer is empty, so every field has to be set before that.
    if (f == 13) {
        auto arrow = Projectile<ValiantBArmsClass>(record.effectSets[0].get(), 21.0f, 2, kArrowBox, 0, status.facing);
        arrow->attackId = static_cast<uint16_t>(scratch[kAttackId]);
        arrow->owner = static_cast<uint16_t>(record.param.team);
        arrow->owner2 = static_cast<uint16_t>(record.param.subBody);
        arrow->x = MoveKit::Forward(status, 4.0f) + status.x;
        arrow->y = status.y - 46.0f;
        arrow->z = status.z - 1.0f;
        arrow->vx = MoveKit::Forward(status, 19.0f);
        ArmsList::GetInstance()->Add(std::move(arrow));
    }
    if (f == 14) {
        SoundManager::GetInstance()->StopSE(50);
        PlaySE(51);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Marking ----

int GoskaAction::CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    if (!MoveKit::SpecialGate(record, status) || status.airborne != 0) return -1;
    if ((history[0] & kInputUp) == 0 || !PressedRecently(history, kInputA)) return -1;
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < kBodies; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other->param.team == record.param.team) continue;
        const CharaStatus& s = other->status;
        // The body must be flying from a blow by this team, and the flag for its slot must be set
        // in the caller's own status as well.
        if (s.state != kStateBlownAway || s.lastAttackerTeam != static_cast<uint16_t>(record.param.team)) continue;
        if (status.hitTeamFlags[i] == 0) continue;
        // Only the first match in slot order is marked. Marking a body again renews the timeout,
        // while its age and a drop already counting go on.
        marked[i] = 1;
        markTimeout[i] = kMarkFrames;
        return kSkyShot;
    }
    return -1;
}

void GoskaAction::StateSpecial57(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // No id of its own: the rocket carries the word as it stands, 0.
        BeginSpecial(record, status, kSkyShot, 45, kEntryKeepWord0);
    } else {
        BeginSpecial(record, status, -1, 45);
    }
    // No move is made in this state, so the body shoots from where it stands.
    const int f = status.stateFrame;
    if (f >= 31) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (f == 1) PlaySE(50);
    if (f == 11) {
        SoundManager::GetInstance()->StopSE(50);
        PlaySE(51);
    }
    if (f == 12) {
        auto rocket = Projectile<SoyuzL1ArmsClass>(record.effectSets[0].get(), 25.0f, 3, kRocketBox, 1, status.facing);
        rocket->attackId = static_cast<uint16_t>(scratch[kAttackId]);
        rocket->owner = static_cast<uint16_t>(record.param.team);
        rocket->owner2 = static_cast<uint16_t>(record.param.subBody);
        rocket->x = status.x + MoveKit::Forward(status, 4.0f);
        rocket->y = status.y - 46.0f;
        rocket->z = status.z - 1.0f;
        rocket->vy = -19.0f;
        // The quarter turn changes sign with the facing, because the sprite is mirrored; the
        // falling rocket in AdvanceMark uses the opposite signs.
        rocket->transform.angle = status.facing != 0 ? -kQuarterTurn : kQuarterTurn;
        rocket->colour = 0xFAFAFAFA;
        ArmsList::GetInstance()->Add(std::move(rocket));
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The marks ----

void GoskaAction::PostAction(CharaData& record)
{
    // Slots without a mark are skipped, so their counters stay at 0.
    for (int i = 0; i < kBodies; ++i)
        if (marked[i] != 0) AdvanceMark(record, i);
    MoveSetAction::PostAction(record);
}

void GoskaAction::AdvanceMark(const CharaData& record, int i)
{
    CharaStatus s;
    CharaManager::GetInstance()->GetStatus(s, i);
    // The target's own jump starts the count. It is raised at the end of this same call, so the
    // rocket drops kDropFrames - 1 calls after the jump start.
    if (dropCount[i] == 0 && s.state == kStateJumpStart) dropCount[i] = 1;
    const bool fires = dropCount[i] >= kDropFrames;
    // The timeout is tested at 1, before it is lowered, so the last call can still draw the fading
    // mark.
    const bool lapses = markTimeout[i] == 1;
    // The mark is redrawn each call with a life of one frame; the last one stays for 15 frames and
    // fades out.
    const int16_t life = fires || lapses ? 15 : 1;
    // Fades in by 15 per call: 0 on the first, 150 at age 10, full from age 17.
    const int alpha = markAge[i] * 15 > 255 ? 255 : markAge[i] * 15;
    StageMoveQuery probe;
    probe.SetDownRay(s.x, s.y, s.z);
    CharaWorld& world = CharaWorld::Get();
    // Without a floor under the body the mark is not drawn, but the counters run on and the rocket
    // still falls.
    if (world.LandOnFloor(probe)) {
        for (int k = 0; k < 3; ++k) {
            CharaEffectSpec e = MoveKit::SheetEffect(record, s.x, 0.0f, s.z - 4.0f);
            e.animIndex = static_cast<int16_t>(9 + k);
            e.mirror = 1;
            e.life = life;
            e.fadeStart = 1;
            e.latePass = 1;
            e.scaleX = 1.0f;
            e.scaleY = 0.34f;
            e.colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
            if (k > 0) {
                // The first layer stands still and the other two turn against each other by one
                // degree per call. The spin keeps them turning during the final fade, when no new
                // ones are added.
                const float turn = k == 1 ? 1.0f : -1.0f;
                e.angle = turn * static_cast<float>(markAge[i]) * kDegree;
                e.spin = turn * kDegree;
                e.pivotX = e.pivotY = 62.0f;
                e.transformOrder = 1;
            }
            world.AddEffect(e);
        }
    }
    // Tested apart from the timeout, so a mark that lapses on the same call still drops its
    // rocket.
    if (fires) {
        // The falling arrow belongs to nobody: it hits whoever stands under it.
        auto rocket = Projectile<SoyuzL1ArmsClass>(record.effectSets[0].get(), 46.0f, 3, kRocketBox, 1, s.facing);
        rocket->attackId = static_cast<uint16_t>(MoveKit::NewAttackId());
        rocket->x = s.facing != 0 ? s.x + 4.0f : s.x - 4.0f;
        // Aimed at where the body is now, not where it was marked. From 180 units up at 19 per
        // frame it takes between nine and ten frames to come down to that height.
        rocket->y = s.y - 180.0f;
        rocket->z = s.z + 1.0f;
        rocket->vy = 19.0f;
        rocket->transform.angle = s.facing != 0 ? kQuarterTurn : -kQuarterTurn;
        rocket->colour = 0xFAFAFAFA;
        ArmsList::GetInstance()->Add(std::move(rocket));
    }
    ++markAge[i];
    if (dropCount[i] != 0) ++dropCount[i];
    if (markTimeout[i] != 0) --markTimeout[i];
    // Comes after the counting above, so the slot is left with zeros and a new mark starts from
    // age 0.
    if (fires || lapses) {
        marked[i] = 0;
        markAge[i] = 0;
        dropCount[i] = 0;
        markTimeout[i] = 0;
    }
}
