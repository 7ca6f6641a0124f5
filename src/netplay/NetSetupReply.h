// The set-up a host sends a spectator that asks to join its scene: rules, teams, names, progress.
#pragma once
#include "net/NetMessages.h"

namespace NetSetupReply {

// Built from the settings, the team records and the session at this moment. wholeTeams false
// (team select, the between-events screen) fills only each member's carried weapon.
net::Setup Build(int hostScene, bool wholeTeams);

}  // namespace NetSetupReply
