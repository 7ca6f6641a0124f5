// Qyv: the spinning tumble that strikes on odd frames, and the ring of sparks of a strike that hit.
#include "moves/QyvAction.h"

#include <cmath>

namespace {

// Drives a forward tumble that strikes on odd frames and throws out a ring of eight sparks when
// its attack has hit. StateSpecial62 keeps one attack id in a scratch word; CheckOwnHit looks the
// attack up by that id and counts the rings to alternate their angles.
constexpr float kDegree = 0.01745328f;

void ReleaseSpin(CharaData& record) { record.FreeTransform(); }

}  // namespace

void QyvAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 44, kEntryAirborne)) {
        SetForwardVelocity(status, 6.3f, -4.0f);
        scratch[kWordId] = MoveKit::NewAttackId();
        scratch[kWordSparks] = 0;
    }
    ApplyFall();
    // On false the method leaves before it reaches GetTransform, so a spin freed by ReleaseSpin is
    // not turned again.
    if (!SpecialAirMove(record, status, 0, true, nullptr, ReleaseSpin)) return;
    const int f = status.stateFrame;
    if (f % 2 == 1) {
        // Frames 1, 5, 9 sound while 1, 3, 5, 7 strike: one sound for two strikes.
        if ((f - 1) % 4 == 0) MoveKit::PlaySE(3);
        MoveKit::MoveAttack a;
        a.id = scratch[kWordId];
        a.rating = kRatingAttack;
        a.factor = 0.6f;
        a.launch = 1;
        a.hitRule = 1;
        a.victimDefenceMode = 3;
        a.effectKind = 0;
        a.knockBackX = 1.6f;
        a.knockBackY = -3.2f;
        a.mirror = false;
        a.x1 = -18.0f;
        a.x2 = 18.0f;
        a.y1 = -50.0f;
        a.y2 = -14.0f;
        PostAttack(record, status, a)->strength = 2;
    }
    Transform2D* t = record.GetTransform();
    t->pivotFlags = 3;
    t->angle += MoveKit::Forward(status, 25.0f * kDegree);
    record.SetStatus(status);
}

void QyvAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == 62) {
        const AttackData* a = MoveKit::FindOwnAttack(scratch[kWordId]);
        if (a != nullptr && a->bodiesHit[0] != kNoEntry) {
            const CharaStatus& s = record.status;
            const int parity = scratch[kWordSparks] % 2;
            for (int j = 0; j < 8; ++j) {
                // Even rings start at 0 degrees and odd ones at 22.5, filling the gaps of the ring
                // before. Angle 0 points up; j 2 of an even ring gives 90 degrees, vx 2.1 and vy
                // 0.
                const float b = (static_cast<float>(parity) * 22.5f + static_cast<float>(j) * 45.0f) * kDegree;
                CharaEffectSpec e = MoveKit::BodyEffect(record, s, static_cast<int16_t>(parity), s.x, s.y - 59.0f,
                                                        s.z + 16.0f);
                e.vx = 2.1f * std::sin(b);
                e.vy = -2.1f * std::cos(b);
                e.life = 23;
                e.fadeStart = 15;
                e.angle = b;
                e.pivotX = 16.0f;
                e.pivotY = 16.0f;
                e.transformOrder = 1;
                MoveKit::AddEffect(e);
            }
            ++scratch[kWordSparks];
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}
