// Character 36's lunge: the gathering light, the glowing orb, the pulling strike, the rays and the hop back.
#include "moves/GhelvaneAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/GemrayBullet.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Runs one special state, 64, in two phases that share the scratch words. A down-down command
// starts it on the ground, and the first phase then goes by frame number: light gathers, the body
// dashes, a strike box is out and an orb glows. CheckOwnHit looks up hits by the strike's attack
// id; a hit raises the damage factor, rewinds the frame count and switches the phase word, so the
// state method goes on with the rays and the backward hop. A lunge that hits nothing runs out its
// frames and ends in the standing state.
constexpr float kDegree = 0.01745328f;

constexpr int16_t kLungeEnd = 93;
constexpr int16_t kDashFrame = 33;
constexpr int16_t kBrakeFrom = 52;
constexpr int16_t kStrikeFrom = 33, kStrikeTo = 49;
constexpr int16_t kLightFrom = 3, kLightTo = 19;
constexpr int16_t kOrbFrom = 30, kOrbTo = 51;
constexpr float kDash = 14.0f;
constexpr float kBrake = 0.64f;
constexpr float kChestY = 43.0f;
constexpr float kRingRadius = 30.0f;

bool LungeStartState(int32_t state)
{
    return state == kStateStand || state == kStateWalk || state == kStateRun || state == kStateRunStop;
}

}  // namespace

int GhelvaneAction::CheckSpecialCommand(CharaData& /*record*/, CharaStatus& status, const uint16_t* history,
                                        int requested)
{
    if (!MoveKit::IsMainBody(status)) return -1;
    // The lunge starts only on the ground from stand, walk, run or run stop; elsewhere the command
    // is not taken, so the current state keeps its frame.
    if (status.airborne != 0 || !LungeStartState(status.state)) return -1;
    return CheckDownDownCommand(status, history, requested, 1);
}

// A newState other than -1 enters the state, -1 carries it on. The start condition is tested again
// on the record, because the local status is not filled before BeginSpecial; a refused entry
// returns with nothing changed.
void GhelvaneAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        if (record.status.airborne != 0 || !LungeStartState(record.status.state)) return;
        BeginSpecial(record, status, newState, record.heldArms != nullptr ? 46 : 44);
        SetVelocity(0.0f, 0.0f, 0.0f);
        // Taken once per lunge: the strike boxes of all its frames and the rays carry this id, and
        // CheckOwnHit finds the hit by it.
        scratch[kAttackId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
    } else {
        BeginSpecial(record, status, newState, 0);
    }
    if (scratch[kPhase] == 0)
        Lunge(record, status);
    else
        FollowUp(record, status);
}

void GhelvaneAction::Lunge(CharaData& record, CharaStatus& status)
{
    const int16_t f = status.stateFrame;
    if (f >= kLungeEnd) {
        StateStand(record, kStateStand);
        return;
    }
    float vx = Vx();
    if (f == kDashFrame) vx = MoveKit::Forward(status, kDash);
    // The product is stored again by SetVelocity, so the brake compounds: 14 up to frame 51, 8.96
    // at 52, about 5.73 at 53.
    if (f >= kBrakeFrom) vx *= kBrake;
    SetVelocity(vx, 0.0f, 0.0f);
    if (!SpecialGroundMove(record, status, vx, 0.0f, true)) return;

    // One box for each of these 17 frames, all under the same id. It also reaches 20 units behind
    // the body.
    if (f >= kStrikeFrom && f <= kStrikeTo) {
        MoveKit::MoveAttack strike;
        strike.id = scratch[kAttackId];
        strike.factor = power;
        strike.x1 = -20.0f;
        strike.x2 = 50.0f;
        strike.y1 = -90.0f;
        strike.y2 = 0.0f;
        strike.launch = 1;
        strike.effectKind = 1;
        strike.knockBackX = -0.1f;
        strike.knockBackY = -1.6f;
        strike.oppositeFacing = true;  // the victim is pulled towards her
        PostAttack(record, status, strike)->ignoreDefence = 1;
    }
    if (f == kDashFrame + 1) SoundManager::GetInstance()->PlaySE(70, 0);
    if (f >= kLightFrom && f <= kLightTo) GatherLight(record, status);
    if (f >= kOrbFrom && f <= kOrbTo) GlowingOrb(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void GhelvaneAction::GatherLight(const CharaData& record, const CharaStatus& status)
{
    // Each streak starts 79 units from the chest at a random angle and flies inwards at 6 per
    // frame. In its 13 frames it covers 78 units, so it ends just short of the centre.
    for (int k = 0; k < 2; ++k) {
        const int degrees = GameRandom::Next() % 360;
        const float a = static_cast<float>(degrees) * kDegree;
        const float s = std::sin(a), c = std::cos(a);
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.x + 79.0f * s, status.y - kChestY - 79.0f * c, status.z + 0.1f);
        e.animIndex = 1;
        e.mirror = status.facing;
        e.vx = -6.0f * s;
        e.vy = 6.0f * c;
        e.angle = a;
        e.pivotX = 4.0f;
        e.pivotY = 38.0f;
        e.scaleStepY = -1.0f / 13.0f;
        e.life = 13;
        e.fadeIn = 7;
        e.fadeInPeak = 255;
        e.fadeStart = 13;
        CharaWorld::Get().AddEffect(e);
    }
}

void GhelvaneAction::GlowingOrb(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    // Brightness climbs by 22 a frame to 128, then falls by 22 from frame 46: 22 at frame 31, 128
    // from 36 to 45, 106 at 46, 18 at 50. Frames 30 and 51 give 0 and -4 and draw nothing.
    const int g = f <= 45 ? std::min((f - kOrbFrom) * 22, 128) : 1118 - 22 * f;
    if (g <= 0) return;
    const uint32_t grey = static_cast<uint32_t>(g);
    // One orb sits on the chest and six on a ring around it, at 30, 90 and so on to 330 degrees.
    // Each lives one frame and is added anew, so the group follows the body.
    for (int k = 0; k < 7; ++k) {
        float px = status.x, py = status.y - kChestY;
        if (k > 0) {
            const float b = static_cast<float>(30 + 60 * (k - 1)) * kDegree;
            px += kRingRadius * std::cos(b);
            py += kRingRadius * std::sin(b);
        }
        CharaEffectSpec e = MoveKit::SheetEffect(record, px, py, status.z + 0.1f);
        e.animIndex = 0;
        e.life = 1;
        e.fadeStart = 1;
        e.pivotX = 44.0f;
        e.pivotY = 44.0f;
        e.scaleX = 0.75f;
        e.scaleY = 0.75f;
        e.colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
        CharaWorld::Get().AddEffect(e);
    }
}

void GhelvaneAction::CheckOwnHit(CharaData& record)
{
    // The phase test lets one lunge raise the factor only once, however many of its boxes connect.
    if (record.status.state == 64 && scratch[kPhase] == 0) {
        uint16_t hits[3];
        MoveKit::OwnAttackHit(scratch[kAttackId], hits);
        if (hits[0] != kNoEntry || hits[1] != kNoEntry || hits[2] != kNoEntry) {
            // Raised before the rays are fired, so they already use the new factor: after the
            // first hit the strike was worth 1.0 and the rays 1.32. The thirteenth hit reaches the
            // cap.
            power = std::min(power + kPowerStep, kPowerCap);
            CharaStatus status;
            record.GetStatus(status);
            SetScratchFloat(10, 0.0f);
            scratch[kPhase] = 1;
            status.motion = record.heldArms != nullptr ? 47 : 45;
            status.stateFrame = 0;
            status.motionTimer = 0;
            status.attacking = 0;
            record.SetStatus(status);
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}

// The air block comes before the frame steps, so the hop set up on frame 5 starts moving on the
// next call.
void GhelvaneAction::FollowUp(CharaData& record, CharaStatus& status)
{
    const int16_t f = status.stateFrame;
    if (status.airborne != 0) {
        ApplyFall();
        float vx = Vx();
        float vy = Vy();
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, vx, vy, 0.0f);
        // Only a changed vx counts as a wall. The reversed speed, for example 4 turned into -3, is
        // stored for the next frame; this frame moves by the query.
        if (CharaWorld::Get().HitWalls(query) && query.vx != vx) {
            vx *= -0.75f;
            BumpWall(status, 1, 1, 1);
        }
        if (CheckGround(query, status)) {
            status.airborne = 0;
            vx = 0.0f;
            vy = 0.0f;
        }
        SetVelocity(vx, vy, 0.0f);
        AddMove(status, query);
    }
    if (f == 1) FireRays(record, status);
    if (f == 5) {
        SetForwardVelocity(status, -4.0f, -3.0f);
        status.airborne = 1;
    }
    // A body still in the air at frame 40 stays in this state until it lands.
    if (f >= 40 && status.airborne == 0) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void GhelvaneAction::FireRays(const CharaData& record, const CharaStatus& status)
{
    const float basePower = static_cast<float>(GetAttackPower(record.param.ratings[kRatingAttack], status, 0, 0));
    ArmsList* list = ArmsList::GetInstance();
    for (int k = 0; k < 7; ++k) {
        auto* ray = new GemrayBullet;
        // With a factor of 1.32, each ray deals 2.64 times the base attack power.
        ray->damage = 2.0f * basePower * power;
        ray->attackId = static_cast<uint16_t>(scratch[kAttackId]);
        ray->x = status.x;
        ray->y = status.y - kChestY;
        ray->z = status.z + 0.1f;
        if (k > 0) {
            // The same angles as the orb's ring, so the rays leave from where the orbs were drawn.
            const float c = static_cast<float>(-30 + 60 * k) * kDegree;
            ray->x += kRingRadius * std::cos(c);
            ray->y += kRingRadius * std::sin(c);
        }
        ray->vx = MoveKit::Forward(status, kDash);
        ray->facing = status.facing;
        ray->owner = static_cast<uint16_t>(record.param.team);
        ray->owner2 = static_cast<uint16_t>(record.param.subBody);
        ray->serial = list->TakeSerial();
        // A borrowed pointer: the record's effect set has to outlive the ray.
        ray->effectSet = record.effectSets[0].get();
        list->Add(ray);
    }
}
