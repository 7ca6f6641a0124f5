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
        // The box is one unit narrower facing left.
        MoveKit::MoveAttack a = MoveKit::MoveAttack::Strike(scratch[kWordId], kRatingAttack, 2.5f,
                                                            status.facing != 0 ? 10.0f : -41.0f,
                                                            status.facing != 0 ? 42.0f : -10.0f, -45.0f, -35.0f, 5.0f, -2.9f);
        a.mirror = false;
        PostAttack(record, status, a);
        if (f == 7) MoveKit::PlaySE(3);
    }
    record.SetStatus(status);
}
