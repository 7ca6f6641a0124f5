// The staff roll's host and remote-player ids (28, 29) in the scene table: the local roll as it
// stands. No networked scene leads here; the networked final results go back to the lobby.
#pragma once
#include "scenes/StaffRollClass.h"

class NetStaffRollClass : public StaffRollClass {};

class NetStaffRollClient : public NetStaffRollClass {};
