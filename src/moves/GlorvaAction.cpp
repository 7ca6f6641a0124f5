// Character 4's melee moves: the sliding strike, the slam and the stud drop.
#include "moves/GlorvaAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "moves/BodyCell.h"
#include "platform/RenderClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "moves/MoveAttackBox.h"
#include "platform/SoundManager.h"

namespace {

// Handles three moves by frame number and also draws the keystone used in one of them. An attack
// out of a run becomes state 58, a strike that slides and slows down. The air attack rises, hovers
// and plunges until the ground probe answers, then switches a scratch word to its impact phase,
// which posts the shock wave and lowers the body in steps. A second jump with a stud in hand goes
// through state 59, which drops the weapon and hands over to the normal jump. The drawing methods
// read the same scratch word, frame and step count, so changes to the slam's timing also move the
// keystone.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMain(const CharaData& record) { return MoveKit::IsMainBody(record.status); }

int32_t NewId() { return MoveKit::NewAttackId(); }

constexpr float kQuarterTurn = 1.5707964f;

// One row of the shock wave: damage a + b B; half-width c + d H; half-depth e + g H (+ D).
struct WaveRow {
    // The rows step from wide and shallow to narrow and deep, so each group of four overlapping
    // boxes roughly fills an ellipse that grows with the height of the slam.
    float damage, damageB;
    float halfX, halfXH;
    float halfZ, halfZH;
    uint32_t hitRule, flyingKind;
    bool lying;  // the group that reaches lying bodies
};

constexpr WaveRow kWave[8] = {
    {3.0f, 4.0f, 30.0f, 2.2f, 16.0f, 0.0f, 7, 3, true},
    {3.0f, 0.0f, 48.0f, 1.584f, 20.0f, 0.146652f, 7, 3, true},
    {3.0f, 0.0f, 48.0f, 0.77f, 20.0f, 0.293326f, 7, 3, true},
    {3.0f, 0.0f, 30.0f, 0.22f, 16.0f, 0.44f, 7, 3, true},
    {15.0f, 20.0f, 48.0f, 2.2f, 20.0f, 0.0f, 4, 1, false},
    {15.0f, 20.0f, 48.0f, 1.584f, 20.0f, 0.146652f, 4, 1, false},
    {15.0f, 20.0f, 48.0f, 0.77f, 20.0f, 0.293326f, 4, 1, false},
    {15.0f, 20.0f, 48.0f, 0.22f, 20.0f, 0.44f, 4, 1, false},
};

}  // namespace

// ---- Sliding strike ----

void GlorvaAction::StateAttackA(CharaData& record, int newState)
{
    // Only the entry is redirected; later frames, other bodies and other starting states go to the
    // base class.
    if (newState != -1 && IsMain(record) && record.status.state == kStateRun) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateAttackA(record, newState);
}

void GlorvaAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        const uint16_t input = record.inputHistory[0];
        BeginState(record, status, newState, kKeepNothing);
        status.motion = 44;
        status.attacking = 1;
        fromRun = 1;
        // Up wins when both directions are held. The choice is made once at entry, so the drift in
        // depth cannot be changed during the slide.
        scratch[1] = (input & kInputUp) != 0 ? 1 : ((input & kInputDown) != 0 ? 2 : 0);
        scratch[0] = NewId();
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    if (f >= 35) {
        StateStand(record, kStateStand);
        return;
    }
    // The speed is worked out afresh on each frame, so the slowdown below is a straight line and
    // does not compound.
    const float s = GetRunSpeed(record, record.param.ratings[kRatingRun], status, 0);
    float vx = status.facing != 0 ? s : -s;
    float vz = scratch[1] == 1 ? -1.0f : (scratch[1] == 2 ? 1.0f : 0.0f);
    if (f >= 16) {
        // 0.95 at frame 16, 0.5 at frame 25 and 0.05 at frame 34, the last frame before standing.
        const float k = static_cast<float>(35 - f) * 0.05f;
        vx *= k;
        vz *= k;
    }
    if (!StopAtWallsMove(record, status, vx, vz)) return;
    // Nine frames of boxes share the id taken at entry.
    if (f >= 4 && f <= 12) {
        const int rating = record.param.ratings[kRatingAttack];
        AttackData* a = NewBodyAttack(record, status, scratch[0], -5.0f, 45.0f, -35.0f, -15.0f);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * 3.0f;
        // A lower attack rating gives a larger bonus: rating 3 gets 5, rating 6 gets 2.
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->launch = 1;
        a->flyingKind = 3;
        a->effectKind = 0;
        a->knockBackX = 3.0f;
        a->knockBackY = -3.5f;
        AttackList::GetInstance()->Add(a);
        if (f == 4) PlaySE(33);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Slam ----

void GlorvaAction::PostShockWave(const CharaData& record, const CharaStatus& status, float h) const
{
    // Strength by height: 0 up to 20, 0.5 at 35 and 1 from 50 upwards. The standing rows deal 15,
    // 25 and 35 at these heights.
    const float b = std::min(1.0f, std::max(0.0f, (h - 20.0f) / 30.0f));
    const float d = -h >= 50.0f ? 0.0f : (h - 50.0f) * 0.25f;
    // One id for all eight boxes, so the overlapping rows belong to a single attack.
    const uint16_t id = AttackList::GetInstance()->NextId();
    for (const WaveRow& row : kWave) {
        AttackData* a = NewOwnAttack(record, status);
        a->attackId = id;
        a->damage = row.damage + row.damageB * b;
        a->counterBonus = 6.0f;
        a->launch = 1;
        a->pushFromCentre = 1;
        a->effectKind = 1;
        a->hitRule = row.hitRule;
        a->flyingKind = row.flyingKind;
        a->knockBackX = 0.0f;
        // The two groups get opposite signs: at full strength the lying rows throw upwards at
        // -10.75 and the others press down at 10.75, with the bounce speed turned the other way in
        // each case.
        a->knockBackY = row.lying ? -5.5f - 5.25f * b : 5.5f + 5.25f * b;
        a->bounceSpeed = row.lying ? 2.75f + 2.625f * b : -2.75f - 2.625f * b;
        // At a height of 80 the first row is 206 by 23.5 in half-width and half-depth, the fourth
        // 47.6 by 58.7.
        const float hx = row.halfX + row.halfXH * h;
        const float hz = row.halfZ + row.halfZH * h + d;
        a->x1 = status.x - hx;
        a->x2 = status.x + hx;
        a->y1 = status.y - 2.0f;
        a->y2 = status.y + 7.0f;
        a->z1 = status.z - hz;
        a->z2 = status.z + hz;
        AttackList::GetInstance()->Add(a);
    }
}

// Float word 10 holds the vertical speed and 11 the starting y; words 0, 1 and 2 hold the run-jump
// flag, the attack id and the impact flag. Both phases count frames from 0, because the impact
// resets stateFrame.
void GlorvaAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!IsMain(record)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // Read before BeginState, while the record still holds the state the slam came from.
        const bool fromRunJump = record.status.state == kStateRunJump;
        BeginState(record, status, newState, kKeepNothing);
        status.motion = 45;
        status.attacking = 1;
        fromRun = 1;
        SetScratchFloat(10, -6.0f);
        scratch[0] = fromRunJump ? 1 : 0;
        SetScratchFloat(11, status.y);
        scratch[1] = NewId();
        scratch[2] = 0;
        settleSteps = 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    CharaWorld& world = CharaWorld::Get();
    if (scratch[2] == 0) {
        float vy = ScratchFloat(10);
        // The stored -6 shrinks by a tenth per frame for a short rise, the body hangs still from
        // frame 10 to 25, and then it falls at a constant 12.
        if (f > 25)
            vy = 12.0f;
        else if (f < 10)
            vy *= 0.9f;
        else
            vy = 0.0f;
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, 0.0f, vy, 0.0f);
        if (world.HitWalls(q) && q.vx != 0.0f) {
            vy *= -0.75f;
            BumpWall(status, 1, 1, 1);
        }
        SetScratchFloat(10, vy);
        const bool plunging = f > 25;
        // The ground is probed 20 units further than the body moves, so the impact comes while the
        // body is still up to 20 units above the floor, standing on the keystone. The 20 must come
        // off again before AddMove, or the body would jump down by it.
        if (plunging) q.vy += 20.0f;
        const bool landed = CheckGround(q, status);
        if (plunging) q.vy -= 20.0f;
        if (landed) {
            // The airborne flag stays set here; the settling steps of the impact phase clear it.
            scratch[2] = 1;
            status.stateFrame = 0;
            status.motionTimer = 100;
            PlaySE(34);
        }
        AddMove(status, q);
        // The box is out two frames before the plunge begins and is gone on the impact frame,
        // where the shock wave takes over.
        if (f >= 24 && !landed) {
            const int rating = record.param.ratings[kRatingAttack];
            // Together with the 1.2 below, a slam out of a run jump deals 2.04 times the attack
            // power, otherwise 1.8 times.
            const float k = scratch[0] != 0 ? 1.7f : 1.5f;
            AttackData* a = NewBodyAttack(record, status, scratch[1], -20.0f, 20.0f, -10.0f, 10.0f);
            a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * k * 1.2f;
            a->counterBonus = 8.0f - static_cast<float>(rating);
            a->launch = 1;
            a->pushFromCentre = 1;
            a->effectKind = 0;
            a->knockBackX = 0.0f;
            a->knockBackY = 12.0f;
            AttackList::GetInstance()->Add(a);
        }
        record.SetStatus(status);
        return;
    }
    // Upwards is negative y, so the sign is turned to get a height.
    const float h = -ScratchFloat(11);
    if (f >= 32) {
        StateStand(record, kStateStand);
        return;
    }
    // Every second frame the body sinks by up to 14 until it touches the ground. The step count
    // drives KeystoneDrop, which takes the same 14 off the stone's offset in the first step, so
    // the stone seems to stay put.
    if (status.airborne != 0 && f % 2 == 0) {
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, 0.0f, 14.0f, 0.0f);
        if (CheckGround(q, status)) status.airborne = 0;
        AddMove(status, q);
        ++settleSteps;
    }
    // Posted on this one frame only, with the height at the start of the slam and not at the
    // impact.
    if (f == 2) PostShockWave(record, status, h);
    if (f == 1 || f == 5 || f == 8) {
        // Unlike the strength of the shock wave, this has no upper limit. A height of 50 grows the
        // ring by 0.30 by 0.062 a frame, a height of 80 by 0.48 by 0.1.
        const float s = std::max(0.0f, h - 20.0f) / 30.0f;
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = 0;
        e.mirror = status.facing;
        e.drawFlags = 3;
        e.latePass = 1;
        e.life = 10;
        e.fadeStart = 6;
        e.x = status.x;
        e.y = 0.0f;
        e.z = status.z;
        e.scaleX = 0.0f;
        e.scaleY = 0.0f;
        e.scaleStepX = 0.18f * s + 0.12f;
        e.scaleStepY = 0.038f * s + 0.024f;
        world.AddEffect(e);
    }
    record.SetStatus(status);
}

// ---- Stud drop ----

void GlorvaAction::StateJump(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    const bool stud = record.heldArms != nullptr && record.heldArms->kind == ArmsList::kStud;
    // The frame limit keeps the button press of the first jump from dropping the stud at once.
    if (status.stateFrame >= 10 && stud && CheckJump(status, record.inputHistory.data(), 0) != -1) {
        StateSpecial59(record, 59, nullptr);
        return;
    }
    CharaGrappleAction::StateJump(record, newState);
}

void GlorvaAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        const uint16_t input = record.inputHistory[0];
        BeginState(record, status, newState, kKeepCarried | kKeepFromRun);
        status.motion = 47;
        scratch[1] = (input & kInputLeft) != 0 ? -1 : ((input & kInputRight) != 0 ? 1 : 0);
        scratch[2] = (input & kInputUp) != 0 ? -1 : ((input & kInputDown) != 0 ? 1 : 0);
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    int w = GetJumpFrames(record, record.param.ratings[kRatingJump], status, 0);
    // Poison makes the crouch two frames longer, but not beyond 7: 4 becomes 6, 6 becomes 7.
    if (poisonTime > 0) w = std::min(w + 2, 7);
    if (status.stateFrame < w) {
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    // A weapon lost during the crouch only skips the drop; the jump below still follows.
    if (ArmsDataClass* weapon = record.heldArms) {
        const int rating = record.param.ratings[kRatingThrow];
        weapon->x = status.facing != 0 ? status.x + 2.0f : status.x - 2.0f;
        weapon->y = status.y + 4.0f;
        weapon->z = status.z;
        weapon->vx = 0.0f;
        // A fifth of the throw speed, straight down, from just below the feet.
        weapon->vy = 0.2f * GetThrowSpeed(rating, &status, weapon->throwClass);
        weapon->vz = 0.0f;
        weapon->moving = 1;
        weapon->attacking = 1;
        weapon->launchPending = 1;
        weapon->held = 0;
        weapon->owner = static_cast<uint16_t>(record.param.team);
        weapon->owner2 = static_cast<uint16_t>(record.param.subBody);
        weapon->throwRating = static_cast<int16_t>(rating);
        weapon->transform.angle = kQuarterTurn;
        weapon->transform.pivotX = 0.0f;
        weapon->transform.pivotY = 0.0f;
        weapon->attackId = AttackList::GetInstance()->NextId();
        weapon->damage = GetDamageRate(rating, status, static_cast<float>(weapon->power)) + 3.0f;
        // The hand lets go before the list takes the weapon; the local pointer keeps it reachable
        // in between.
        record.HoldArms(nullptr);
        ArmsList::GetInstance()->Add(weapon);
    }
    record.SetStatus(status);
    // Named through the base class, so the stud check of this class's StateJump is not run again.
    // The status is written back first because the jump reads it from the record.
    CharaGrappleAction::StateJump(record, kStateJump);
    PlaySE(13);
}

// ---- Keystone ----

float GlorvaAction::KeystoneDrop(bool impact, uint16_t steps)
{
    if (!impact) return 40.0f;
    static constexpr float kSettled[3] = {30.0f, 16.0f, 4.0f};
    return steps < 3 ? kSettled[steps] : 0.0f;
}

int GlorvaAction::KeystoneAlpha(bool impact, int frame)
{
    // Before the impact the alpha goes from 0 at frame 10 through 127 at 15 to 255 at 20. Frames
    // below 10 would come out negative; DrawKeystone returns before asking for them.
    if (impact || frame >= 20) return 255;
    return std::min(255, static_cast<int>(static_cast<float>(frame - 10) * 25.5f));
}

bool GlorvaAction::DrawKeystone(const CharaData& record, CharaCamera camera, bool lower) const
{
    const CharaStatus& s = record.status;
    if (s.state != kStateAirAttackA) return false;
    const bool impact = scratch[2] != 0;
    const int f = s.stateFrame;
    // The stone shows from frame 10 until the impact and for the first eight frames after it.
    if (impact ? f >= 8 : f < 10) return false;
    // A copy with motion 46 finds the stone's cell while the record keeps its own motion.
    CharaStatus keystone = s;
    keystone.motion = 46;
    BodyCell cell;
    if (!BodyCell::Of(record, keystone, cell)) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    if (lower) cell.desc.y += 64.0f;
    const float e = KeystoneDrop(impact, settleSteps);
    const int alpha = KeystoneAlpha(impact, f);
    cell.desc.colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    RenderClass* r = RenderClass::GetInstance();
    if (s.colourOp != 0) r->SetColorOp(0, s.colourOp);
    if (record.transform != nullptr) r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->DrawSprite(&cell.desc, cell.texture, s.x - camera[0] + 8.0f, s.y + s.z - camera[1] + e + 24.0f, s.z,
                  record.transform.get(), RenderClass::kCentreX | RenderClass::kBottom);
    // The render states are shared, so both are put back for the sprites drawn after this one.
    if (s.colourOp != 0) r->SetColorOp(0, RenderClass::kOpModulate);
    if (record.transform != nullptr) r->SetTexFilter(0, RenderClass::kFilterPoint);
    return false;
}

// The upper cell is drawn here and the lower one in DrawAfterBody, so the body comes between the
// two halves.
bool GlorvaAction::DrawBody(CharaData& record, CharaCamera camera)
{
    DrawKeystone(record, camera, false);
    return false;
}

bool GlorvaAction::DrawAfterBody(CharaData& record, CharaCamera camera)
{
    DrawKeystone(record, camera, true);
    return false;
}
