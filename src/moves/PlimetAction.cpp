// Character 39's guard stance, its counter, the float out of reach, and the three orbs that swing round her.
#include "moves/PlimetAction.h"

#include <algorithm>
#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"

namespace {

// Holds a guard stance that becomes a floating counter when another team's attack overlaps the
// body in its early frames, and then drives the orbs this sets loose. StateSpecial64 runs either
// half, chosen by scratch[kCountered], which AfterActionHook sets together with orbTimer. From
// then on PostAction calls Orbs until the timer returns to -1. The orb data lives in members
// instead of scratch words, so the orbs go on after the state has ended.
constexpr float kDegree = 0.01745328f;
constexpr int16_t kStanceEnd = 45;
// Both ends count, which gives the counter a window of 20 frames.
constexpr int16_t kCounterFrom = 5, kCounterTo = 24;
constexpr int16_t kCounteredEnd = 60;
constexpr int16_t kSinkFrom = 20;
// From frame 20 the rise of -0.5 loses 0.07 a frame, passes through 0.48 and is capped at 0.5 on
// the fifteenth step, frame 34.
constexpr float kRise = -0.5f, kSink = 0.07f, kSinkMax = 0.5f;
constexpr float kRadiusStep = 2.667f;
constexpr int kOrbCount = 3;

}  // namespace

int PlimetAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    if (!MoveKit::IsMainBody(status) || orbTimer != -1 || record.heldArms != nullptr) return -1;
    return CheckDownDownCommand(status, history, requested, 1);
}

void PlimetAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart dash = TakeRunStart(record);
        BeginSpecial(record, status, newState, 44);
        SetVelocity(dash.vx, 0.0f, dash.vz);
        scratch[kRunStop] = dash.k;
        // This id serves the orbs' first 19 frames; Orbs makes the next one when its timer reaches
        // 20.
        orbAttackId = MoveKit::NewAttackId();
        scratch[kCountered] = 0;
    } else {
        BeginSpecial(record, status, newState, 0);
    }

    if (scratch[kCountered] == 0) {
        if (status.stateFrame >= kStanceEnd) {
            StateStand(record, kStateStand);
            return;
        }
        const bool moving = Sliding(status, scratch[kRunStop]);
        if (!SpecialGroundMove(record, status, moving ? Vx() : 0.0f, moving ? Vz() : 0.0f, true)) return;
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }

    if (status.airborne != 0) {
        float vy = Vy();
        if (status.stateFrame >= kSinkFrom) vy = std::min(vy + kSink, kSinkMax);
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, 0.0f, vy, 0.0f);
        // Landing clears airborne and all speed, so this block is skipped on later frames while
        // she waits for kCounteredEnd.
        if (CheckGround(query, status)) {
            status.airborne = 0;
            vy = 0.0f;
            SetVelocity(0.0f, 0.0f, 0.0f);
        }
        SetScratchFloat(11, vy);
        AddMove(status, query);
    }
    if (status.stateFrame >= kCounteredEnd) {
        // Written before StateStand so that this frame's movement is not lost.
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

bool PlimetAction::AfterActionHook(CharaData& record, CharaData* /*records*/)
{
    CharaStatus status;
    record.GetStatus(status);
    if (status.state != 64 || scratch[kCountered] != 0) return false;
    if (status.stateFrame < kCounterFrom || status.stateFrame > kCounterTo) return false;
    const int32_t x = static_cast<int32_t>(status.x), y = static_cast<int32_t>(status.y);
    const HitRect rect{x - 20, y - 70, x + 20, y};
    const uint16_t team = static_cast<uint16_t>(record.param.team);
    for (const AttackData* a = AttackList::GetInstance()->Head(); a; a = a->next) {
        if (a->ownerTeam == team || !a->Overlaps(rect, status.z)) continue;
        SetScratchFloat(11, kRise);
        scratch[kCountered] = 1;
        // The counter half moves her only while airborne is set, so without this she would stay on
        // the ground.
        status.airborne = 1;
        status.motionTimer = 0;
        status.motion = 45;
        // Counting restarts, because kSinkFrom and kCounteredEnd are measured from the moment of
        // the counter.
        status.stateFrame = 0;
        status.defenceMode = 4;
        orbTimer = 0;
        orbRadius = 0.0f;
        // Frozen at the trigger: turning round later changes neither the swing nor the facing of
        // the strikes.
        orbFacing = status.facing;
        record.SetStatus(status);
        break;
    }
    return false;
}

void PlimetAction::PostAction(CharaData& record)
{
    if (orbTimer != -1) Orbs(record);
    CharaGrappleAction::PostAction(record);
}

void PlimetAction::Orbs(CharaData& record)
{
    const CharaStatus& st = record.status;
    const int16_t t = ++orbTimer;
    // The swing repeats every 120 frames: the base angle is 90 at t 120, 0 at 150 and -90 at 180,
    // mirrored for facing 1.
    orbAngle = 90.0f * std::cos(static_cast<float>(3 * (t % 120)) * kDegree);
    if (orbFacing == 1) orbAngle = -orbAngle;
    // The orbs grow to full size in five frames. After 240 they lose 0.2 a frame, down to 0.2 at t
    // 244.
    const float s = t < 240 ? std::min(0.2f * static_cast<float>(t), 1.0f) : 1.0f - 0.2f * static_cast<float>(t - 240);
    if (t >= 230) orbRadius = std::max(orbRadius - kRadiusStep, 0.0f);
    // The radius grows for 30 frames, shrinks for up to 30 and then rests at 20. The first time it
    // starts from 0 and gets to about 77 at t 29; the second time it starts from 20 and reaches
    // the limit of 80 at t 202.
    const int phase = t % 180;
    if (phase < 30)
        orbRadius = std::min(orbRadius + kRadiusStep, 80.0f);
    else if (phase < 60)
        orbRadius = std::max(orbRadius - kRadiusStep, 20.0f);
    else
        orbRadius = 20.0f;
    AttackList* list = AttackList::GetInstance();
    // All three orbs strike with the same id until it is renewed.
    if (t % 20 == 0) orbAttackId = MoveKit::NewAttackId();

    CharaWorld& world = CharaWorld::Get();
    for (int k = 0; k < kOrbCount; ++k) {
        const float a = (orbAngle + 120.0f * static_cast<float>(k)) * kDegree;
        const float dx = orbRadius * std::sin(a);
        // Depth is squeezed to 0.35, so the path is a flat ellipse: radius 80 reaches 80 in x but
        // 28 in z.
        const float dz = 0.35f * orbRadius * std::cos(a);
        const float px = st.x + dx, py = st.y - 32.0f, pz = st.z + dz;

        CharaEffectSpec orb;
        orb.sheets = record.effectSets[0].get();
        orb.sheetCount = 1;
        orb.x = px;
        orb.y = py;
        orb.z = pz;
        orb.blend = 1;
        orb.scaleX = s;
        orb.scaleY = s;
        // The image lasts one frame because a new one is added on each call.
        orb.life = 1;
        orb.fadeStart = 1;
        orb.fadeFromGrey = 255;
        world.AddEffect(orb);

        StageMoveQuery ray;
        ray.SetDownRay(px, py, pz);
        if (!world.IsOnFloor(ray)) {
            CharaEffectSpec shadow = orb;
            shadow.y = 0.0f;  // on the ground line
            shadow.latePass = 1;
            shadow.scaleX = 0.7f * s;
            shadow.scaleY = 0.2f * s;
            // The shadow fades as ray.vy grows: 32 gives an alpha of 223, and 255 or more gives 0.
            const int alpha = std::max(255 - static_cast<int>(ray.vy), 0);
            shadow.colour = static_cast<uint32_t>(alpha) << 24;
            shadow.fadeFromGrey = static_cast<uint32_t>(alpha);
            world.AddEffect(shadow);
        }

        auto* strike = new AttackData;
        strike->damage = 22.0f;
        strike->counterBonus = 6.0f;
        strike->ownerTeam = static_cast<uint16_t>(record.param.team);
        strike->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
        strike->attackFacing = orbFacing;
        strike->effectKind = 0;
        strike->attackId = static_cast<uint16_t>(orbAttackId);
        strike->launch = 1;
        strike->pushFromCentre = 1;
        strike->x1 = px - 10.0f;
        strike->x2 = px + 10.0f;
        strike->y1 = py - 20.0f;
        strike->y2 = py + 20.0f;
        strike->z1 = pz - 18.0f;
        strike->z2 = pz + 17.0f;
        strike->knockBackX = 2.4f;
        strike->knockBackY = -3.4f;
        list->Add(strike);
    }
    // The size alone would not do as a test, since s is also 0.2 on the very first frame; the
    // timer limit keeps the orbs from ending there.
    if (t >= 240 && s <= 0.2f) orbTimer = -1;
}
