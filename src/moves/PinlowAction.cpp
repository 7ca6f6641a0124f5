// Character 37's anchor swing: the choice of attack A, the sweep's four boxes, the throw and the turn.
#include "moves/PinlowAction.h"

#include <memory>

#include "arms/AnchorClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackList.h"

namespace {

// The sweep: behind, in front, in front nearer, behind nearer.
struct SweepBox {
    // Both frames are included in the range.
    int16_t from, to;
    bool behind;
    float z1, z2;
};
// The ranges follow on from one another without overlap, so frames 10 to 31 have exactly one box
// each and the throw comes on the next frame.
constexpr SweepBox kSweep[] = {
    {10, 16, true, -18.0f, 25.0f},
    {17, 21, false, -18.0f, 25.0f},
    {22, 27, false, -26.0f, 17.0f},
    {28, 31, true, -26.0f, 17.0f},
};

}  // namespace

void PinlowAction::StateAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAttackA(record, newState);
        return;
    }
    // The choice is made on entry and kept in throwing, so letting go of forward later cannot
    // switch moves halfway. While the team has an anchor out, forward gives the ordinary attack.
    if (newState != -1) {
        const bool forward = (record.inputHistory[0] & ForwardBit(record.status)) != 0;
        throwing = forward && AnchorClass::FindOfTeam(static_cast<uint16_t>(record.param.team)) == nullptr ? 1 : 0;
    }
    if (throwing != 0) {
        ThrowAnchor(record, newState);
    } else {
        CharaGrappleAction::StateAttackA(record, newState);
    }
}

void PinlowAction::ThrowAnchor(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart dash = TakeRunStart(record);
        BeginSpecial(record, status, dash.vx != 0.0f ? 13 : 12, 44);
        // Stored after BeginSpecial has set up the move, for RunSlide to use on the following
        // frames.
        StoreRunStart(dash);
        scratch[kId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= kSwingEnd) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // A swing begun from a run in state 13 becomes the standing one here, and the run mark is
    // cleared with it.
    if (f == 3) {
        status.state = 12;
        fromRun = 0;
    }
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    // Comes after RunSlide so that its vx replaces the slide. Facing is flipped first, so the 12
    // points in the new direction.
    if (f == kTurnFrame) {
        SetFacing(status, status.facing != 0 ? 0 : 1);
        vx = MoveKit::Forward(status, 12.0f);
    }
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    if (f == 12) MoveKit::PlaySE(5);
    for (const SweepBox& b : kSweep) {
        if (f < b.from || f > b.to) continue;
        const int third = record.param.ratings[2];
        MoveKit::MoveAttack swing;
        // The four boxes share the id drawn on entry, which ties them together as one swing.
        swing.id = scratch[kId];
        // The power gains 2.8 for each step the level index is below 5: index 2 adds 8.4.
        swing.fixedDamage = static_cast<float>(GetAttackPower(record.param.ratings[0], status, 0, 0)) +
                            static_cast<float>(5 - GetLevelIndex(1, third, status)) * 2.8f;
        swing.fixedStun = 8.0f - static_cast<float>(third);
        swing.launch = 1;
        swing.effectKind = 0;
        swing.knockBackX = 0.9f;
        swing.knockBackY = -4.3f;
        swing.x1 = b.behind ? -60.0f : 0.0f;
        swing.x2 = b.behind ? 0.0f : 60.0f;
        swing.y1 = -48.0f;
        swing.y2 = -10.0f;
        swing.z1 = b.z1;
        swing.z2 = b.z2;
        swing.oppositeFacing = b.behind;
        PostAttack(record, status, swing);
    }
    // The anchor leaves against her present facing, so after the turn on frame 63 she looks the
    // way it went.
    if (f == kThrowFrame) {
        auto a = std::make_unique<AnchorClass>();
        a->damage = 20.0f;
        a->strength = 2;
        a->power = 20;
        a->bodyBox = {-18, -18, 18, 18};
        a->facing = status.facing != 0 ? 0 : 1;
        a->vx = a->facing != 0 ? 6.0f : -6.0f;
        a->x = status.x;
        a->y = status.y - 30.0f;
        a->z = status.z - 1.0f;
        a->moving = 1;
        a->attacking = 1;
        a->launchPending = 1;
        a->transform.pivotX = a->transform.pivotY = 30.0f;
        a->owner = static_cast<uint16_t>(record.param.team);
        a->owner2 = static_cast<uint16_t>(record.param.subBody);
        a->ownerTeam = static_cast<uint16_t>(record.param.team);
        a->throwRating = static_cast<int16_t>(record.param.ratings[3]);
        // The anchor carries the swing's id beside a new one of its own, so the two can be told
        // apart.
        a->throwerAttackId = static_cast<uint16_t>(scratch[kId]);
        a->attackId = AttackList::GetInstance()->NextId();
        a->effectSet = record.effectSets[0].get();
        a->serial = ArmsList::GetInstance()->TakeSerial();
        // The list takes ownership here; a is empty afterwards.
        ArmsList::GetInstance()->Add(std::move(a));
    }
    record.SetStatus(status);
}
