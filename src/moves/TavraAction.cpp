// Tavra: the rising kick with its trail, the vanishing drop strike, the special ball throw.
#include "moves/TavraAction.h"

#include <algorithm>

#include "arms/ArmsDataClass.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"

namespace {

// Drives a rising kick and a drop strike behind a blown-away opponent, and marks a held ball for a
// special throw. CheckTargetCommand picks the opponent, leaves its index in the scratch words and
// returns 57. StateSpecial57 then shrinks her away over frames 0 to 7, calls Reappear on frame 8
// and strikes from frame 10. Both strikes take one attack id on entry and reuse it on each
// attacking frame.
constexpr float kDegree = 0.01745328f;

// Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. The clamp keeps a fade that
// overshoots from wrapping round.
uint32_t White(int alpha) { return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu; }

}  // namespace

// ---- Special 62: the rising kick ----

void TavraAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 44, kEntryAirborne)) {
        SetForwardVelocity(status, 2.0f, -4.0f);
        scratch[kKickId] = MoveKit::NewAttackId();
    }
    ApplyFall();
    // Moving first puts the attack and the trail at the new position; on false the local status is
    // not stored.
    if (!SpecialAirMove(record, status, 0)) return;
    const int f = status.stateFrame;
    if (f >= 1 && f <= 12) {
        PostAttack(record, status,
                   MoveKit::MoveAttack::Strike(scratch[kKickId], kRatingPress, 2.8f, -3.0f, 38.0f, -80.0f, -20.0f, 1.0f,
                                               -9.0f));
        if (f == 1) MoveKit::PlaySE(27);
    }
    if (f <= 17) KickTrail(record, status);
    record.SetStatus(status);
}

void TavraAction::KickTrail(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    CharaEffectSpec e = MoveKit::BodyEffect(record, status, 0, status.x, status.y - 43.0f, status.z);
    // Lives one frame because a new one is added each frame, which keeps it on the body.
    e.life = 1;
    e.pivotX = 64.0f;
    e.pivotY = 64.0f;
    // Turns 10 degrees a frame and is level on frame 7; with facing set it goes from 70 on frame 0
    // to -100 on frame 17.
    e.angle = static_cast<float>((status.facing != 0 ? 7 - f : f - 7) * 10) * kDegree;
    int alpha = 255;
    if (f < 5) alpha = std::min((f + 1) * 64, 255);
    // Meets the full 255 at frame 11, gives 212 on frame 12 and would be -3 on frame 17, hence the
    // floor of 0.
    if (f > 11) alpha = std::max(728 - 43 * f, 0);
    e.colour = White(alpha);
    MoveKit::AddEffect(e);
}

// ---- The special ball ----

void TavraAction::WeaponThrowHook(CharaData& record)
{
    if (!MoveKit::IsMainBody(record.status)) return;
    ArmsDataClass* weapon = record.heldArms;
    if (weapon != nullptr && weapon->kind == 3) weapon->specialThrow = 1;
}

// ---- Special 57: the vanishing drop strike ----

int TavraAction::CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    if (!MoveKit::SpecialGate(record, status) || (history[0] & kInputDown) == 0) return -1;
    CharaManager* cm = CharaManager::GetInstance();
    // A may have been pressed in any of the three newest history entries, but down must be held in
    // the newest.
    for (int i = 0; i < 3; ++i) {
        if (!Pressed(history, i, kInputA)) continue;
        for (int j = 0; j < CharaManager::kBodies; ++j) {
            const CharaData* other = cm->GetData(j);
            if (other == nullptr || other->param.team == record.param.team) continue;
            if (other->status.state != kStateBlownAway) continue;
            if (other->status.lastAttackerTeam != static_cast<uint16_t>(record.param.team)) continue;
            // The body must be flying from her team's last hit and also be flagged in her own hit
            // record; the lowest index that fits wins.
            if (status.hitTeamFlags[j] == 0) continue;
            scratch[kTarget] = j;
            return 57;
        }
    }
    return -1;
}

void TavraAction::StateSpecial57(CharaData& record, int newState)
{
    CharaStatus status;
    // Keeps the current motion and its timer, so she vanishes in the pose she had.
    if (BeginSpecial(record, status, newState, record.status.motion,
                     kEntryAirborne | kEntryKeepWord0 | kEntryKeepMotionTimer)) {
        SetVelocity(0.0f, -1.0f, 0.0f);
        scratch[kDropId] = MoveKit::NewAttackId();
        // Stays set through frames 0 to 7; Reappear clears it.
        status.defenceMode = 1;
        MoveKit::PlaySE(5);
        record.FreeTransform();
    }
    const int f = status.stateFrame;
    // Takes a tick back each frame to hold that pose still.
    if (newState == -1 && f >= 1 && f <= 7) --status.motionTimer;
    if (f <= 7) {
        Transform2D* t = record.GetTransform();
        const float n = static_cast<float>(f + 1);
        // Width falls from 0.875 to 0 on frame 7 while height grows from 1.045 to 3.88, drawing
        // her into a thin line.
        t->scaleX = 1.0f - n * 0.125f;
        t->scaleY = 1.0f + n * n * 0.045f;
        t->offsetY = 25.0f;
        status.colour = White(255 - 25 * f);
    }
    // Has to come before the block below: it frees the vanishing transform, so its offset does not
    // carry over.
    if (f == 8) Reappear(record, status);
    if (f >= 8 && f <= 12) {
        Transform2D* t = record.GetTransform();
        // Width goes from 0 on frame 8 to 0.8 on frame 12; frame 13 restores the normal look.
        t->scaleX = 1.0f - static_cast<float>(13 - f) * 0.2f;
        t->scaleY = 1.0f;
        status.colour = White(55 + 40 * (f - 8));
    }
    if (f == 13) {
        record.FreeTransform();
        status.colour = 0xFFFFFFFF;
    }
    if (f == 10) SetForwardVelocity(status, 1.8f, 8.0f);
    if (!SpecialAirMove(record, status, 8)) return;
    if (f >= 10) {
        MoveKit::MoveAttack a =
            MoveKit::MoveAttack::Strike(scratch[kDropId], kRatingPress, 1.1f, 5.0f, 38.0f, -20.0f, 0.0f, 2.0f, 9.5f);
        a.flyingKind = 1;
        a.hitRule = 3;
        PostAttack(record, status, a)->bounceSpeed = -4.75f;
    }
    record.SetStatus(status);
}

void TavraAction::Reappear(CharaData& record, CharaStatus& status)
{
    const int j = scratch[kTarget];
    const CharaData* target = (j >= 0 && j < CharaManager::kBodies) ? CharaManager::GetInstance()->GetData(j) : nullptr;
    if (target != nullptr) {
        status.x = target->status.x;
        status.y = target->status.y - 28.0f;
        status.z = target->status.z + 0.5f;
        // Taken before the turn at the end, so she passes the target by up to 52.5 in her old
        // direction and then faces back.
        const float step = MoveKit::Forward(status, 17.5f);
        for (int k = 0; k < 3; ++k) {
            StageMoveQuery query;
            query.Set(status.x, status.y, status.z, step, 0.0f, 0.0f);
            if (CharaWorld::Get().HitWalls(query) && query.vx != step) {
                // At a wall she takes half of the way still free and stops: with 10 of 17.5 left
                // she moves 5.
                status.x += query.vx * 0.5f;
                break;
            }
            status.x += step;
        }
    }
    status.motion = 45;
    status.motionTimer = 0;
    status.defenceMode = 0;
    SetFacing(status, status.facing != 0 ? 0 : 1);
    record.FreeTransform();
}
