// Character 38's fist from the sky, the pose that adds a charge, and the stock icons.
#include "moves/MorveshAction.h"

#include <algorithm>
#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"

namespace {

// Runs a fist that acts apart from its owner's states: PostAction steps it, and it starts when a
// charge is in stock, the cooldown is over and FindFlyingVictim gives a target. Fist spends the
// charge and fixes the start point, facing and attack id; FistFrame then draws, swings and strikes
// from these until the age reaches 40. Charges come from StateSpecial64, the state
// CheckTargetCommand asks for. Stock, fistAge and fistActive carry this between frames, and
// DrawGauge shows the stock.
constexpr float kDegree = 0.01745328f;
constexpr float kFistHeight = -210.0f;
constexpr float kFistLead = 20.0f;
constexpr int16_t kSwingFrom = 10, kSwingTo = 19, kImpact = 21;
// Ten swing frames, ages 10 to 19, drop the fist by 15 each, so it goes from -210 to -60 and rests
// there before the impact at 21.
constexpr float kSwingDrop = 15.0f, kSwingStep = 4.0f;
constexpr float kReach = 53.0f;
constexpr float kTilt = 34.0f;
constexpr int16_t kPoseEnd = 42;

}  // namespace

// Does not stop at a match, so with bodies 1 and 3 both flying the answer is 3. lastAttackerTeam
// names a team, not a body, which is why hitByHer also looks at her own hitTeamFlags.
int MorveshAction::FindFlyingVictim(const CharaData& record, bool hitByHer)
{
    CharaManager* cm = CharaManager::GetInstance();
    const int16_t team = record.param.team;
    int found = -1;
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other->param.team == team) continue;
        const CharaStatus& o = other->status;
        if (o.active == 0 || o.state != kStateBlownAway || o.lastAttackerTeam != static_cast<uint16_t>(team)) continue;
        if (hitByHer && record.status.hitTeamFlags[i] == 0) continue;
        found = i;
    }
    return found;
}

int MorveshAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

// Returns the pose's state or -1. The victim must be one she hit herself, a stricter test than in
// Fist, where a hit by her team is enough.
int MorveshAction::CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    if (!MoveKit::IsMainBody(status) || status.airborne != 0 || record.heldArms != nullptr) return -1;
    if (status.carried != -1 || status.attackLock > 0) return -1;
    if ((history[0] & kInputDown) == 0 || !PressedRecently(history, kInputA)) return -1;
    return FindFlyingVictim(record, true) >= 0 ? 64 : -1;
}

void MorveshAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart dash = TakeRunStart(record);
        BeginSpecial(record, status, newState, 44);
        // Written after BeginSpecial, which goes through EnterState and, with no keep flag given,
        // does not put the velocity words back.
        SetVelocity(dash.vx, 0.0f, dash.vz);
        scratch[kRunStop] = dash.k;
        scratch[1] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, newState, 0);
    }
    // One charge per pose, given on frame 1, so a later interruption does not take it back; at a
    // stock of 4 the sum of 5 is cut to 4.
    if (status.stateFrame == 1) stock = std::min<uint16_t>(static_cast<uint16_t>(stock + 1), kStockMax);
    if (status.stateFrame == 5) {
        // Negative y is up, so this starts a small hop. Only word 11 is set here; the run-start
        // speed in words 10 and 12 carries on into the air.
        SetScratchFloat(11, -1.0f);
        status.airborne = 1;
    }
    // Airborne frames end in this branch, so the frame 42 test below waits until she has landed.
    if (status.airborne != 0) {
        ApplyFall();
        LandingAirFrame(status, true);
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    if (status.stateFrame >= kPoseEnd) {
        StateStand(record, kStateStand);
        return;
    }
    const bool moving = Sliding(status, scratch[kRunStop]);
    // False means a wall crash or a drop off the floor has already put the record in another
    // state; storing the local status now would overwrite it.
    if (!SpecialGroundMove(record, status, moving ? Vx() : 0.0f, moving ? Vz() : 0.0f, true)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

void MorveshAction::PostAction(CharaData& record)
{
    Fist(record);
    CharaGrappleAction::PostAction(record);
}

// One launch follows another after 100 calls at the earliest: ages 0 to 39, then 60 counts from
// -60 up to 0. The cooldown also runs with an empty stock, and once it is over a charge without a
// target simply waits.
void MorveshAction::Fist(CharaData& record)
{
    const CharaStatus& status = record.status;
    if (fistActive == 0) {
        if (stock > 0 && fistAge >= 0) {
            const int target = FindFlyingVictim(record, false);
            if (target >= 0) {
                const CharaStatus& t = CharaManager::GetInstance()->GetData(target)->status;
                fistTarget = static_cast<int16_t>(target);
                --stock;
                // The target's place is read this once, so the fist does not follow it. Facing
                // right, a target at 300 gives a start at 280, and the swing then carries the fist
                // about 38 forwards.
                fistPos[0] = t.x + (status.facing != 0 ? -kFistLead : kFistLead);
                fistPos[1] = kFistHeight;
                fistPos[2] = t.z;
                fistAge = 0;
                fistActive = 1;
                fistFacing = status.facing;
                fistAttackId = AttackList::GetInstance()->NextId();
            }
        } else {
            ++fistAge;
        }
    }
    if (fistActive != 0) FistFrame(record);
}

void MorveshAction::FistFrame(const CharaData& record)
{
    const int n = fistAge;
    const bool right = fistFacing != 0;
    // The fade-in reaches 250 at age 10. Without the cap, the 275 of age 11 would wrap to 19 in
    // the colour's top byte.
    const int g = std::min(25 * n, 255);
    const float o = right ? kReach : -kReach;
    float degrees = right ? -kTilt : kTilt;
    // Turns towards level by 5 degrees a frame and stops there: facing right, age 10 gives -34,
    // age 16 gives -4, and the 1 of age 17 is cut to 0.
    if (n >= kSwingFrom)
        degrees = right ? std::min(5.0f * static_cast<float>(n - 10) - kTilt, 0.0f)
                        : std::max(kTilt - 5.0f * static_cast<float>(n - 10), 0.0f);
    const float a = degrees * kDegree;
    if (n >= kSwingFrom && n <= kSwingTo) {
        fistPos[1] += kSwingDrop;
        fistPos[0] += right ? kSwingStep * std::cos(a) : -kSwingStep * std::cos(a);
    }
    CharaWorld& world = CharaWorld::Get();
    CharaEffectSpec fist = MoveKit::SheetEffect(record, fistPos[0], fistPos[1], fistPos[2]);
    fist.animIndex = 2;
    fist.mirror = fistFacing;
    fist.pivotX = 127.0f + o;
    fist.pivotY = 74.0f;
    fist.angle = a;
    fist.life = 2;
    fist.fadeStart = 2;
    fist.colour = static_cast<uint32_t>(g) << 24 | 0xFFFFFFu;
    fist.fadeFromGrey = static_cast<uint32_t>(g);
    world.AddEffect(fist);
    if (n < 20) {
        CharaEffectSpec trail = MoveKit::SheetEffect(record, fistPos[0] + o, fistPos[1], fistPos[2]);
        trail.animIndex = 3;
        trail.mirror = fistFacing;
        trail.pivotX = 74.0f;
        trail.pivotY = 74.0f;
        trail.angle = a;
        trail.life = 22;
        trail.fadeStart = 1;
        trail.colour = static_cast<uint32_t>(g / 2) << 24 | 0xFFFFFFu;
        trail.fadeFromGrey = static_cast<uint32_t>(g / 2);
        world.AddEffect(trail);
    }
    if (n == kImpact) Impact(record, fistPos[0] + o, fistPos[1], fistPos[2]);
    // A new record is posted at each age from 10 to 39, the resting frames included, and all share
    // the id taken at launch. The box moves with fistPos and ends at y -20 to -4.
    if (n >= kSwingFrom) {
        auto* strike = new AttackData;
        strike->damage = 12.0f;
        strike->counterBonus = 6.0f;
        strike->launch = 1;
        strike->flyingKind = 1;
        strike->hitRule = 3;
        strike->ownerTeam = static_cast<uint16_t>(record.param.team);
        strike->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
        strike->attackFacing = fistFacing;
        strike->attackId = fistAttackId;
        strike->x1 = right ? fistPos[0] + 16.0f : fistPos[0] - 72.0f;
        strike->x2 = right ? fistPos[0] + 72.0f : fistPos[0] - 16.0f;
        strike->y1 = fistPos[1] + 40.0f;
        strike->y2 = fistPos[1] + 56.0f;
        strike->z1 = fistPos[2] - 18.0f;
        strike->z2 = fistPos[2] + 17.0f;
        strike->effectKind = 1;
        strike->knockBackX = 0.2f;
        strike->knockBackY = 15.0f;  // downwards
        strike->bounceSpeed = -5.0f;
        AttackList::GetInstance()->Add(strike);
    }
    ++fistAge;
    if (fistAge >= kFistLife) {
        fistAge = kFistCooldown;
        fistActive = 0;
    }
}

void MorveshAction::Impact(const CharaData& record, float x, float y, float z)
{
    SoundManager::GetInstance()->PlaySE(34, 0);
    CharaWorld& world = CharaWorld::Get();
    CharaEffectSpec ring = MoveKit::SheetEffect(record, x, 0.0f, z);
    ring.animIndex = 4;
    ring.latePass = 1;
    ring.life = 10;
    ring.fadeStart = 6;
    ring.scaleX = 0.0f;
    ring.scaleY = 0.0f;
    ring.scaleStepX = 0.345f;
    ring.scaleStepY = 0.0715f;
    world.AddEffect(ring);
    // Eight pairs of fragments: per pair a direction (whole degrees) and a speed step, drawn in
    // that order; the big fragment flies at the speed, the small one at half of it.
    for (int k = 0; k < kDebrisPairs; ++k) {
        const int degrees = GameRandom::Next() % 360;
        const int step = GameRandom::Next() % 30;
        const float d = static_cast<float>(degrees) * kDegree;
        const float speed = 2.0f + 0.1f * static_cast<float>(step);
        for (int piece = 0; piece < 2; ++piece) {
            const float v = piece == 0 ? speed : 0.5f * speed;
            CharaEffectSpec bit = MoveKit::SheetEffect(record, x, y, z + 0.1f);
            bit.animIndex = static_cast<int16_t>(5 + piece);
            bit.vx = v * std::cos(d);
            bit.vy = v * std::sin(d) - 3.0f;
            bit.ay = 0.25f;
            bit.spin = 0.2f;
            bit.life = 24;
            bit.fadeStart = 12;
            bit.blend = 1;
            world.AddEffect(bit);
        }
    }
}

int MorveshAction::DrawGauge(CharaData& record, CharaCamera /*camera*/, int index)
{
    const EffectSet* set = record.effectSets[0].get();
    if (set == nullptr || set->tex == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return 0;
    }
    RenderClass* r = RenderClass::GetInstance();
    for (int i = 0; i < kStockMax; ++i) {
        // A stock of 2 gives cells 1, 1, 0, 0; panel index 1 puts them at x 268, 306, 344 and 382.
        SpriteDesc icon = SpriteDesc::FromCell(*set->tex, static_cast<uint32_t>(StockIconCell(stock, i)));
        r->DrawSprite(&icon, set->tex->texture, static_cast<float>(index * 209 + 59 + 38 * i), 378.0f, 1000.0f, nullptr,
                      0);
    }
    return 0;
}
