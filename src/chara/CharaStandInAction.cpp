// The stand-in behaviour: pre-action, then the stand pose with running counters.
#include "chara/CharaStandInAction.h"

#include "chara/CharaData.h"

// Runs the pre-action for every body, then hands inactive ones to `InactiveAction`; active ones
// work on a status copy, stored back before `PostAction` reads the record. Any requested state
// other than -1 restarts state 0.
void CharaStandInAction::Action(CharaData& record, CharaData* records, int newState, void* /*eventArg*/)
{
    PreAction(record, records);
    if (record.status.active == 0) {
        InactiveAction(record, records);
        return;
    }
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        EnterState(status);
        status.state = 0;
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 0;
    } else {
        FrameTick(status, record.param);
    }
    record.SetStatus(status);
    PostAction(record);
}

void CharaStandInAction::FrameTick(CharaStatus& status, CharaParam /*param*/)
{
    // Stopping at 30000 keeps the signed 16-bit `stateFrame` from overflowing past 32767.
    if (status.stateFrame < 30000) ++status.stateFrame;
    if (status.motionTimer < 30000) ++status.motionTimer;
}
