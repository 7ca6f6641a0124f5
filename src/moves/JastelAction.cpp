// Jastel: a short crouch, then a low leap with the foot out, live from frame 7 until she lands.
#include "moves/JastelAction.h"

void JastelAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 44)) {
        SetForwardVelocity(status, 6.0f, -3.0f);
        scratch[kWordId] = MoveKit::NewAttackId();
    }
    const int f = status.stateFrame;
    if (f == 5) status.airborne = 1;
    if (status.airborne != 0) {
        ApplyFall();
        if (!SpecialAirMove(record, status, 0)) return;
    }
    if (f >= 7) {
        MoveKit::MoveAttack a;
        a.id = scratch[kWordId];
        a.rating = kRatingAttack;
        a.factor = 2.5f;
        a.launch = 1;
        a.flyingKind = 4;
        // The box is one unit narrower facing left.
        a.mirror = false;
        a.x1 = status.facing != 0 ? 10.0f : -41.0f;
        a.x2 = status.facing != 0 ? 42.0f : -10.0f;
        a.y1 = -45.0f;
        a.y2 = -35.0f;
        a.effectKind = 1;
        a.knockBackX = 5.0f;
        a.knockBackY = -2.9f;
        PostAttack(record, status, a);
        if (f == 7) MoveKit::PlaySE(3);
    }
    record.SetStatus(status);
}
