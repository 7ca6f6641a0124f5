// The end of network play when the program quits: the session is closed only once the game thread,
// which alone receives and sends through it, has stopped between passes.
#include "app/NetworkExit.h"

#include "app/PartManager.h"
#include "net/NetSession.h"

bool CloseNetworkWhenHeld(PartManager& parts, uint32_t timeoutMs)
{
    parts.quitRequest = 1;
    // A game thread still inside a pass may be in a scene's receive or send: the endpoint must
    // outlive it.
    if (!parts.WaitUntilHeld(timeoutMs)) return false;
    NetSession::GetInstance()->Close();
    return true;
}
