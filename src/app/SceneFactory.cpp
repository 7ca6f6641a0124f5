// The table of scene ids and their classes: each scene adds its line as it is built.
#include "app/SceneFactory.h"

#include "events/PartAthletic1.h"
#include "events/PartAthletic3.h"
#include "events/PartAthletic4.h"
#include "frame/PartControlClass.h"
#include "netplay/NetCharaSelectClass.h"
#include "netplay/NetEventScene.h"
#include "netplay/NetInterAthleticClass.h"
#include "netplay/NetInterimResultClass.h"
#include "netplay/NetLastResultClass.h"
#include "netplay/NetLobbyClass.h"
#include "netplay/NetLobbyClient.h"
#include "netplay/NetLobbyClientWatch.h"
#include "netplay/NetModeClass.h"
#include "netplay/NetStaffRollClass.h"
#include "netplay/NetTeamSelectClass.h"
#include "scenes/CharaSelectClass.h"
#include "scenes/EpilogueClass.h"
#include "scenes/InterAthleticClass.h"
#include "scenes/InterimResultClass.h"
#include "scenes/LastResultClass.h"
#include "scenes/PartSetupClass.h"
#include "scenes/PartTitleClass.h"
#include "scenes/RuleSetPartClass.h"
#include "scenes/StaffRollClass.h"
#include "scenes/TeamSelectClass.h"

PartControlClass* CreateScene(int id)
{
    // Each scene's owner replaces its comment with `return new TheClass;` (and its #include above).
    switch (id) {
    case 1:  return new PartSetupClass;  // start-up: reads the settings files
    case 2:  return new PartTitleClass;  // title
    case 3:  return new TeamSelectClass;  // team select
    case 4:  return new RuleSetPartClass;    // rule set (no scene leads here)
    case 5:  return new CharaSelectClass;  // member select
    case 6:  return new PartAthletic1;  // race
    case 7:  return new PartAthletic3;       // Tinkon
    case 8:  return new PartAthletic4;  // melee
    case 10: return new InterimResultClass;  // interim results
    case 11: return new LastResultClass;     // final results
    case 12: return new InterAthleticClass;  // between events
    case 13: return new StaffRollClass;      // staff roll
    case 14: return new EpilogueClass;       // epilogue
    case 15: return new NetModeClass;                 // network menu
    case 16: return new NetLobbyClass;                // lobby, host
    case 17: return new NetLobbyClient;               // lobby, client
    case 18: return new NetTeamSelectClass;           // team select, host
    case 19: return new NetTeamSelectClient;          // team select, client
    case 20: return new NetInterAthleticClass;        // between events, host
    case 21: return new NetInterAthleticClient;       // between events, client
    case 22: return new NetCharaSelectClass;          // member select, host
    case 23: return new NetCharaSelectClient;         // member select, client
    case 24: return new NetInterimResultClass;        // interim results, host
    case 25: return new NetInterimResultClient;       // interim results, client
    case 26: return new NetLastResultClass;           // final results, host
    case 27: return new NetLastResultClient;          // final results, client
    case 28: return new NetStaffRollClass;            // staff roll, host (no scene leads here)
    case 29: return new NetStaffRollClient;           // staff roll, client (no scene leads here)
    case 50: break;  // NetWatchJunctionClass       spectator junction
    case 53: return new NetLobbyClientWatch;          // lobby, spectator
    case 56: return new NetTeamSelectClientWatch;     // team select, spectator
    case 57: return new NetInterAthleticClientWatch;  // between events, spectator
    case 59: return new NetCharaSelectClientWatch;    // member select, spectator
    case 61: return new NetInterimResultClientWatch;  // interim results, spectator
    case 80: return new NetPartAthletic1ClientWatch;  // race, spectator
    case 82: return new NetPartAthletic3ClientWatch;  // Tinkon, spectator
    case 84: return new NetPartAthletic4ClientWatch;  // melee, spectator
    case 86: return new NetLastResultClientWatch;     // final results, spectator
    case 106: return new NetPartAthletic1;            // race, host
    case 107: return new NetPartAthletic3;            // Tinkon, host
    case 108: return new NetPartAthletic4;            // melee, host
    case 206: return new NetPartAthletic1Client;      // race, client
    case 207: return new NetPartAthletic3Client;      // Tinkon, client
    case 208: return new NetPartAthletic4Client;      // melee, client
    default: break;  // every other id has no scene
    }
    return nullptr;
}
